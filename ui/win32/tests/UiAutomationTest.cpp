// The UI Automation providers, in process: control types, names, keys and patterns of each
// control, navigation, places on the screen, hit tests and focus read from a published snapshot;
// actions asked through patterns; the property changes and the announcements raised for a new
// snapshot, in agreement with what the providers read.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ui/win32/tests/ScreenReaderFixture.h"
#include "ui/win32/uia/ComSupport.h"
#include "ui/win32/uia/UiaProperties.h"

namespace ui::win32 {
namespace {

using namespace uia;

TEST_F(ScreenReaderTest, GivesEachControlItsControlTypeNameKeysStatesAndPatterns) {
  const struct {
    int node;
    CONTROLTYPEID type;
    const wchar_t* name;  // nullptr: none
    const wchar_t* keys;  // the accelerator keys; nullptr: none
    std::vector<PATTERNID> patterns;
  } cases[] = {
      {0, control::Window, L"Small", nullptr, {}},
      {Button, control::Button, L"Start", nullptr, {pattern::Invoke}},
      {Label, control::Text, L"Found", nullptr, {}},
      {Grid, control::DataGrid, nullptr, nullptr, {pattern::Grid, pattern::Table}},
      {FirstCell + 1, control::DataItem, L"1", nullptr, {pattern::GridItem, pattern::TableItem}},
      {Arrows,
       control::Spinner,
       nullptr,
       L"Alt+Left, Alt+Right",
       {pattern::Value, pattern::RangeValue}},
  };
  // Every case is tried against this whole list, so a pattern that a control offers by mistake
  // fails just as a missing one does.
  const std::pair<PATTERNID, const IID&> all[] = {
      {pattern::Invoke, IID_IInvokeProvider},         {pattern::Value, IID_IValueProvider},
      {pattern::RangeValue, IID_IRangeValueProvider}, {pattern::Grid, IID_IGridProvider},
      {pattern::GridItem, IID_IGridItemProvider},     {pattern::Table, IID_ITableProvider},
      {pattern::TableItem, IID_ITableItemProvider}};
  for (const auto& c : cases) {
    UiaElement* element = Provider(c.node);
    VARIANT value;
    ASSERT_EQ(element->GetPropertyValue(property::ControlType, &value), S_OK);
    EXPECT_EQ(value.vt, VT_I4);
    EXPECT_EQ(value.lVal, c.type) << c.node;
    // Name and accelerator keys follow one rule: a control without the property still answers
    // S_OK, with an empty variant, and not with an empty string.
    for (const auto& [id, text] :
         {std::pair{property::Name, c.name}, std::pair{property::AcceleratorKey, c.keys}}) {
      ASSERT_EQ(element->GetPropertyValue(id, &value), S_OK);
      if (text == nullptr) {
        EXPECT_EQ(value.vt, VT_EMPTY) << c.node << " property " << id;
      } else {
        ASSERT_EQ(value.vt, VT_BSTR) << c.node << " property " << id;
        EXPECT_STREQ(value.bstrVal, text);
      }
      // Frees the string of a VT_BSTR and does nothing to an empty variant, so it fits both
      // branches.
      VariantClear(&value);
    }
    for (const auto& [pattern, iid] : all) {
      IUnknown* object = nullptr;
      // A pattern that is not offered is no error here: the call succeeds and leaves the object
      // null. QueryInterface below reports the same absence as E_NOINTERFACE.
      ASSERT_EQ(element->GetPatternProvider(pattern, &object), S_OK);
      const bool offered =
          std::find(c.patterns.begin(), c.patterns.end(), pattern) != c.patterns.end();
      EXPECT_EQ(object != nullptr, offered) << c.node << " pattern " << pattern;
      // The reference handed out belongs to the caller. The element itself stays alive through the
      // fixture's list.
      if (object != nullptr) object->Release();
      // The pattern's interface answers QueryInterface exactly where the pattern is offered.
      void* provider = nullptr;
      EXPECT_EQ(element->QueryInterface(iid, &provider), offered ? S_OK : E_NOINTERFACE)
          << c.node << " pattern " << pattern;
      EXPECT_EQ(provider != nullptr, offered);
      // Every COM interface begins with the methods of IUnknown, so the reference can be released
      // without knowing which interface came back.
      if (provider != nullptr) static_cast<IUnknown*>(provider)->Release();
    }
  }

  VARIANT value;
  Provider(Label)->GetPropertyValue(property::LiveSetting, &value);
  EXPECT_EQ(value.vt, VT_I4);
  EXPECT_EQ(value.lVal, LiveSetting_Polite);
  // In the form the button has the focus. The grid could take it but does not have it, and the
  // label cannot take it, so the three checks tell having the focus from being able to have it.
  Provider(Button)->GetPropertyValue(property::HasKeyboardFocus, &value);
  EXPECT_EQ(value.boolVal, VARIANT_TRUE);
  Provider(Grid)->GetPropertyValue(property::HasKeyboardFocus, &value);
  EXPECT_EQ(value.boolVal, VARIANT_FALSE);
  Provider(Label)->GetPropertyValue(property::IsKeyboardFocusable, &value);
  EXPECT_EQ(value.boolVal, VARIANT_FALSE);
}

TEST_F(ScreenReaderTest, NavigatesTheTreeAndPlacesItOnTheScreen) {
  // Gives the node id that a step leads to, -1 when there is nothing in that direction, and 0 for
  // the root, which returns no runtime id of its own. Having no neighbour is still S_OK with a
  // null result.
  auto go = [&](int node, NavigateDirection direction) {
    IRawElementProviderFragment* next = nullptr;
    EXPECT_EQ(Provider(node)->Navigate(direction, &next), S_OK);
    if (next == nullptr) return -1;
    SAFEARRAY* id = nullptr;
    next->GetRuntimeId(&id);
    next->Release();
    if (id == nullptr) return 0;  // the root: its id is the window's
    // Index 1, the second element of the runtime id, is where the node's number stands.
    LONG second = 1;
    int value = -1;
    SafeArrayGetElement(id, &second, &value);
    SafeArrayDestroy(id);
    return value;
  };
  // The steps cover both ends of the row of siblings as well as its middle. FirstCell + 3 is node
  // 7, the last cell, whose parent is the grid, node 3.
  const struct {
    int from;
    NavigateDirection direction;
    int to;
  } steps[] = {
      {0, NavigateDirection_FirstChild, Button},
      {0, NavigateDirection_LastChild, Arrows},
      {0, NavigateDirection_Parent, -1},  // the host window leads on
      {Button, NavigateDirection_NextSibling, Label},
      {Button, NavigateDirection_PreviousSibling, -1},
      {Arrows, NavigateDirection_NextSibling, -1},
      {Arrows, NavigateDirection_PreviousSibling, Grid},
      {Grid, NavigateDirection_FirstChild, FirstCell},
      {FirstCell + 3, NavigateDirection_Parent, Grid},
      {Label, NavigateDirection_FirstChild, -1},
  };
  for (const auto& step : steps)
    EXPECT_EQ(go(step.from, step.direction), step.to) << step.from << " " << step.direction;

  UiaRect at{};
  // Providers answer in screen coordinates: the button's place in the window, 10 and 10, is moved
  // by the client area's origin, while its size of 60 x 20 stays.
  ASSERT_EQ(Provider(Button)->get_BoundingRectangle(&at), S_OK);
  EXPECT_EQ(at.left, screen.x + 10);
  EXPECT_EQ(at.top, screen.y + 10);
  EXPECT_EQ(at.width, 60);
  EXPECT_EQ(at.height, 20);

  // The cell lies on the grid, and the smaller one is found.
  IRawElementProviderFragment* hit = nullptr;
  // The point (130, 30) lies in the grid, which spans 100 to 150 and 10 to 44, and also in the
  // cell of row 1, column 1, which starts at 100 + 25 = 125 and 10 + 17 = 27.
  ASSERT_EQ(Provider(0)->ElementProviderFromPoint(screen.x + 130, screen.y + 30, &hit), S_OK);
  ASSERT_NE(hit, nullptr);
  UiaRect cell{};
  hit->get_BoundingRectangle(&cell);
  EXPECT_EQ(cell.left, screen.x + 125);
  EXPECT_EQ(cell.top, screen.y + 27);
  hit->Release();
  // This is the last pixel of the 200 x 120 frame, where no child lies. Success with a null
  // element means that the root itself was hit.
  ASSERT_EQ(Provider(0)->ElementProviderFromPoint(screen.x + 199, screen.y + 119, &hit), S_OK);
  EXPECT_EQ(hit, nullptr) << "the frame itself";

  IRawElementProviderFragment* focus = nullptr;
  ASSERT_EQ(Provider(0)->GetFocus(&focus), S_OK);
  ASSERT_NE(focus, nullptr);
  focus->get_BoundingRectangle(&at);
  EXPECT_EQ(at.left, screen.x + 10);
  focus->Release();
}

TEST_F(ScreenReaderTest, PatternsReadTheSnapshotAndAskTheWindowForActions) {
  // Pattern has already given its reference back, so the pointer must not be released here; it
  // stays valid as long as the fixture keeps the provider.
  auto* grid = Pattern<IGridProvider>(Grid, pattern::Grid);
  ASSERT_NE(grid, nullptr);
  int count = 0;
  grid->get_RowCount(&count);
  EXPECT_EQ(count, 2);
  IRawElementProviderSimple* item = nullptr;
  // With two rows the valid indices are 0 and 1, so row 2 is the first one refused.
  EXPECT_EQ(grid->GetItem(2, 0, &item), E_INVALIDARG);
  // Row 1, column 0 is node 6, whose name is 10 * 1 + 0. The item and the interface queried from
  // it are references of the test's own, each released below.
  ASSERT_EQ(grid->GetItem(1, 0, &item), S_OK);
  VARIANT name;
  item->GetPropertyValue(property::Name, &name);
  EXPECT_STREQ(name.bstrVal, L"10");
  VariantClear(&name);
  IGridItemProvider* gridItem = nullptr;
  ASSERT_EQ(item->QueryInterface(IID_IGridItemProvider, reinterpret_cast<void**>(&gridItem)), S_OK);
  int row = -1, column = -1;
  gridItem->get_Row(&row);
  gridItem->get_Column(&column);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(column, 0);
  gridItem->Release();
  item->Release();
  RowOrColumnMajor major = RowOrColumnMajor_Indeterminate;
  Pattern<ITableProvider>(Grid, pattern::Table)->get_RowOrColumnMajor(&major);
  EXPECT_EQ(major, RowOrColumnMajor_RowMajor);

  auto* range = Pattern<IRangeValueProvider>(Arrows, pattern::RangeValue);
  ASSERT_NE(range, nullptr);
  double value = 0, maximum = 0;
  range->get_Value(&value);
  range->get_Maximum(&maximum);
  EXPECT_EQ(value, 12);
  EXPECT_EQ(maximum, 879);
  // The first two lie just outside the range 0 to 879. NaN compares false with both limits, so a
  // plain "below or above" check would let it through.
  for (double refused : {-1.0, 880.0, std::nan("")})
    EXPECT_EQ(range->SetValue(refused), E_INVALIDARG);

  ASSERT_EQ(Pattern<IInvokeProvider>(Button, pattern::Invoke)->Invoke(), S_OK);
  ASSERT_EQ(range->SetValue(879), S_OK);
  // The form's cells are selectable but not marked focusable, and yet they accept the focus. The
  // label is neither and refuses.
  ASSERT_EQ(Provider(FirstCell + 2)->SetFocus(), S_OK);
  EXPECT_NE(Provider(Label)->SetFocus(), S_OK);

  // Requests come in the order of the calls; an action that carries no value has 0.
  const AccessibleRequest expected[] = {
      {Button, AccessibleAction::Press, 0},
      {Arrows, AccessibleAction::SetValue, 879},
      {FirstCell + 2, AccessibleAction::Focus, 0},
  };
  ExpectRequests(expected);
  AccessibleRequest extra;
  // A request from a refused value would have come first and upset the order above. What could
  // still follow here is one from the label's refused focus, the last call made.
  EXPECT_FALSE(NextRequest(extra)) << "the refused values ask for nothing";
}

TEST_F(ScreenReaderTest, UiAutomationSpeaksTheArrowsValueAsTheWindowShowsIt) {
  // The number for whatever reads it as one, the text that the window shows for screen readers.
  double number = 0;
  // The form's arrows hold 12 and the text "13", because the window counts from 1; each pattern
  // must give its own of the two.
  ASSERT_EQ(Pattern<IRangeValueProvider>(Arrows, pattern::RangeValue)->get_Value(&number), S_OK);
  EXPECT_EQ(number, 12);
  auto* value = Pattern<IValueProvider>(Arrows, pattern::Value);
  ASSERT_NE(value, nullptr);
  BSTR text = nullptr;
  ASSERT_EQ(value->get_Value(&text), S_OK);
  EXPECT_STREQ(text, L"13");
  SysFreeString(text);
  // Starts as TRUE so that a call that writes nothing fails the check.
  BOOL readOnly = TRUE;
  value->get_IsReadOnly(&readOnly);
  EXPECT_FALSE(readOnly);
  // Text typed in is read in the same terms, as Active Accessibility reads it.
  for (const wchar_t* refused : {L"0", L"881", L"12.5", L""})
    EXPECT_EQ(value->SetValue(refused), E_INVALIDARG) << refused;
  // The typed "1" is the first position, value 0. In these terms "0" would be -1 and "881" would
  // be 880, both out of range, and "12.5" is no whole number.
  ASSERT_EQ(value->SetValue(L"1"), S_OK);
  AccessibleRequest got;
  ASSERT_TRUE(NextRequest(got));
  EXPECT_EQ(got.action, AccessibleAction::SetValue);
  EXPECT_EQ(got.value, 0);
  // One accepted text makes exactly one request.
  EXPECT_FALSE(NextRequest(got));
}

// A variant as text, to compare in tables: "empty", "int 12", "bool 1", "double 879", "text 880".
std::string Shown(const VARIANT& value) {
  // Only reads the variant; the caller still has to clear it. A type without a case shows its
  // number, so an unexpected one fails a comparison visibly.
  switch (value.vt) {
    case VT_EMPTY:
      return "empty";
    case VT_I4:
      return "int " + std::to_string(value.lVal);
    case VT_BOOL:
      // VARIANT_TRUE is -1, not 1, so the comparison has to be with the constant.
      return std::string("bool ") + (value.boolVal == VARIANT_TRUE ? "1" : "0");
    case VT_R8:
      // The fraction is cut off, which keeps the tables short: 879.0 becomes "double 879".
      return "double " + std::to_string(static_cast<int>(value.dblVal));
    case VT_BSTR:
      return "text " + Utf8FromBstr(value.bstrVal);
    default:
      return "type " + std::to_string(value.vt);
  }
}

TEST_F(ScreenReaderTest, RaisesAChangeForEachPropertyAChangeAltersWithWhatTheProviderReads) {
  using Kind = AccessibleChange::Kind;
  // A copy, so that `tree` keeps the old values and can serve as the snapshot before.
  auto after = std::make_shared<AccessibleTree>(*tree);
  after->nodes[Label].name = after->nodes[Label].text = "Found 880 magic squares";
  // The property is the reverse of the state: losing Showing turns IsOffscreen from 0 to 1.
  after->nodes[Label].states &= ~states::Showing;
  after->nodes[Button].states &= ~(states::Enabled | states::Focusable);
  after->nodes[Arrows].value = 879;
  after->nodes[Arrows].valueText = "880";
  after->nodes[FirstCell].states |= states::Selected;
  AccessibleNode added;
  added.role = AccessibleRole::Label;
  added.name = "New";
  // The form's ids end at 8, so this node gets 9, an id that the snapshot before does not know.
  const int fresh = after->Add(0, added);
  after->focus = FirstCell;
  const struct {
    // For a change of states the third member names the bits that changed; the properties expected
    // are those that depend on these bits.
    AccessibleChange change;
    std::vector<std::tuple<int, PROPERTYID, std::string, std::string>> expected;
  } cases[] = {
      {{Kind::Name, Label, 0},
       {{Label, property::Name, "text Found", "text Found 880 magic squares"}}},
      {{Kind::States, Label, states::Showing},
       {{Label, property::IsOffscreen, "bool 0", "bool 1"}}},
      {{Kind::States, Button, states::Enabled | states::Focusable},
       {{Button, property::IsKeyboardFocusable, "bool 1", "bool 0"},
        {Button, property::IsEnabled, "bool 1", "bool 0"}}},
      {{Kind::Value, Arrows, 0},
       {{Arrows, property::RangeValueValue, "double 12", "double 879"},
        {Arrows, property::ValueValue, "text 13", "text 880"}}},
      // A node that the snapshot before did not have changed from nothing.
      {{Kind::Name, fresh, 0}, {{fresh, property::Name, "empty", "text New"}}},
      // States that no property reads, and changes with events of their own, raise none here.
      {{Kind::States, FirstCell, states::Selected}, {}},
      {{Kind::Text, Label, 0}, {}},
      {{Kind::Focus, FirstCell, 0}, {}},
      {{Kind::Bounds, Grid, 0}, {}},
      {{Kind::Structure, 0, 0}, {}},
  };
  // The providers read the published snapshot, so it must be in place before the loop compares
  // them with the changes.
  window->PublishAccessible({after, tree, {{Kind::Structure, 0, 0}}, {}});
  for (const auto& c : cases) {
    std::vector<std::tuple<int, PROPERTYID, std::string, std::string>> raised;
    // Each change is passed alone with the same two snapshots, so whatever comes out was caused by
    // it and not by another difference between them.
    for (UiaPropertyChange& change : PropertyChangesOf({after, tree, {c.change}, {}})) {
      raised.emplace_back(change.node, change.property, Shown(change.before), Shown(change.after));
      // The provider reads what the event says the property became.
      VARIANT read;
      ASSERT_EQ(Provider(change.node)->GetPropertyValue(change.property, &read), S_OK);
      EXPECT_EQ(Shown(read), Shown(change.after)) << change.node << " property " << change.property;
      // Three variants may each own a string: the one just read and the two in the change, which
      // is why the loop takes the change by non-const reference.
      VariantClear(&read);
      VariantClear(&change.before);
      VariantClear(&change.after);
    }
    // The vectors are compared in order, so the button's change of IsKeyboardFocusable has to come
    // before that of IsEnabled.
    EXPECT_EQ(raised, c.expected) << "change of node " << c.change.node;
  }
}

// Records the notifications raised through UI Automation: the control type of the element that
// raises each, its kind, processing, text and activity.
std::vector<std::tuple<int, int, int, std::string, std::string>>* notified = nullptr;
// Takes the place of the system's function, so it must keep this signature. That leaves no room
// for a context, and the records go through the global pointer, which is null outside the test.
HRESULT WINAPI RecordNotification(IRawElementProviderSimple* provider, int kind, int processing,
                                  BSTR text, BSTR activity) {
  VARIANT type;
  provider->GetPropertyValue(property::ControlType, &type);
  if (notified != nullptr)
    notified->emplace_back(type.lVal, kind, processing, Utf8FromBstr(text), Utf8FromBstr(activity));
  return S_OK;
}

TEST_F(ScreenReaderTest, RaisesEachMessageOnceAsANotificationOfTheWindow) {
  std::vector<std::tuple<int, int, int, std::string, std::string>> told;
  notified = &told;
  // A reference to the function pointer that the raising code uses: assigning to it redirects the
  // calls. The old value is kept and put back below, with no assertion in between that could leave
  // the test early.
  RaiseNotificationEvent& raise = NotificationRaiser();
  const RaiseNotificationEvent system = raise;
  raise = RecordNotification;
  // The end of a run; a step through the squares with nothing to say; a step with the square it
  // led to. (Called directly: Wine's UI Automation never says that clients listen, which the
  // window asks first.)
  using Kind = AccessibleChange::Kind;
  using Message = AccessibleMessage;
  auto end = std::make_shared<AccessibleTree>(*tree);
  end->nodes[Label].name = end->nodes[Label].text = "Found 880 magic squares";
  end->nodes[Arrows].value = 879;
  // Three changes come with one message, and only the message may be recorded.
  RaiseAutomationEvents(
      bridge, {end,
               tree,
               {{Kind::Name, Label, 0}, {Kind::Text, Label, 0}, {Kind::Value, Arrows, 0}},
               {{Message::Kind::Result, "Found 880 magic squares, Elapsed time  0.2 sec"}}});
  auto step = std::make_shared<AccessibleTree>(*end);
  step->nodes[Arrows].value = 878;
  // A changed value without a message must leave no record.
  RaiseAutomationEvents(bridge, {step, end, {{Kind::Value, Arrows, 0}}, {}});
  RaiseAutomationEvents(
      bridge,
      {end, step, {{Kind::Value, Arrows, 0}}, {{Message::Kind::Position, "Square 880: 7 14 4 9"}}});
  // Where the system has no notifications, the message goes nowhere, quietly.
  raise = nullptr;
  RaiseAutomationEvents(
      bridge, {step, end, {{Kind::Value, Arrows, 0}}, {{Message::Kind::Result, "Again"}}});
  raise = system;
  notified = nullptr;

  // Four calls leave two records. Both come from the window, although the changes were in the
  // label and the arrows. A result is marked important and is always to be spoken, while a
  // position gives way to a newer one; each kind has its own activity.
  const std::vector<std::tuple<int, int, int, std::string, std::string>> expected = {
      {control::Window, NotificationKind_ActionCompleted, NotificationProcessing_ImportantAll,
       "Found 880 magic squares, Elapsed time  0.2 sec", "Veltrum.Announcement"},
      {control::Window, NotificationKind_Other, NotificationProcessing_MostRecent,
       "Square 880: 7 14 4 9", "Veltrum.Position"}};
  EXPECT_EQ(told, expected);
}

}  // namespace
}  // namespace ui::win32
