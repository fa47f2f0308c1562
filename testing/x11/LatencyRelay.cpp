// The relay's thread polls the listening sockets and both ends of every link. Bytes read at
// time t are written at t + delay, in order; an end of stream is passed on after the same delay.
// Display numbers are claimed as X servers claim them: /tmp/.X<n>-lock holding the pid, the
// socket /tmp/.X11-unix/X<n> and its abstract twin, which clients try first.
#include "testing/x11/LatencyRelay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <list>
#include <stdexcept>
#include <thread>
#include <vector>

#include "testing/x11/ServerStream.h"

namespace ui::x11::testing {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFirstDisplay = 600;
constexpr int kLastDisplay = 999;
constexpr const char* kSocketDir = "/tmp/.X11-unix";

std::string SocketPath(int display) {
  return std::string(kSocketDir) + "/X" + std::to_string(display);
}

std::string LockPath(int display) {
  return "/tmp/.X" + std::to_string(display) + "-lock";
}

// The display number of a local display name: ":N", ":N.S", "unix:N" or "unix:N.S".
int LocalDisplayNumber(const std::string& name) {
  const std::size_t colon = name.find(':');
  // An empty host part or exactly "unix" passes; "host:0" or a name without a colon throws.
  if (colon == std::string::npos || (colon != 0 && name.compare(0, colon, "unix") != 0)) {
    throw std::runtime_error("the latency relay forwards to a local display only, not \"" + name +
                             "\"");
  }
  char* end = nullptr;
  const long number = std::strtol(name.c_str() + colon + 1, &end, 10);
  // strtol must take at least one digit and stop at the end or at the screen's dot: ":1.0" gives
  // 1, while ":" and ":1x" throw.
  if (end == name.c_str() + colon + 1 || (*end != '\0' && *end != '.') || number < 0) {
    throw std::runtime_error("not a display name: \"" + name + "\"");
  }
  return static_cast<int>(number);
}

sockaddr_un UnixAddress(const std::string& path, bool abstract, socklen_t& length) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t offset = abstract ? 1 : 0;  // an abstract name starts with a zero byte
  std::memcpy(address.sun_path + offset, path.data(), path.size());
  // The length covers the name exactly. For the 19 characters of "/tmp/.X11-unix/X600" both forms
  // add 20 bytes to the offset: a path counts its closing zero, an abstract name its leading one.
  // Every byte within the length belongs to an abstract name, so a zero too many would make it a
  // different name.
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() +
                                  (abstract ? 0 : 1));
  return address;
}

// Gives -1 when the name is already bound. The socket does not block, so a client that leaves
// between the poll and the accept can't stall the relay's thread.
int ListeningSocket(const std::string& path, bool abstract) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  socklen_t length = 0;
  const sockaddr_un address = UnixAddress(path, abstract, length);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 || listen(fd, 16) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Takes the lock file of display as a server does, clearing a lock whose owner has died.
bool TakeLock(int display) {
  const std::string path = LockPath(display);
  for (int attempt = 0; attempt < 2; ++attempt) {
    // O_EXCL makes creating the file the test itself: of several processes trying at once, only
    // one gets it.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
    if (fd >= 0) {
      char pid[16];
      const int length = std::snprintf(pid, sizeof pid, "%10d\n", static_cast<int>(getpid()));
      const bool written = write(fd, pid, static_cast<std::size_t>(length)) == length;
      close(fd);
      if (written) return true;
      unlink(path.c_str());
      return false;
    }
    if (errno != EEXIST) return false;
    char text[16] = {};
    const int existing = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (existing < 0) return false;
    const ssize_t got = read(existing, text, sizeof text - 1);
    close(existing);
    const long owner = got > 0 ? std::strtol(text, nullptr, 10) : 0;
    // Only ESRCH proves the owner dead; EPERM means that it lives under another user. An
    // unreadable or non-positive pid leaves the lock alone, and is tested first because kill with
    // 0 would address the caller's own process group.
    if (owner <= 0 || kill(static_cast<pid_t>(owner), 0) == 0 || errno != ESRCH) return false;
    unlink(path.c_str());
    // The dead server's socket file would make the later bind fail, so it goes with the lock; the
    // next pass then tries to create the lock again.
    unlink(SocketPath(display).c_str());
  }
  return false;
}

// An interrupted call counts as one that would block: the loop in Run simply comes back to it.
bool WouldBlock() {
  return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
}

}  // namespace

// Owns the sockets and the thread that serves them. Display name, server path, listeners and pipe
// are set before the thread starts and stay unchanged until it has been joined. links_ belongs to
// the thread while it runs; the counters, the delay and the stop flag are atomic because callers
// use them from other threads.
class LatencyRelay::Worker {
 public:
  Worker(std::chrono::microseconds delayEachWay, const std::string& serverDisplay);
  ~Worker();

  std::string display;
  std::atomic<std::uint64_t> replies{0};
  std::atomic<std::uint64_t> clientBytes{0};
  std::atomic<std::chrono::microseconds> delay;

 private:
  struct Chunk {
    Clock::time_point due;
    std::vector<std::uint8_t> bytes;  // empty: the end of the stream
    // Bytes already passed on, since one send may take only part of a chunk.
    std::size_t sent = 0;
  };
  // One direction of a link.
  struct Stream {
    // Both descriptors of a link appear in both of its streams, with the roles swapped, so closing
    // the two from ends closes each descriptor once.
    int from = -1, to = -1;
    std::deque<Chunk> queue;
    bool ended = false;      // the end of the stream has been read
    bool delivered = false;  // and passed on
  };
  struct Link {
    Stream up, down;  // client to server, server to client
    ServerStream messages;
    bool byteOrderKnown = false;
    bool broken = false;
  };

  void ClaimDisplay();
  void Run();
  void Accept(int listener);
  void Read(Link& link, Stream& stream, Clock::time_point now);
  void Write(Link& link, Stream& stream, Clock::time_point now);

  std::string serverSocket_;
  int number_ = -1;
  int listeners_[2] = {-1, -1};
  // A pipe that is polled with the sockets, so that the destructor can end a wait that has no
  // timeout.
  int wake_[2] = {-1, -1};
  std::atomic<bool> stopping_{false};
  // A list, because Run keeps pointers to links while Accept adds new ones; a vector could move
  // them.
  std::list<Link> links_;
  std::thread thread_;
};

LatencyRelay::Worker::Worker(std::chrono::microseconds delayEachWay,
                             const std::string& serverDisplay)
    : delay(delayEachWay) {
  std::string name = serverDisplay;
  if (name.empty()) {
    const char* fromEnvironment = std::getenv("DISPLAY");
    if (fromEnvironment == nullptr) throw std::runtime_error("DISPLAY is not set");
    name = fromEnvironment;
  }
  serverSocket_ = SocketPath(LocalDisplayNumber(name));
  if (access(serverSocket_.c_str(), F_OK) != 0) {
    throw std::runtime_error("no X server socket at " + serverSocket_);
  }
  if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::runtime_error("the latency relay cannot make its wake-up pipe");
  }
  // The destructor does not run when the constructor throws, so the pipe has to be closed here.
  try {
    ClaimDisplay();
  } catch (...) {
    close(wake_[0]);
    close(wake_[1]);
    throw;
  }
  // Started last, when everything that Run reads has been set.
  thread_ = std::thread([this] { Run(); });
}

void LatencyRelay::Worker::ClaimDisplay() {
  // The result is ignored because the directory usually exists already. If it can't be made, the
  // path sockets fail to bind and the loop ends in the exception below.
  mkdir(kSocketDir, 01777);
  for (int candidate = kFirstDisplay; candidate <= kLastDisplay; ++candidate) {
    if (!TakeLock(candidate)) continue;
    const std::string path = SocketPath(candidate);
    // A number is claimed only when the lock and both sockets succeed; otherwise what was taken is
    // given back and the next number is tried.
    listeners_[0] = ListeningSocket(path, true);
    listeners_[1] = listeners_[0] >= 0 ? ListeningSocket(path, false) : -1;
    if (listeners_[1] >= 0) {
      number_ = candidate;
      display = ":" + std::to_string(candidate);
      return;
    }
    if (listeners_[0] >= 0) close(listeners_[0]);
    listeners_[0] = -1;
    unlink(LockPath(candidate).c_str());
  }
  throw std::runtime_error("the latency relay finds no free display number");
}

LatencyRelay::Worker::~Worker() {
  if (thread_.joinable()) {
    // The flag is set before the byte is written, so the woken thread finds it when it checks its
    // loop condition.
    stopping_ = true;
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = write(wake_[1], &byte, 1);
    thread_.join();
  }
  for (Link& link : links_) {
    close(link.up.from);
    close(link.down.from);
  }
  for (int& fd : wake_)
    if (fd >= 0) close(fd);
  for (int& fd : listeners_)
    if (fd >= 0) close(fd);
  if (number_ >= 0) {
    // The socket file goes while the lock is still held. The other way round, a new server could
    // take the number and lose its fresh socket file.
    unlink(SocketPath(number_).c_str());
    unlink(LockPath(number_).c_str());
  }
}

void LatencyRelay::Worker::Accept(int listener) {
  const int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (client < 0) return;
  // Connects in blocking mode, so a full backlog at the server means a wait and not an error, and
  // switches to non-blocking only afterwards.
  const int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  socklen_t length = 0;
  const sockaddr_un address = UnixAddress(serverSocket_, false, length);
  if (server < 0 || connect(server, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    if (server >= 0) close(server);
    close(client);
    return;
  }
  fcntl(server, F_SETFL, fcntl(server, F_GETFL) | O_NONBLOCK);
  Link& link = links_.emplace_back();
  // The client is the source of up and the target of down, the server the reverse.
  link.up.from = link.down.to = client;
  link.up.to = link.down.from = server;
}

// Turns one read of up to 65536 bytes into one chunk that is due a delay later. The counters rise
// here, when the bytes arrive, so a reply is counted before the client can see it.
void LatencyRelay::Worker::Read(Link& link, Stream& stream, Clock::time_point now) {
  std::uint8_t buffer[65536];
  const ssize_t got = read(stream.from, buffer, sizeof buffer);
  if (got < 0 && WouldBlock()) return;
  if (got <= 0) {
    stream.ended = true;
    // An end of stream and a read error both become an empty chunk. It queues behind the data, so
    // everything read earlier is still written first.
    stream.queue.push_back({now + delay.load(), {}, 0});
    return;
  }
  const auto size = static_cast<std::size_t>(got);
  if (&stream == &link.up) {
    if (!link.byteOrderKnown) {
      // The first byte an X client sends names its byte order. The server answers only after that,
      // so the order is known before any of its data is fed to the parser.
      link.messages.SetClientByteOrder(buffer[0]);
      link.byteOrderKnown = true;
    }
    clientBytes += size;
  }
  if (&stream == &link.down) {
    const std::uint64_t before = link.messages.Messages().replies;
    link.messages.Feed(buffer, size);
    // The parser keeps a running total for its link, so only the increase is added: from 7 to 9
    // adds 2 to the sum over all links.
    replies += link.messages.Messages().replies - before;
  }
  stream.queue.push_back({now + delay.load(), std::vector<std::uint8_t>(buffer, buffer + size), 0});
}

void LatencyRelay::Worker::Write(Link& link, Stream& stream, Clock::time_point now) {
  // Only the front is looked at, which keeps the order even after the delay is cut. A chunk read
  // at 0 ms with a delay of 50 is due at 50; one read at 5 ms with a delay of 10 is due at 15 but
  // still waits behind it.
  while (!stream.queue.empty() && stream.queue.front().due <= now) {
    Chunk& chunk = stream.queue.front();
    if (chunk.bytes.empty()) {
      // Closes only the sending half, so the opposite stream of the link goes on until its own
      // end.
      shutdown(stream.to, SHUT_WR);
      stream.delivered = true;
      stream.queue.clear();
      return;
    }
    // MSG_NOSIGNAL turns a write to a closed peer into an error, which marks the link broken,
    // instead of a SIGPIPE that would end the process.
    const ssize_t sent = send(stream.to, chunk.bytes.data() + chunk.sent,
                              chunk.bytes.size() - chunk.sent, MSG_NOSIGNAL);
    if (sent < 0) {
      if (!WouldBlock()) link.broken = true;
      return;
    }
    chunk.sent += static_cast<std::size_t>(sent);
    // The receiver's buffer is full: the rest stays at the front, and Run waits until the socket
    // can be written.
    if (chunk.sent < chunk.bytes.size()) return;
    stream.queue.pop_front();
  }
}

// Each round writes what is due, drops finished links, builds the poll list anew, sleeps until a
// socket is ready or the next chunk is due, and then accepts and reads. Data is sent only at the
// start of a round, so a wake-up for writing needs no handling of its own.
void LatencyRelay::Worker::Run() {
  std::vector<pollfd> fds;
  std::vector<std::pair<Link*, Stream*>> owners;  // what each polled descriptor belongs to
  while (!stopping_) {
    Clock::time_point now = Clock::now();
    Clock::time_point nextDue = Clock::time_point::max();
    fds.clear();
    owners.clear();
    fds.push_back({wake_[0], POLLIN, 0});
    for (const int listener : listeners_) fds.push_back({listener, POLLIN, 0});
    // owners runs parallel to fds; the pipe and the two listeners in front belong to no link.
    owners.resize(fds.size(), {nullptr, nullptr});
    for (auto it = links_.begin(); it != links_.end();) {
      Link& link = *it;
      for (Stream* stream : {&link.up, &link.down}) Write(link, *stream, now);
      // A finished link has passed on the end of both streams. A broken one goes at once, with
      // whatever it still had queued.
      if (link.broken || (link.up.delivered && link.down.delivered)) {
        close(link.up.from);
        close(link.down.from);
        it = links_.erase(it);
        continue;
      }
      for (Stream* stream : {&link.up, &link.down}) {
        // A stream at its end would always poll as readable and keep the loop spinning, so it is
        // no longer polled.
        short events = stream->ended ? 0 : POLLIN;
        if (!stream->queue.empty()) {
          const Clock::time_point due = stream->queue.front().due;
          if (due <= now) {
            events |= POLLOUT;  // due but the receiver is full
          } else if (due < nextDue) {
            nextDue = due;
          }
        }
        // The read side polls the source; a pending write polls the destination.
        if (events & POLLIN) {
          fds.push_back({stream->from, POLLIN, 0});
          owners.emplace_back(&link, stream);
        }
        if (events & POLLOUT) {
          fds.push_back({stream->to, POLLOUT, 0});
          // The missing stream marks an entry that only wakes the loop; Write sends the rest in
          // the next round.
          owners.emplace_back(&link, nullptr);
        }
      }
      ++it;
    }

    timespec timeout{};
    timespec* wait = nullptr;
    // With nothing queued for later, wait stays null and ppoll sleeps until a descriptor is ready.
    // ppoll takes nanoseconds, so delays of less than a millisecond keep their length.
    if (nextDue != Clock::time_point::max()) {
      const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(nextDue - now);
      // 1,500,000,000 ns become 1 s and 500,000,000 ns. The difference is positive, because only
      // chunks due after now set nextDue.
      timeout.tv_sec = static_cast<time_t>(left.count() / 1'000'000'000);
      timeout.tv_nsec = static_cast<long>(left.count() % 1'000'000'000);
      wait = &timeout;
    }
    if (ppoll(fds.data(), fds.size(), wait, nullptr) < 0 && errno != EINTR) return;

    // Time has passed in ppoll, so the delay of the bytes read below counts from a fresh clock
    // value.
    now = Clock::now();
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].revents == 0) continue;
      if (i == 0) continue;  // woken to stop: the loop condition ends it
      if (i <= 2) {
        Accept(fds[i].fd);
      } else if (owners[i].second != nullptr) {
        Read(*owners[i].first, *owners[i].second, now);
      }
    }
  }
}

LatencyRelay::LatencyRelay(std::chrono::microseconds delayEachWay, const std::string& serverDisplay)
    : worker_(std::make_unique<Worker>(delayEachWay, serverDisplay)) {}

// Defined here because destroying the unique_ptr needs the complete Worker.
LatencyRelay::~LatencyRelay() = default;

const std::string& LatencyRelay::Display() const {
  return worker_->display;
}

void LatencyRelay::SetDelay(std::chrono::microseconds delayEachWay) {
  // Chunks already queued keep their due time; only later reads use the new delay.
  worker_->delay = delayEachWay;
}

std::uint64_t LatencyRelay::Replies() const {
  return worker_->replies;
}

std::uint64_t LatencyRelay::ClientBytes() const {
  return worker_->clientBytes;
}

}  // namespace ui::x11::testing
