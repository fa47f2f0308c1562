// The choice between the Linux backends over a made-up environment, with backends that open or
// fail as each case says: which the program tries, in which order, and what it ends with.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "ui/Exception.h"
#include "ui/linux/LinuxBackends.h"

namespace ui::linuxchoice {
namespace {

using Variables = std::map<std::string, std::string>;
// Inside this unnamed namespace the name hides linuxchoice::Backend, the struct of the table, so
// Backend below means one of these two values.
enum class Backend { Wayland, X11 };
const Backend W = Backend::Wayland;
const Backend X = Backend::X11;

// A row is filled by position, so the fields keep the order of the values in the table. sockets
// decides what looks reachable and answering what really opens: a path in sockets with Wayland
// missing from answering is a stale socket.
struct Case {
  const char* what;
  Variables variables;
  std::set<std::string> sockets;  // the paths that are sockets
  bool displayNamed;
  std::set<Backend> answering;  // the backends that open; the others throw their own error
  // The openers called, in order, failed ones included; a backend that mayAnswer rules out leaves
  // no entry, and an unknown VELTRUM_BACKEND leaves the list empty.
  std::vector<Backend> tried;
  std::string outcome;  // "wayland", "x11", or the error's text
};

// The errors of backends that cannot be reached, as the backends word them.
const char* const kWaylandError = "cannot connect to a Wayland compositor";
const char* const kX11Error = "cannot open display";

std::string Name(Backend backend) {
  return backend == W ? "wayland" : "x11";
}

// Runs the real choice over the real table, with only the environment and the two openers
// replaced. It appends to tried, so the caller passes an empty vector, and it turns either ending
// into text to compare with Case::outcome.
std::string Outcome(const Case& c, std::vector<Backend>& tried) {
  // A copy, since the Wayland opener erases WAYLAND_SOCKET from it and the case is const. Lookups
  // read this same copy, so one made after that opener ran finds the variable gone; the failing
  // handed-over connection gets its expected text because ChooseBackend words the error before it
  // opens anything.
  Variables variables = c.variables;
  const Environment environment{[&](const char* name) {
                                  const auto found = variables.find(name);
                                  // Points into the map's own string, so it holds until that entry
                                  // is erased.
                                  return found == variables.end() ? nullptr : found->second.c_str();
                                },
                                [&](const std::string& path) { return c.sockets.count(path) > 0; }};
  const auto opener = [&](Backend backend) {
    // backend is copied because it is a parameter of opener, which has returned by the time the
    // choice calls this; what is captured by reference lives until Outcome ends.
    return [&, backend]() -> std::unique_ptr<Platform> {
      // Noted before the throw below, so an attempt that fails still counts as tried.
      tried.push_back(backend);
      // As libwayland does, whether it connects or not.
      if (backend == W) variables.erase("WAYLAND_SOCKET");
      // PlatformError is the type that lets the choice go on to the next backend; another type
      // would pass through it and through the catch below.
      if (c.answering.count(backend) == 0)
        throw PlatformError(backend == W ? kWaylandError : kX11Error);
      // A null platform is enough: the choice takes an open that does not throw as success and
      // does not look at the pointer.
      return nullptr;
    };
  };
  try {
    ChooseBackend(LinuxBackends(opener(W), opener(X)), environment, c.displayNamed);
    // The choice stops at the first opener that succeeds, so the last one tried is the one that
    // opened.
    return Name(tried.back());
  } catch (const PlatformError& error) {
    return error.what();
  }
}

TEST(ChooseBackend, TriesWhatTheEnvironmentAndCommandLineAskInOrder) {
  const Variables desktop = {
      {"XDG_RUNTIME_DIR", "/run/user/1000"}, {"WAYLAND_DISPLAY", "wayland-1"}, {"DISPLAY", ":0"}};
  const std::set<std::string> desktopSocket = {"/run/user/1000/wayland-1"};
  // Without WAYLAND_DISPLAY the name falls back to wayland-0, so a socket called wayland-1 in this
  // directory goes unnoticed.
  const Variables runtimeOnly = {{"XDG_RUNTIME_DIR", "/run/user/1000"}, {"DISPLAY", ":0"}};
  const Case cases[] = {
      {"a Wayland desktop with Xwayland", desktop, desktopSocket, false, {W, X}, {W}, "wayland"},
      {"an X11 desktop", {{"DISPLAY", ":0"}}, {}, false, {W, X}, {X}, "x11"},
      {"the default socket wayland-0",
       runtimeOnly,
       {"/run/user/1000/wayland-0"},
       false,
       {W, X},
       {W},
       "wayland"},
      {"another compositor's socket, not the default one",
       runtimeOnly,
       {"/run/user/1000/wayland-1"},
       false,
       {W, X},
       {X},
       "x11"},
      {"WAYLAND_DISPLAY naming no socket", desktop, {}, false, {W, X}, {X}, "x11"},
      {"WAYLAND_DISPLAY as an absolute path",
       {{"WAYLAND_DISPLAY", "/tmp/kiosk/wayland"}},
       {"/tmp/kiosk/wayland"},
       false,
       {W},
       {W},
       "wayland"},
      {"a relative name without a runtime directory",
       {{"WAYLAND_DISPLAY", "wayland-1"}, {"DISPLAY", ":0"}},
       desktopSocket,
       false,
       {W, X},
       {X},
       "x11"},
      {"a runtime directory that is no absolute path",
       {{"XDG_RUNTIME_DIR", "run/user/1000"}, {"WAYLAND_DISPLAY", "wayland-1"}},
       {"run/user/1000/wayland-1"},
       false,
       {W, X},
       {X},
       "x11"},
      {"a connection handed over in WAYLAND_SOCKET",
       {{"WAYLAND_SOCKET", "3"}},
       {},
       false,
       {W, X},
       {W},
       "wayland"},
      {"a stale socket: X11 after Wayland", desktop, desktopSocket, false, {X}, {W, X}, "x11"},
      {"an empty VELTRUM_BACKEND is no choice",
       {{"VELTRUM_BACKEND", ""}, {"XDG_RUNTIME_DIR", "/run/user/1000"}},
       {"/run/user/1000/wayland-0"},
       false,
       {W, X},
       {W},
       "wayland"},
      {"--display on a Wayland desktop", desktop, desktopSocket, true, {W, X}, {X}, "x11"},
      {"VELTRUM_BACKEND=x11 on a Wayland desktop",
       {{"VELTRUM_BACKEND", "x11"}, {"XDG_RUNTIME_DIR", "/run/user/1000"}},
       {"/run/user/1000/wayland-0"},
       false,
       {W, X},
       {X},
       "x11"},
      {"--display over VELTRUM_BACKEND=wayland",
       {{"VELTRUM_BACKEND", "wayland"}, {"WAYLAND_SOCKET", "3"}},
       {},
       true,
       {W, X},
       {X},
       "x11"},
      {"VELTRUM_BACKEND=wayland without a socket",
       {{"VELTRUM_BACKEND", "wayland"}},
       {},
       false,
       {W},
       {W},
       "wayland"},
      // A forced backend that fails is the program's end, in its own words: no other is tried.
      {"VELTRUM_BACKEND=wayland without a compositor",
       {{"VELTRUM_BACKEND", "wayland"}, {"DISPLAY", ":0"}},
       {},
       false,
       {X},
       {W},
       kWaylandError},
      {"VELTRUM_BACKEND=x11 without an X server",
       {{"VELTRUM_BACKEND", "x11"}, {"XDG_RUNTIME_DIR", "/run/user/1000"}},
       {"/run/user/1000/wayland-0"},
       false,
       {W},
       {X},
       kX11Error},
      {"--display without an X server", desktop, desktopSocket, true, {W}, {X}, kX11Error},
      {"an unknown VELTRUM_BACKEND",
       {{"VELTRUM_BACKEND", "Wayland"}},
       {},
       false,
       {W, X},
       {},
       "VELTRUM_BACKEND is \"Wayland\", neither x11 nor wayland"},
      // Neither: one line that names both.
      {"nothing set",
       {},
       {},
       false,
       {},
       {X},
       "no Wayland compositor (WAYLAND_DISPLAY is not set) and no X display (DISPLAY is not set)"},
      {"a stale socket and a display that does not open",
       desktop,
       desktopSocket,
       false,
       {},
       {W, X},
       "no Wayland compositor at \"wayland-1\" and no X display at \":0\""},
      {"a handed-over connection that fails",
       {{"WAYLAND_SOCKET", "3"}},
       {},
       false,
       {},
       {W, X},
       "no Wayland compositor on the connection in WAYLAND_SOCKET and no X display (DISPLAY is "
       "not set)"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, as Outcome only appends; it has to run before tried is compared.
    std::vector<Backend> tried;
    EXPECT_EQ(Outcome(c, tried), c.outcome) << c.what;
    EXPECT_EQ(tried, c.tried) << c.what;
  }
}

}  // namespace
}  // namespace ui::linuxchoice
