// Reads the byte stream an X server sends to one client and tells its messages apart exactly:
// the connection setup answer, then replies, errors and events in 32-byte units, replies and
// generic events with the length their header gives. For the latency relay's reply count.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace ui::x11::testing {

struct ServerMessages {
  std::uint64_t replies = 0;
  std::uint64_t errors = 0;
  std::uint64_t events = 0;
};

class ServerStream {
 public:
  // The first byte the client sends, 'B' or 'l', fixes the byte order of both directions.
  void SetClientByteOrder(std::uint8_t firstClientByte) { bigEndian_ = firstClientByte == 'B'; }
  // Takes the next bytes from the server, in any pieces.
  void Feed(const std::uint8_t* data, std::size_t size);
  const ServerMessages& Messages() const { return messages_; }

 private:
  std::uint32_t Card16(std::size_t at) const;
  std::uint32_t Card32(std::size_t at) const;
  // The header is complete: counts the message and returns how many bytes follow it.
  std::uint64_t TakeHeader();

  bool bigEndian_ = false;
  bool setupDone_ = false;
  std::array<std::uint8_t, 32> header_{};
  std::size_t have_ = 0;      // bytes of the header read so far
  std::uint64_t toSkip_ = 0;  // bytes of the current message's body still to come
  ServerMessages messages_;
};

}  // namespace ui::x11::testing
