// The AT-SPI2 interfaces of the application root and of every node, served on the bridge's
// thread from the last snapshot of each window: which object has which interface, and their
// registration. Each interface lives in a file of its own (AccessibleInterface.cpp and beside
// it), and its methods reach the node they are for through the adapters in Interfaces.h.
#include <cstring>

#include "ui/atspi/Interfaces.h"

namespace ui::atspi {
namespace {

constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
constexpr const char* kApplication = "org.a11y.atspi.Application";
constexpr const char* kComponent = "org.a11y.atspi.Component";
constexpr const char* kAction = "org.a11y.atspi.Action";
constexpr const char* kText = "org.a11y.atspi.Text";
constexpr const char* kTable = "org.a11y.atspi.Table";
constexpr const char* kTableCell = "org.a11y.atspi.TableCell";
constexpr const char* kValue = "org.a11y.atspi.Value";

std::vector<const char*> InterfacesOf(const Target& target) {
  if (target.root) return {kAccessible, kApplication};
  const AccessibleNode& node = *target.node;
  std::vector<const char*> names{kAccessible, kComponent};
  if (!node.actions.empty()) names.push_back(kAction);
  if (node.role == AccessibleRole::Label || node.role == AccessibleRole::TableCell)
    names.push_back(kText);
  if (node.role == AccessibleRole::Table) names.push_back(kTable);
  if (node.role == AccessibleRole::TableCell) names.push_back(kTableCell);
  if (node.hasValue) names.push_back(kValue);
  return names;
}

// Which objects have an interface: sd-bus asks before it dispatches to the interface's table.
int Find(sd_bus*, const char* path, const char* interface, void* data, void** found,
         sd_bus_error*) {
  Target target;
  if (!Self(data).Resolve(path, target)) return 0;
  for (const char* name : InterfacesOf(target)) {
    if (std::strcmp(name, interface) == 0) {
      *found = data;
      return 1;
    }
  }
  return 0;
}

}  // namespace

bool TargetOf(void* data, const char* path, Target& target, sd_bus_error* error) {
  if (Self(data).Resolve(path, target)) return true;
  Sd().sd_bus_error_set(error, SD_BUS_ERROR_UNKNOWN_OBJECT, "The object is gone");
  return false;
}

int Refuse(sd_bus_message* m, void*, sd_bus_error*) {
  return Sd().sd_bus_reply_method_return(m, "b", 0);
}

int AppendInterfaces(sd_bus_message* message, const Target& t) {
  int status = Sd().sd_bus_message_open_container(message, 'a', "s");
  for (const char* name : InterfacesOf(t))
    if (status >= 0) status = Sd().sd_bus_message_append(message, "s", name);
  return status >= 0 ? Sd().sd_bus_message_close_container(message) : status;
}

int AddInterfaces(BridgeImpl& bridge) {
  const struct {
    const char* name;
    const sd_bus_vtable* table;
  } interfaces[] = {
      {kAccessible, kAccessibleTable}, {kApplication, kApplicationTable},
      {kComponent, kComponentTable},   {kAction, kActionTable},
      {kValue, kValueTable},           {kText, kTextTable},
      {kTable, kTableTable},           {kTableCell, kTableCellTable},
  };
  for (const auto& interface : interfaces) {
    const int status = Sd().sd_bus_add_fallback_vtable(
        bridge.Bus(), nullptr, kNodePathPrefix, interface.name, interface.table, Find, &bridge);
    if (status < 0) return status;
  }
  return Sd().sd_bus_add_object_vtable(bridge.Bus(), nullptr, kCachePath, "org.a11y.atspi.Cache",
                                       kCacheTable, &bridge);
}

}  // namespace ui::atspi