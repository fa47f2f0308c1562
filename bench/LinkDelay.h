// The latency of the link the window benchmarks measure over.
#pragma once

#include <chrono>

namespace veltrum::bench {

// 5 ms each way: a 10 ms round trip, as over a good LAN or to a nearby server.
constexpr std::chrono::microseconds kLinkDelay{5000};

}  // namespace veltrum::bench
