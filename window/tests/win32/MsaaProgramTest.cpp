// Veltrum.exe read and driven through Active Accessibility from another process, as older screen
// readers do: the tree with its names, roles, states, places on the screen and keys; a press of
// Start runs the search and the status lines, the grid and the arrows' value show its end; the
// arrows step through the squares; a burst of presses neither piles up runs nor holds back the
// close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window/tests/win32/MsaaClient.h"
#include "window/tests/win32/ProgramUnderTest.h"

// After the Windows headers, which it needs.
#include <tlhelp32.h>

namespace veltrum::testing {
namespace {

struct Seen {
  std::string name;
  long role;
};

class MsaaProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(program.Window(), nullptr) << "Veltrum.exe did not show its window";
    client = ClientObjectOf(program.Window());
    ASSERT_NE(client, nullptr);
  }
  void TearDown() override {
    if (client != nullptr) client->Release();
  }

  // The element's text, once it reads expected (or the last one read after the timeout).
  std::string NameOnceItReads(const MsaaElement& element, const std::string& expected,
                              int timeoutMs = 60000) {
    std::string name;
    WaitFor([&] { return (name = NameOf(element)) == expected; }, timeoutMs);
    return name;
  }

  // The cells' texts in reading order, each followed by a space.
  std::string CellTexts() {
    std::string texts;
    WalkMsaa({client, CHILDID_SELF}, [&](const MsaaElement& element) {
      if (RoleOf(element) == ROLE_SYSTEM_CELL) texts += NameOf(element) + " ";
    });
    return texts;
  }

  ProgramUnderTest program;
  IAccessible* client = nullptr;
};

// Whether the process has loaded the DLL (by its file name, in lower case).
bool Loaded(HWND window, const std::wstring& dll) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  HANDLE modules = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, process);
  if (modules == INVALID_HANDLE_VALUE) return false;
  MODULEENTRY32W module{};
  module.dwSize = sizeof module;
  bool loaded = false;
  for (BOOL more = Module32FirstW(modules, &module); more && !loaded;
       more = Module32NextW(modules, &module)) {
    std::wstring name = module.szModule;
    for (wchar_t& c : name) c = static_cast<wchar_t>(towlower(c));
    loaded = name == dll;
  }
  CloseHandle(modules);
  return loaded;
}

TEST(ProgramWithoutScreenReader, LoadsNothingForScreenReadersUntilOneAsks) {
  ProgramUnderTest program;
  ASSERT_NE(program.Window(), nullptr) << "Veltrum.exe did not show its window";
  ASSERT_TRUE(Loaded(program.Window(), L"user32.dll")) << "the module list is readable";
  EXPECT_FALSE(Loaded(program.Window(), L"oleacc.dll"));
  EXPECT_FALSE(Loaded(program.Window(), L"uiautomationcore.dll"));
  IAccessible* client = ClientObjectOf(program.Window());
  ASSERT_NE(client, nullptr);
  EXPECT_TRUE(Loaded(program.Window(), L"oleacc.dll"));
  client->Release();
}

TEST_F(MsaaProgramTest, ShowsEveryControlWithItsNameRoleAndPlace) {
  EXPECT_EQ(NameOf({client}), "Veltrum");
  EXPECT_EQ(RoleOf({client}), ROLE_SYSTEM_CLIENT);

  std::vector<Seen> seen;
  WalkMsaa({client, CHILDID_SELF}, [&](const MsaaElement& element) {
    if (RoleOf(element) == ROLE_SYSTEM_CELL) return;  // the 16 cells are checked below
    seen.push_back({NameOf(element), RoleOf(element)});
  });
  // The panel's caption is hidden under the grid, so the panel is not named by it; the grid is
  // named by the index line above it; the status lines lie in a status bar.
  const std::vector<std::pair<std::string, long>> expected = {
      {"Veltrum", ROLE_SYSTEM_CLIENT},
      {"Start", ROLE_SYSTEM_PUSHBUTTON},
      {"", ROLE_SYSTEM_PANE},
      {"N=", ROLE_SYSTEM_STATICTEXT},
      {"N=", ROLE_SYSTEM_TABLE},
      {"Square", ROLE_SYSTEM_SPINBUTTON},
      {"Previous", ROLE_SYSTEM_PUSHBUTTON},
      {"Next", ROLE_SYSTEM_PUSHBUTTON},
      {"", ROLE_SYSTEM_STATUSBAR},
      {"Found", ROLE_SYSTEM_STATICTEXT},
      {"Elapsed time", ROLE_SYSTEM_STATICTEXT},
  };
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(seen[i].name, expected[i].first) << i;
    EXPECT_EQ(seen[i].role, expected[i].second) << i << " " << seen[i].name;
  }
  EXPECT_EQ(CellTexts(), std::string(16, ' ')) << "sixteen empty cells";

  // Places on the screen: the window's client origin plus the form's layout.
  const POINT origin = program.ClientOrigin();
  const struct {
    long role;
    const char* name;
    RECT bounds;  // left, top, width, height in the client area
  } places[] = {
      {ROLE_SYSTEM_PUSHBUTTON, "Start", {16, 8, 57, 18}},
      {ROLE_SYSTEM_PUSHBUTTON, "Previous", {58, 133, 20, 17}},
      {ROLE_SYSTEM_PUSHBUTTON, "Next", {78, 133, 21, 17}},
  };
  for (const auto& place : places) {
    MsaaElement element = FindMsaa(client, place.role, place.name);
    ASSERT_NE(element.object, nullptr) << place.name;
    const RECT at = LocationOf(element);
    EXPECT_EQ(at.left, origin.x + place.bounds.left) << place.name;
    EXPECT_EQ(at.top, origin.y + place.bounds.top) << place.name;
    EXPECT_EQ(at.right, place.bounds.right) << place.name << " width";
    EXPECT_EQ(at.bottom, place.bounds.bottom) << place.name << " height";
    element.object->Release();
  }

  MsaaElement start = FindMsaa(client, ROLE_SYSTEM_PUSHBUTTON, "Start");
  ASSERT_NE(start.object, nullptr);
  EXPECT_TRUE(StateOf(start) & STATE_SYSTEM_FOCUSABLE);
  // A screen reader finds the button under the pointer.
  VARIANT hit;
  VariantInit(&hit);
  ASSERT_EQ(client->accHitTest(origin.x + 20, origin.y + 10, &hit), S_OK);
  ASSERT_EQ(hit.vt, VT_DISPATCH);
  IAccessible* under = nullptr;
  hit.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&under));
  ASSERT_NE(under, nullptr);
  EXPECT_EQ(NameOf({under}), "Start");
  under->Release();
  VariantClear(&hit);
  start.object->Release();

  // The value is the square's number as the index line will show it; the keys that press the
  // arrows from anywhere in the window, each arrow its own.
  MsaaElement arrows = FindMsaa(client, ROLE_SYSTEM_SPINBUTTON);
  ASSERT_NE(arrows.object, nullptr);
  EXPECT_EQ(ValueOf(arrows), "1");
  EXPECT_EQ(ChildCountOf(arrows), 2);
  EXPECT_EQ(KeyboardShortcutOf(arrows), "Alt+Left, Alt+Right, Alt+Home, Alt+End");
  EXPECT_EQ(KeyboardShortcutOf({arrows.object, 1}), "Alt+Left");
  EXPECT_EQ(KeyboardShortcutOf({arrows.object, 2}), "Alt+Right");
  EXPECT_EQ(KeyboardShortcutOf({client}), "") << "the window has no key of its own";
  arrows.object->Release();
  // The grid's copy key.
  MsaaElement grid = FindMsaa(client, ROLE_SYSTEM_TABLE);
  ASSERT_NE(grid.object, nullptr);
  EXPECT_EQ(KeyboardShortcutOf(grid), "Ctrl+C");
  grid.object->Release();
}

TEST_F(MsaaProgramTest, PressingStartRunsTheSearchAndTheArrowsStepThroughTheSquares) {
  MsaaElement start = FindMsaa(client, ROLE_SYSTEM_PUSHBUTTON, "Start");
  MsaaElement found = FindMsaa(client, ROLE_SYSTEM_STATICTEXT, "Found");
  MsaaElement index = FindMsaa(client, ROLE_SYSTEM_STATICTEXT, "N=");
  MsaaElement arrows = FindMsaa(client, ROLE_SYSTEM_SPINBUTTON);
  ASSERT_NE(start.object, nullptr);
  ASSERT_NE(found.object, nullptr);
  ASSERT_NE(index.object, nullptr);
  ASSERT_NE(arrows.object, nullptr);

  ASSERT_EQ(DoDefaultAction(start), S_OK);
  EXPECT_EQ(NameOnceItReads(found, "Found 880 magic squares"), "Found 880 magic squares");
  EXPECT_EQ(NameOnceItReads(index, "N= 880", 5000), "N= 880");
  EXPECT_EQ(CellTexts(), "7 14 4 9 15 6 12 1 2 3 13 16 10 11 5 8 ");
  EXPECT_EQ(ValueOf(arrows), "880") << "as the index line shows it";

  // The left arrow steps back one square, by the same press as the mouse's.
  const MsaaElement previous{arrows.object, 1};
  const MsaaElement next{arrows.object, 2};
  EXPECT_EQ(NameOf(previous), "Previous");
  ASSERT_EQ(DoDefaultAction(previous), S_OK);
  EXPECT_EQ(NameOnceItReads(index, "N= 879", 5000), "N= 879");
  EXPECT_EQ(ValueOf(arrows), "879");
  ASSERT_EQ(DoDefaultAction(next), S_OK);
  EXPECT_EQ(NameOnceItReads(index, "N= 880", 5000), "N= 880");
  EXPECT_EQ(CellTexts(), "7 14 4 9 15 6 12 1 2 3 13 16 10 11 5 8 ");

  // A value typed in, in the terms it is read in, goes through the same path; one beyond the
  // range is refused.
  VARIANT self = {};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR first = SysAllocString(L"1");
  BSTR beyond = SysAllocString(L"881");
  EXPECT_EQ(arrows.object->put_accValue(self, beyond), E_INVALIDARG);
  ASSERT_EQ(arrows.object->put_accValue(self, first), S_OK);
  EXPECT_EQ(NameOnceItReads(index, "N= 1", 5000), "N= 1");
  EXPECT_EQ(CellTexts(), "1 14 15 4 6 12 9 7 11 5 8 10 16 3 2 13 ");
  SysFreeString(first);
  SysFreeString(beyond);

  for (MsaaElement* element : {&start, &found, &index, &arrows}) element->object->Release();
}

TEST_F(MsaaProgramTest, ABurstOfPressesOnStartNeitherPilesUpRunsNorHoldsBackTheClose) {
  MsaaElement start = FindMsaa(client, ROLE_SYSTEM_PUSHBUTTON, "Start");
  ASSERT_NE(start.object, nullptr);
  // Each press is answered at once; while one run waits or goes on, the rest are not queued.
  // Twenty, since every call crosses to the other process, which is slow under Wine.
  for (int press = 0; press < 20; ++press) ASSERT_EQ(DoDefaultAction(start), S_OK) << press;
  start.object->Release();
  EXPECT_TRUE(program.Close(3000)) << "still running 3 s after the close request";
}

}  // namespace
}  // namespace veltrum::testing
