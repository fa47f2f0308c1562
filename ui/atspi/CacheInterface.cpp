// The Cache interface: every object at once, for clients that read the whole application in one
// call.
#include "ui/atspi/Interfaces.h"

namespace ui::atspi {
namespace {

// Appends one object as a struct whose fields must follow the signature's order exactly. The first
// failing append skips the rest, and its negative status is returned.
int AppendCacheItem(const BridgeImpl& bridge, sd_bus_message* message, const Target& t) {
  const std::string path = t.root ? kRootPath : bridge.PathOf(t.slot, t.id);
  int status = Sd().sd_bus_message_open_container(message, 'r', "(so)(so)(so)iiassusau");
  if (status >= 0)
    status = Sd().sd_bus_message_append(message, "(so)", bridge.UniqueName(), path.c_str());
  // For a node, id -1 makes this the reference of the application root, not of the node itself.
  if (status >= 0) status = bridge.AppendReference(message, t.slot, -1);
  if (status >= 0) status = bridge.AppendParent(message, t);
  if (status >= 0)
    status = Sd().sd_bus_message_append(message, "ii", IndexOf(bridge, t),
                                        static_cast<int>(ChildrenOf(bridge, t).size()));
  if (status >= 0) status = AppendInterfaces(message, t);
  if (status >= 0)
    status = Sd().sd_bus_message_append(
        message, "sus", t.root ? bridge.applicationName.c_str() : t.node->name.c_str(), RoleOf(t),
        "");
  if (status >= 0) status = AppendStates(message, t);
  return status >= 0 ? Sd().sd_bus_message_close_container(message) : status;
}

// Answers with the root first, then window by window the nodes of each current snapshot.
int GetItems(sd_bus_message* m, void* data, sd_bus_error*) {
  const BridgeImpl& bridge = Self(data);
  Reply reply(m);
  reply << Sd().sd_bus_message_open_container(*reply, 'a', "((so)(so)(so)iiassusau)");
  Target root;
  root.root = true;
  reply << AppendCacheItem(bridge, *reply, root);
  for (int slot : bridge.Frames()) {
    Target t;
    // Ids count up from 0, and the first one without a node ends the window: three nodes give 0, 1
    // and 2, and 3 stops.
    for (int id = 0; bridge.TargetAt(slot, id, t); ++id)
      reply << AppendCacheItem(bridge, *reply, t);
  }
  reply << Sd().sd_bus_message_close_container(*reply);
  return reply.Send();
}

}  // namespace

// The item's signature is repeated here, in GetItems and, without its outer parentheses, in
// AppendCacheItem; a changed field must change in all of them.
const sd_bus_vtable kCacheTable[] = {
    SD_BUS_VTABLE_START(0), SD_BUS_METHOD("GetItems", "", "a((so)(so)(so)iiassusau)", GetItems, 0),
    SD_BUS_SIGNAL("AddAccessible", "((so)(so)(so)iiassusau)", 0),
    SD_BUS_SIGNAL("RemoveAccessible", "(so)", 0), SD_BUS_VTABLE_END};

}  // namespace ui::atspi
