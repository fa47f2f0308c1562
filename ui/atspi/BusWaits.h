// Waiting on an sd-bus connection, always with a time limit or a way out: a bus whose daemon has
// stopped must never hold the bridge's thread, nor the program's end.
#pragma once

#include "ui/atspi/SdBus.h"

namespace ui::atspi {

// How long connecting and authenticating to a bus may take.
constexpr int kConnectLimitMs = 5000;

// Carries out everything the connection can do now without waiting; false once it is gone.
bool ProcessAll(sd_bus* bus);
// Waits until the connection has something to do, sd-bus's own deadline (a pending reply) or
// limitMs (-1: none of ours) passes, or stopFd becomes readable; true in the last case.
bool WaitForBusOrStop(sd_bus* bus, int stopFd, int limitMs);
// Waits until the connection is up and authenticated; false when it is not within limitMs, it
// fails, or stopFd becomes readable.
bool WaitUntilReady(sd_bus* bus, int stopFd, int limitMs);
// Closes the connection without waiting for what it has not sent yet; nullptr is allowed.
void CloseBus(sd_bus* bus);

}  // namespace ui::atspi
