// What the AT-SPI2 interface files share: the adapter that finds the node a call is for (or
// answers that the object is gone), replies built in parts, the lookups more than one interface
// asks, and the interfaces' tables, which AtspiInterfaces.cpp registers.
#pragma once

#include <cerrno>
#include <cstdint>
#include <utility>
#include <vector>

#include "ui/atspi/BridgeImpl.h"

namespace ui::atspi {

inline BridgeImpl& Self(void* data) {
  return *static_cast<BridgeImpl*>(data);
}

// The object at path; false (with a D-Bus error) when it is gone.
bool TargetOf(void* data, const char* path, Target& target, sd_bus_error* error);

// A method, property read or property write of one object, given the object it is for.
using NodeHandler = int (*)(sd_bus_message* message, BridgeImpl& bridge, const Target& target);

// The adapters between sd-bus and a NodeHandler, one for methods and one for properties (sd-bus
// reads and writes a property through the same signature).
template <NodeHandler Handler>
int NodeMethod(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, Sd().sd_bus_message_get_path(m), t, error)) return -ENOENT;
  return Handler(m, Self(data), t);
}
template <NodeHandler Handler>
int NodeProperty(sd_bus*, const char* path, const char*, const char*, sd_bus_message* message,
                 void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, path, t, error)) return -ENOENT;
  return Handler(message, Self(data), t);
}

// A reply built in parts; sent when complete.
class Reply {
 public:
  explicit Reply(sd_bus_message* call) {
    status_ = Sd().sd_bus_message_new_method_return(call, &m_);
  }
  ~Reply() { Sd().sd_bus_message_unref(m_); }
  Reply(const Reply&) = delete;
  Reply& operator=(const Reply&) = delete;
  sd_bus_message* operator*() { return m_; }
  // Keeps the first failure of the parts appended.
  Reply& operator<<(int status) {
    if (status_ >= 0 && status < 0) status_ = status;
    return *this;
  }
  int Send() { return status_ < 0 ? status_ : Sd().sd_bus_send(nullptr, m_, nullptr); }

 private:
  sd_bus_message* m_ = nullptr;
  int status_ = 0;
};

// Moving, resizing, scrolling and selecting text: the window is of fixed size, nothing scrolls
// and no text is selectable.
int Refuse(sd_bus_message* m, void*, sd_bus_error*);

// AccessibleInterface.cpp, for the Cache too.
// The children of a target as (slot, id) pairs.
std::vector<std::pair<int, int>> ChildrenOf(const BridgeImpl& bridge, const Target& t);
int IndexOf(const BridgeImpl& bridge, const Target& t);
std::uint32_t RoleOf(const Target& t);
int AppendStates(sd_bus_message* message, const Target& t);
// AtspiInterfaces.cpp: the interfaces' names as GetInterfaces lists them.
int AppendInterfaces(sd_bus_message* message, const Target& t);
// ComponentInterface.cpp, for the Text too: the node's rectangle in the coordinates a client asked
// for.
Rect Extents(const Target& target, std::uint32_t coordinates);
// ComponentInterface.cpp, for the Action too: queues an action for the target; the reply says
// whether it was queued.
int Request(sd_bus_message* m, BridgeImpl& bridge, const Target& t, AccessibleAction action,
            int value = 0);

extern const sd_bus_vtable kAccessibleTable[];
extern const sd_bus_vtable kApplicationTable[];
extern const sd_bus_vtable kComponentTable[];
extern const sd_bus_vtable kActionTable[];
extern const sd_bus_vtable kValueTable[];
extern const sd_bus_vtable kTextTable[];
extern const sd_bus_vtable kTableTable[];
extern const sd_bus_vtable kTableCellTable[];
extern const sd_bus_vtable kCacheTable[];

}  // namespace ui::atspi
