// sway's IPC (the i3 IPC protocol on the socket SWAYSOCK names): after a subscription to window
// events, each event is a JSON object, and the one of the program's window has the change "new"
// and the program's pid.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bench/WatchedProgram.h"

namespace veltrum::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr char kMagic[] = "i3-ipc";
constexpr std::size_t kMagicLength = sizeof kMagic - 1;
constexpr std::uint32_t kSubscribe = 2;

// Runs a command to its end, its output discarded.
void Run(std::vector<std::string> command) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    std::vector<char*> argv;
    for (std::string& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  waitpid(pid, nullptr, 0);
}

// The text after "key": in a JSON object, up to the next comma or brace.
std::string ValueOf(const std::string& json, const std::string& key) {
  std::size_t at = json.find("\"" + key + "\":");
  if (at == std::string::npos) return {};
  at = json.find_first_not_of(' ', at + key.size() + 3);
  if (at == std::string::npos) return {};
  return json.substr(at, json.find_first_of(",}", at) - at);
}

class SwayWatchedProgram : public WatchedProgram {
 public:
  explicit SwayWatchedProgram(const char* socketPath) {
    socket_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath, sizeof address.sun_path - 1);
    if (connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return;
    // The reply comes once the subscription holds: no window event is missed after it.
    Send(kSubscribe, "[\"window\"]");
    std::string reply;
    subscribed_ = Receive(reply, 5000) && reply.find("true") != std::string::npos;
  }
  ~SwayWatchedProgram() override {
    if (socket_ >= 0) close(socket_);
  }
  SwayWatchedProgram(const SwayWatchedProgram&) = delete;
  SwayWatchedProgram& operator=(const SwayWatchedProgram&) = delete;

  bool Subscribed() const { return subscribed_; }
  std::string Backend() const override { return "wayland"; }

  pid_t Start(const std::string& path) override {
    pid_ = fork();
    if (pid_ == 0) {
      setenv("VELTRUM_BACKEND", "wayland", 1);
      unsetenv("DISPLAY");
      execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    return pid_;
  }

  bool WaitForFirstFrame(int timeoutMs) override {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      std::string event;
      if (left <= 0 || !Receive(event, static_cast<int>(left))) return false;
      if (ValueOf(event, "change") == "\"new\"" && ValueOf(event, "pid") == std::to_string(pid_))
        return true;
    }
  }

  // The Start button has the focus when the window opens. wtype's keyboard is given time to
  // reach the window first: a key down before that is not a press the window sees.
  void PressStart() override { Run({"wtype", "-s", "300", "-k", "Return"}); }
  void StepBack() override { Run({"wtype", "-s", "300", "-M", "alt", "-k", "Left", "-m", "alt"}); }
  void Close() override { Run({"swaymsg", "[pid=" + std::to_string(pid_) + "]", "kill"}); }

 private:
  void Send(std::uint32_t type, const std::string& payload) {
    std::string message(kMagic, kMagicLength);
    const std::uint32_t header[2] = {static_cast<std::uint32_t>(payload.size()), type};
    message.append(reinterpret_cast<const char*>(header), sizeof header);
    message += payload;
    [[maybe_unused]] const ssize_t sent = write(socket_, message.data(), message.size());
  }

  // Reads exactly size bytes, waiting at most until the deadline.
  bool ReadExactly(char* into, std::size_t size, Clock::time_point deadline) {
    while (size > 0) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      pollfd readable{socket_, POLLIN, 0};
      if (left <= 0 || poll(&readable, 1, static_cast<int>(left)) <= 0) return false;
      const ssize_t got = read(socket_, into, size);
      if (got <= 0) return false;
      into += got;
      size -= static_cast<std::size_t>(got);
    }
    return true;
  }

  // The next message's payload: a reply or an event.
  bool Receive(std::string& payload, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    char header[kMagicLength + 8];
    if (!ReadExactly(header, sizeof header, deadline)) return false;
    std::uint32_t length = 0;
    std::memcpy(&length, header + kMagicLength, sizeof length);
    payload.assign(length, '\0');
    return ReadExactly(payload.data(), length, deadline);
  }

  int socket_ = -1;
  bool subscribed_ = false;
  pid_t pid_ = -1;
};

}  // namespace

std::unique_ptr<WatchedProgram> WatchOnSway() {
  const char* wayland = getenv("WAYLAND_DISPLAY");
  const char* sway = getenv("SWAYSOCK");
  if (wayland == nullptr || *wayland == '\0' || sway == nullptr || *sway == '\0') return nullptr;
  auto watch = std::make_unique<SwayWatchedProgram>(sway);
  if (!watch->Subscribed()) return nullptr;
  return watch;
}

}  // namespace veltrum::bench
