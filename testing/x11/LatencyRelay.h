// A link with latency in front of an X server, for tests and benchmarks: listens as a display of
// its own, forwards each connection to the real server, holds every byte back by a fixed delay in
// each direction, and counts exactly the replies the server sends and the bytes the clients send.
// Runs on a thread of its own.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace ui::x11::testing {

class LatencyRelay {
 public:
  // Forwards to the local server of serverDisplay (":N" as in DISPLAY; empty: $DISPLAY). Takes
  // the first free display number from 600 on, as a server does: a lock file and the socket.
  // Throws std::runtime_error when there is no server socket to forward to or no free number.
  explicit LatencyRelay(std::chrono::microseconds delayEachWay,
                        const std::string& serverDisplay = "");
  // Ends the connections, stops the thread and frees the display number.
  ~LatencyRelay();
  LatencyRelay(const LatencyRelay&) = delete;
  LatencyRelay& operator=(const LatencyRelay&) = delete;

  const std::string& Display() const;  // ":N", for XOpenDisplay or DISPLAY
  // Bytes read from now on are held back by this delay instead.
  void SetDelay(std::chrono::microseconds delayEachWay);
  // Replies that the server has sent through the relay so far, over all connections.
  std::uint64_t Replies() const;
  // Bytes that the clients have sent through the relay so far, over all connections. (A stream
  // socket does not keep a client's writes apart, so their number is the client's to count.)
  std::uint64_t ClientBytes() const;

 private:
  class Worker;
  std::unique_ptr<Worker> worker_;
};

}  // namespace ui::x11::testing
