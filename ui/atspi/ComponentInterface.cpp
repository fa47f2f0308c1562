// The Component interface: where a node is on the screen, the node at a point, and the focus.
#include "ui/AccessibleLookup.h"
#include "ui/ClientNumbers.h"
#include "ui/atspi/Interfaces.h"

namespace ui::atspi {
namespace {

// AT-SPI2 coordinate types and layers.
constexpr std::uint32_t kScreenCoordinates = 0;
// Type 1, window coordinates, has no constant because Extents gives it no case: it returns the
// node's bounds unshifted for that value and for any other it does not know.
constexpr std::uint32_t kParentCoordinates = 2;
constexpr std::uint32_t kWidgetLayer = 3;
constexpr std::uint32_t kWindowLayer = 7;

// The rectangle is brought into the client's coordinates rather than the point into the form's, so
// the point is compared exactly as it was sent.
int Contains(sd_bus_message* m, BridgeImpl&, const Target& t) {
  int x = 0, y = 0;
  std::uint32_t coordinates = 0;
  if (int r = Sd().sd_bus_message_read(m, "iiu", &x, &y, &coordinates); r < 0) return r;
  return Sd().sd_bus_reply_method_return(m, "b", Extents(t, coordinates).Contains({x, y}) ? 1 : 0);
}

int GetAccessibleAtPoint(sd_bus_message* m, BridgeImpl& bridge, const Target& t) {
  int x = 0, y = 0;
  std::uint32_t coordinates = 0;
  if (int r = Sd().sd_bus_message_read(m, "iiu", &x, &y, &coordinates); r < 0) return r;
  // The point in the form's coordinates, then the deepest node under it.
  const Rect here = Extents(t, coordinates);
  // Extents only shifts a rectangle, so bounds minus here is the way back from the client's
  // coordinates to the form's. With bounds.left 40 and a window origin at 100, here.left is 140
  // and a client's x of 150 becomes 150 + (40 - 140) = 50. The difference is taken in 64 bits
  // because two ints far apart would overflow an int.
  Point at;
  // A point that leaves int's range on the way is far outside every node.
  const bool inRange = MovedPoint(x, y, std::int64_t{t.node->bounds.left} - here.left,
                                  std::int64_t{t.node->bounds.top} - here.top, at);
  // The target itself is not an answer: only a descendant is at the point.
  const int found = inRange ? NodeAt(*t.view->tree, t.id, at) : t.id;
  Reply reply(m);
  // Slot -1 with id 0 makes the null reference. A point out of range was given t.id above, so it
  // gets the same answer as a point that hits no descendant.
  reply << bridge.AppendReference(*reply, found == t.id ? -1 : t.slot, found == t.id ? 0 : found);
  return reply.Send();
}

// The reply is one struct of four numbers, whereas GetPosition and GetSize return two separate
// ones; the format must keep the parentheses to match the table below.
int GetExtents(sd_bus_message* m, BridgeImpl&, const Target& t) {
  std::uint32_t coordinates = 0;
  if (int r = Sd().sd_bus_message_read(m, "u", &coordinates); r < 0) return r;
  const Rect r = Extents(t, coordinates);
  return Sd().sd_bus_reply_method_return(m, "(iiii)", r.left, r.top, r.width, r.height);
}

int GetPosition(sd_bus_message* m, BridgeImpl&, const Target& t) {
  std::uint32_t coordinates = 0;
  if (int r = Sd().sd_bus_message_read(m, "u", &coordinates); r < 0) return r;
  const Rect r = Extents(t, coordinates);
  return Sd().sd_bus_reply_method_return(m, "ii", r.left, r.top);
}

// No coordinate type is needed, since changing coordinates moves a rectangle without resizing it.
int GetSize(sd_bus_message* m, BridgeImpl&, const Target& t) {
  return Sd().sd_bus_reply_method_return(m, "ii", t.node->bounds.width, t.node->bounds.height);
}

int GetLayer(sd_bus_message* m, BridgeImpl&, const Target& t) {
  return Sd().sd_bus_reply_method_return(
      m, "u", t.node->role == AccessibleRole::Frame ? kWindowLayer : kWidgetLayer);
}

// Stands in the table without NodeMethod, so no node is looked up and the answer is the same for
// every path. The format "n" is a signed 16-bit number.
int GetMDIZOrder(sd_bus_message* m, void*, sd_bus_error*) {
  return Sd().sd_bus_reply_method_return(m, "n", static_cast<std::int16_t>(-1));
}

int GetAlpha(sd_bus_message* m, void*, sd_bus_error*) {
  return Sd().sd_bus_reply_method_return(m, "d", 1.0);
}

// A node that cannot take the focus is answered with false and nothing is queued. True means that
// the request was queued, not that the focus has already moved.
int GrabFocus(sd_bus_message* m, BridgeImpl& bridge, const Target& t) {
  if (!TakesFocus(*t.view->tree, *t.node)) return Sd().sd_bus_reply_method_return(m, "b", 0);
  return Request(m, bridge, t, AccessibleAction::Focus);
}

}  // namespace

// Node bounds are kept in the form's coordinates: the screen position adds the window's origin,
// and the position in the parent subtracts the parent's corner. A node at left 30 in a parent at
// left 20 is at 10 in parent coordinates.
Rect Extents(const Target& target, std::uint32_t coordinates) {
  Rect r = target.node->bounds;
  if (coordinates == kScreenCoordinates)
    return r.Offset(target.view->origin.x, target.view->origin.y);
  // A node without a parent has nothing to be measured from, so its bounds come back unshifted
  // even when parent coordinates were asked for.
  const AccessibleNode* parent = NodeOf(*target.view->tree, target.node->parent);
  if (coordinates == kParentCoordinates && parent != nullptr)
    return r.Offset(-parent->bounds.left, -parent->bounds.top);
  return r;
}

// Queues an action for the target; the reply says whether it was queued.
int Request(sd_bus_message* m, BridgeImpl& bridge, const Target& t, AccessibleAction action,
            int value) {
  // The slot and the id are queued, not the node pointer, so the entry does not depend on the
  // snapshot that t points into. The reply is true in every case; a caller that has to turn a node
  // down does so first, as GrabFocus does.
  bridge.Queue(t.slot, {t.id, action, value});
  return Sd().sd_bus_reply_method_return(m, "b", 1);
}

// The signatures here must agree with the formats the handlers read and reply with. Entries
// wrapped in NodeMethod answer with an error when the object is gone; the bare ones do not look.
// Whatever would move, resize or scroll a node goes to Refuse.
const sd_bus_vtable kComponentTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Contains", "iiu", "b", NodeMethod<Contains>, 0),
    SD_BUS_METHOD("GetAccessibleAtPoint", "iiu", "(so)", NodeMethod<GetAccessibleAtPoint>, 0),
    SD_BUS_METHOD("GetExtents", "u", "(iiii)", NodeMethod<GetExtents>, 0),
    SD_BUS_METHOD("GetPosition", "u", "ii", NodeMethod<GetPosition>, 0),
    SD_BUS_METHOD("GetSize", "", "ii", NodeMethod<GetSize>, 0),
    SD_BUS_METHOD("GetLayer", "", "u", NodeMethod<GetLayer>, 0),
    SD_BUS_METHOD("GetMDIZOrder", "", "n", GetMDIZOrder, 0),
    SD_BUS_METHOD("GrabFocus", "", "b", NodeMethod<GrabFocus>, 0),
    SD_BUS_METHOD("GetAlpha", "", "d", GetAlpha, 0),
    SD_BUS_METHOD("SetExtents", "iiiiu", "b", Refuse, 0),
    SD_BUS_METHOD("SetPosition", "iiu", "b", Refuse, 0),
    SD_BUS_METHOD("SetSize", "ii", "b", Refuse, 0),
    SD_BUS_METHOD("ScrollTo", "u", "b", Refuse, 0),
    SD_BUS_METHOD("ScrollToPoint", "uii", "b", Refuse, 0),
    SD_BUS_VTABLE_END};

}  // namespace ui::atspi
