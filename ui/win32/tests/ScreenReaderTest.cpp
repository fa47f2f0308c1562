// The window's bridge to screen readers, in process: listening starts with the first request
// for the client area or the UI Automation root and wakes the event loop; the Active
// Accessibility objects read a published snapshot (roles, navigation, places on the screen, hit
// tests, focus) and turn actions into events of the window; the changes of a snapshot are sent as
// window events; once the window is gone, every object handed out says so and posts nothing.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/win32/tests/ScreenReaderFixture.h"
#include "ui/win32/uia/MsaaObject.h"

namespace ui::win32 {
namespace {

using namespace uia;

TEST_F(ScreenReaderTest, ListensOnlyOnceAScreenReaderAsksForTheClientAreaAndWakesTheLoop) {
  auto fresh = platform->CreateWindow(Request({40, 50, 100, 60}));
  HWND handle = WindowHandleOf(*fresh);
  EXPECT_FALSE(fresh->AccessibleListening());
  // The system answers for the frame and the scroll bars.
  EXPECT_EQ(SendMessageW(handle, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_WINDOW)), 0);
  EXPECT_EQ(SendMessageW(handle, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_VSCROLL)), 0);
  EXPECT_FALSE(fresh->AccessibleListening());

  IAccessible* client = nullptr;
  ASSERT_EQ(AccessibleObjectFromWindow(handle, OBJID_CLIENT, IID_IAccessible,
                                       reinterpret_cast<void**>(&client)),
            S_OK);
  EXPECT_TRUE(fresh->AccessibleListening());
  // The loop returns at once for the first snapshot, even when it would wait for long: well
  // within a fifth of the time it was given.
  const int givenMs = 20000;
  const std::int64_t before = platform->NowMs();
  Event event;
  EXPECT_FALSE(platform->WaitEvent(event, givenMs));
  EXPECT_LT(platform->NowMs() - before, givenMs / 5);
  client->Release();
}

TEST_F(ScreenReaderTest, ActiveAccessibilityGivesTheArrowsAsButtonsAndResolvesEventChildIds) {
  IAccessible* client = MsaaObject::Create(bridge, 0);
  auto child = [](long id) {
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = VT_I4;
    variant.lVal = id;
    return variant;
  };
  BSTR text = nullptr;
  // Child 3 is the grid; -5 names the cell node 5 anywhere below, as the events do.
  VARIANT role;
  client->get_accRole(child(3), &role);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_TABLE);
  ASSERT_EQ(client->get_accName(child(-5), &text), S_OK);
  EXPECT_STREQ(text, L"1");
  SysFreeString(text);
  EXPECT_EQ(client->get_accName(child(5), &text), E_INVALIDARG) << "the frame has four children";
  EXPECT_EQ(client->get_accName(child(-40), &text), E_INVALIDARG);

  IAccessible* arrows = MsaaObject::Create(bridge, Arrows);
  long count = 0;
  arrows->get_accChildCount(&count);
  EXPECT_EQ(count, 2);
  ASSERT_EQ(arrows->get_accValue(child(CHILDID_SELF), &text), S_OK);
  EXPECT_STREQ(text, L"13") << "as the window shows it";
  SysFreeString(text);
  long left = 0, top = 0, width = 0, height = 0;
  arrows->accLocation(&left, &top, &width, &height, child(2));
  EXPECT_EQ(left, screen.x + 120);
  EXPECT_EQ(width, 20);
  VARIANT hit;
  ASSERT_EQ(arrows->accHitTest(screen.x + 101, screen.y + 61, &hit), S_OK);
  EXPECT_EQ(hit.vt, VT_I4);
  EXPECT_EQ(hit.lVal, 1) << "the left arrow";
  VARIANT next;
  ASSERT_EQ(arrows->accNavigate(NAVDIR_NEXT, child(1), &next), S_OK);
  EXPECT_EQ(next.lVal, 2);
  EXPECT_EQ(arrows->accNavigate(NAVDIR_NEXT, child(2), &next), S_FALSE);

  ASSERT_EQ(arrows->accDoDefaultAction(child(1)), S_OK);
  ASSERT_EQ(arrows->accDoDefaultAction(child(2)), S_OK);
  EXPECT_EQ(arrows->accDoDefaultAction(child(CHILDID_SELF)), DISP_E_MEMBERNOTFOUND);
  // A value typed in is read as accValue gives it: "880" is the last position, 879.
  for (const wchar_t* refused : {L"7x", L"0", L"881", L""}) {
    BSTR typed = SysAllocString(refused);
    EXPECT_EQ(arrows->put_accValue(child(CHILDID_SELF), typed), E_INVALIDARG);
    SysFreeString(typed);
  }
  BSTR last = SysAllocString(L"880");
  ASSERT_EQ(arrows->put_accValue(child(CHILDID_SELF), last), S_OK);
  SysFreeString(last);
  const AccessibleRequest expected[] = {{Arrows, AccessibleAction::Decrement, 0},
                                        {Arrows, AccessibleAction::Increment, 0},
                                        {Arrows, AccessibleAction::SetValue, 879}};
  ExpectRequests(expected);

  // The keys that press the arrows from anywhere in the window: each arrow its own.
  const struct {
    long child;
    const wchar_t* keys;
  } shortcuts[] = {{CHILDID_SELF, L"Alt+Left, Alt+Right"}, {1, L"Alt+Left"}, {2, L"Alt+Right"}};
  for (const auto& shortcut : shortcuts) {
    ASSERT_EQ(arrows->get_accKeyboardShortcut(child(shortcut.child), &text), S_OK);
    EXPECT_STREQ(text, shortcut.keys);
    SysFreeString(text);
  }
  EXPECT_EQ(client->get_accKeyboardShortcut(child(1), &text), S_FALSE) << "Start has none";

  VARIANT focus;
  ASSERT_EQ(client->get_accFocus(&focus), S_OK);
  ASSERT_EQ(focus.vt, VT_DISPATCH);
  IAccessible* focused = nullptr;
  focus.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&focused));
  ASSERT_EQ(focused->get_accName(child(CHILDID_SELF), &text), S_OK);
  EXPECT_STREQ(text, L"Start");
  SysFreeString(text);
  focused->Release();
  VariantClear(&focus);
  arrows->Release();
  client->Release();
}

// Records the window events of one window.
std::vector<std::pair<DWORD, LONG>>* recorded = nullptr;
void CALLBACK Record(HWINEVENTHOOK, DWORD event, HWND, LONG object, LONG child, DWORD, DWORD) {
  if (recorded != nullptr && object == OBJID_CLIENT) recorded->emplace_back(event, child);
}

TEST_F(ScreenReaderTest, SendsTheChangesOfASnapshotAsWindowEvents) {
  std::vector<std::pair<DWORD, LONG>> events;
  recorded = &events;
  HWINEVENTHOOK hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, Record, GetCurrentProcessId(),
                                       0, WINEVENT_OUTOFCONTEXT);
  ASSERT_NE(hook, nullptr);
  auto after = std::make_shared<AccessibleTree>(*tree);
  after->nodes[Label].name = after->nodes[Label].text = "Found 880 magic squares";
  after->nodes[Arrows].value = 879;
  after->focus = FirstCell;
  using Kind = AccessibleChange::Kind;
  window->PublishAccessible({after,
                             tree,
                             {{Kind::Name, Label, 0},
                              {Kind::Text, Label, 0},
                              {Kind::Value, Arrows, 0},
                              {Kind::Focus, FirstCell, 0}},
                             {}});
  const std::vector<std::pair<DWORD, LONG>> expected = {
      {EVENT_OBJECT_NAMECHANGE, -Label},
      {0x8019, -Label},  // the live region's text changed
      {EVENT_OBJECT_VALUECHANGE, -Arrows},
      {EVENT_OBJECT_FOCUS, -FirstCell},
  };
  const std::int64_t deadline = platform->NowMs() + 10000;
  Event event;
  while (events.size() < expected.size() && platform->NowMs() < deadline)
    platform->WaitEvent(event, 20);
  UnhookWinEvent(hook);
  recorded = nullptr;
  EXPECT_EQ(events, expected);
}

TEST_F(ScreenReaderTest, ObjectsOfAWindowThatIsGoneSaySoAndAskForNothing) {
  UiaElement* button = Provider(Button);
  IAccessible* client = MsaaObject::Create(bridge, 0);
  window.reset();
  EXPECT_EQ(button->Invoke(), E_ElementNotAvailable);
  VARIANT value;
  EXPECT_EQ(button->GetPropertyValue(property::Name, &value), E_ElementNotAvailable);
  long count = 0;
  EXPECT_EQ(client->get_accChildCount(&count), CO_E_OBJNOTCONNECTED);
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  EXPECT_NE(client->accDoDefaultAction(self), S_OK);
  client->Release();
  EXPECT_FALSE(bridge->Request(Button, AccessibleAction::Press));
}
}  // namespace
}  // namespace ui::win32
