// The UI Automation properties that the providers answer, as one table: what each reads from a
// node of a snapshot, and which change of a snapshot raises its change event. GetPropertyValue
// and the events both come from it, so that what a client reads and what it is told agree.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "ui/Accessible.h"
#include "ui/win32/uia/UiaApi.h"

namespace ui::win32 {

struct UiaProperty {
  uia::PROPERTYID id;
  // The value for node id of tree; VT_EMPTY where the node has none.
  VARIANT (*read)(const AccessibleTree& tree, int id, const AccessibleNode& node);
  // The change after which the property's change event is raised, and for a change of states,
  // the states the property reads. None for what never changes, or has an event of its own (the
  // focus).
  std::optional<AccessibleChange::Kind> raisedBy;
  std::uint32_t states = 0;
};

// The property's row; nullptr for a property the providers leave to UI Automation's defaults.
const UiaProperty* FindUiaProperty(uia::PROPERTYID id);

// One property change event: node's property went from before to after. The variants own what
// they hold.
struct UiaPropertyChange {
  int node;
  uia::PROPERTYID property;
  VARIANT before;
  VARIANT after;
};

// The property change events of the update's changes, in the order of the changes and, for one
// change, of the table. The caller clears the variants.
std::vector<UiaPropertyChange> PropertyChangesOf(const AccessibleUpdate& update);

}  // namespace ui::win32
