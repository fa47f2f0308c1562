// Veltrum.exe read through UI Automation from another process, as current screen readers do:
// the window's node, and its controls as children with their names and control types, and the
// arrows' keys. (Wine's client side reads properties and the tree; its pattern functions are not
// implemented, so the patterns, the arrows' spoken value among them, are tested in process, in
// ui/win32/tests.)
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ui/win32/uia/ComSupport.h"
#include "ui/win32/uia/UiaApi.h"
#include "window/tests/win32/ProgramUnderTest.h"

namespace veltrum::testing {
namespace {

using namespace ui::win32::uia;

// A node of the client side; released when it goes.
class Node {
 public:
  explicit Node(HUIANODE node = nullptr) : node_(node) {}
  Node(Node&& other) noexcept : node_(std::exchange(other.node_, nullptr)) {}
  Node& operator=(Node&& other) noexcept {
    std::swap(node_, other.node_);
    return *this;
  }
  ~Node() {
    if (node_ != nullptr) UiaNodeRelease(node_);
  }
  explicit operator bool() const { return node_ != nullptr; }

  std::string Text(PROPERTYID property) const {
    VARIANT value;
    VariantInit(&value);
    std::string text = "(none)";
    if (SUCCEEDED(UiaGetPropertyValue(node_, property, &value)) && value.vt == VT_BSTR)
      text = ui::win32::Utf8FromBstr(value.bstrVal);
    VariantClear(&value);
    return text;
  }

  int Number(PROPERTYID property) const {
    VARIANT value;
    VariantInit(&value);
    int number = -1;
    if (SUCCEEDED(UiaGetPropertyValue(node_, property, &value)) && value.vt == VT_I4)
      number = value.lVal;
    VariantClear(&value);
    return number;
  }

  // The node in the direction, or an empty node.
  Node Go(NavigateDirection direction) const {
    UiaCondition all{ConditionType_True};
    UiaCacheRequest request{&all, TreeScope_Element,         nullptr, 0, nullptr,
                            0,    AutomationElementMode_Full};
    SAFEARRAY* data = nullptr;
    BSTR structure = nullptr;
    if (FAILED(UiaNavigate(node_, direction, &all, &request, &data, &structure)) || data == nullptr)
      return Node();
    // The first column of the first row holds the node; the copy keeps its reference.
    LONG first[2] = {0, 0};
    VARIANT element;
    VariantInit(&element);
    HUIANODE found = nullptr;
    if (SUCCEEDED(SafeArrayGetElement(data, first, &element)))
      UiaHUiaNodeFromVariant(&element, &found);
    SafeArrayDestroy(data);
    SysFreeString(structure);
    return Node(found);
  }

 private:
  HUIANODE node_;
};

TEST(UiaProgramTest, ShowsTheWindowAndItsControlsWithNamesAndControlTypes) {
  ProgramUnderTest program;
  ASSERT_NE(program.Window(), nullptr) << "Veltrum.exe did not show its window";
  HUIANODE handle = nullptr;
  ASSERT_EQ(UiaNodeFromHandle(program.Window(), &handle), S_OK);
  Node window(handle);
  EXPECT_EQ(window.Text(property::Name), "Veltrum");
  EXPECT_EQ(window.Number(property::ControlType), control::Window);

  // The grid is named by the index line; the status lines lie in the status bar.
  std::vector<std::pair<std::string, int>> children;
  for (Node child = window.Go(NavigateDirection_FirstChild); child;
       child = child.Go(NavigateDirection_NextSibling)) {
    const int type = child.Number(property::ControlType);
    children.emplace_back(child.Text(property::Name), type);
    if (type == control::Spinner) {
      EXPECT_EQ(child.Text(property::AcceleratorKey), "Alt+Left, Alt+Right, Alt+Home, Alt+End");
    }
    if (type == control::DataGrid) {
      EXPECT_EQ(child.Text(property::AcceleratorKey), "Ctrl+C");
    }
    if (type == control::StatusBar)
      for (Node line = child.Go(NavigateDirection_FirstChild); line;
           line = line.Go(NavigateDirection_NextSibling))
        children.emplace_back(line.Text(property::Name), line.Number(property::ControlType));
  }
  const std::vector<std::pair<std::string, int>> expected = {
      {"Start", control::Button},      {"(none)", control::Pane},      {"N=", control::DataGrid},
      {"Square", control::Spinner},    {"(none)", control::StatusBar}, {"Found", control::Text},
      {"Elapsed time", control::Text},
  };
  EXPECT_EQ(children, expected);
}

}  // namespace
}  // namespace veltrum::testing
