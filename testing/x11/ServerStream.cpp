#include "testing/x11/ServerStream.h"

#include <algorithm>

namespace ui::x11::testing {
namespace {

// The setup answer starts with 8 bytes; everything after it comes in units of 32.
constexpr std::size_t kSetupHeader = 8;
constexpr std::size_t kMessageHeader = 32;
constexpr std::uint8_t kError = 0;
constexpr std::uint8_t kReply = 1;
constexpr std::uint8_t kGenericEvent = 35;
constexpr std::uint8_t kSetupSuccess = 1;

}  // namespace

std::uint32_t ServerStream::Card16(std::size_t at) const {
  const std::uint32_t first = header_[at], second = header_[at + 1];
  return bigEndian_ ? (first << 8) | second : (second << 8) | first;
}

std::uint32_t ServerStream::Card32(std::size_t at) const {
  const std::uint32_t high = Card16(bigEndian_ ? at : at + 2);
  const std::uint32_t low = Card16(bigEndian_ ? at + 2 : at);
  return (high << 16) | low;
}

std::uint64_t ServerStream::TakeHeader() {
  if (!setupDone_) {
    // Success, failure and a request for more authentication all give their length here.
    setupDone_ = header_[0] == kSetupSuccess;
    return 4ull * Card16(6);
  }
  const std::uint8_t type = header_[0];
  if (type == kReply) {
    ++messages_.replies;
    return 4ull * Card32(4);
  }
  if (type == kError) {
    ++messages_.errors;
    return 0;
  }
  ++messages_.events;
  // The top bit marks an event that a client sent; a generic event carries a length.
  return (type & 0x7f) == kGenericEvent ? 4ull * Card32(4) : 0;
}

void ServerStream::Feed(const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    if (toSkip_ > 0) {
      const std::size_t skipped = static_cast<std::size_t>(std::min<std::uint64_t>(toSkip_, size));
      toSkip_ -= skipped;
      data += skipped;
      size -= skipped;
      continue;
    }
    const std::size_t wanted = setupDone_ ? kMessageHeader : kSetupHeader;
    const std::size_t taken = std::min(wanted - have_, size);
    std::copy(data, data + taken, header_.begin() + static_cast<std::ptrdiff_t>(have_));
    have_ += taken;
    data += taken;
    size -= taken;
    if (have_ == wanted) {
      have_ = 0;
      toSkip_ = TakeHeader();
    }
  }
}

}  // namespace ui::x11::testing
