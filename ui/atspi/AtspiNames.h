// The AT-SPI2 numbers and names for the accessible model's roles, states and actions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/Accessible.h"

namespace ui::atspi {

// AT-SPI2 role numbers.
constexpr std::uint32_t RoleApplication = 75;
std::uint32_t RoleNumber(AccessibleRole role);
const char* RoleName(AccessibleRole role);

// The AT-SPI2 state set of a node, as the two 32-bit words that GetState returns.
std::vector<std::uint32_t> StateWords(const AccessibleNode& node);
// The AT-SPI2 state names (for StateChanged events) of the model's state flags in mask.
std::vector<std::pair<const char*, std::uint32_t>> StateNames(std::uint32_t mask);

// The names of actions as a screen reader lists them ("click", "increment", "decrement", "copy").
const char* ActionName(AccessibleAction action);
const char* ActionDescription(AccessibleAction action);
// An action's key ("Alt+Right", "Ctrl+C") as an AT-SPI2 key binding: "mnemonic;sequence;
// shortcut", here the shortcut alone in GTK's words (";;<Alt>Right", ";;<Control>c"); empty for
// no key.
std::string KeyBinding(const std::string& key);

}  // namespace ui::atspi
