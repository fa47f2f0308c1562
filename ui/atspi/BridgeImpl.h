// Inside the bridge: the connection to the accessibility bus, what the bridge thread knows of
// each window, and the object paths. Everything here but the queues runs on the bridge thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ui/AccessibleRequests.h"
#include "ui/atspi/AtspiBridge.h"
#include "ui/atspi/KeyForwarder.h"
#include "ui/atspi/Messages.h"
#include "ui/atspi/SdBus.h"

namespace ui::atspi {

constexpr const char* kRootPath = "/org/a11y/atspi/accessible/root";
constexpr const char* kNodePathPrefix = "/org/a11y/atspi/accessible";
constexpr const char* kNullPath = "/org/a11y/atspi/null";
constexpr const char* kCachePath = "/org/a11y/atspi/cache";

// One window as the bridge thread serves it.
struct WindowView {
  std::shared_ptr<const AccessibleTree> tree;  // nullptr until the first snapshot, and once gone
  Point origin;                                // the client area's position on the screen
  // The message that the status bar's notification shows (Messages.h), once one was shown.
  std::string notification;
};

// The object a path names: the application root, or one node of one window's snapshot.
struct Target {
  bool root = false;
  int slot = -1;
  int id = -1;
  const WindowView* view = nullptr;
  const AccessibleNode* node = nullptr;
};

class BridgeImpl : public Bridge, public std::enable_shared_from_this<BridgeImpl> {
 public:
  BridgeImpl();
  ~BridgeImpl() override;
  // The thread holds a reference to the bridge until it ends.
  void StartThread();
  void Stop() override;

  int WakeFd() const override { return wakeFd_; }
  bool Listening() const override { return listening_; }
  int AddWindow(NativeWindow* window) override;
  void RemoveWindow(int slot) override;
  void Publish(int slot, const AccessibleUpdate& update, Point clientOrigin) override;
  void MoveWindow(int slot, Point clientOrigin) override;
  bool TakeRequest(Event& event) override;
  void RequestsDone() override;
  bool KeyConsumed(const KeyStroke& key) override;  // KeyForwarder.cpp

  // The bridge thread, for the interfaces (AtspiInterfaces.cpp).
  sd_bus* Bus() const { return bus_; }
  const char* UniqueName() const { return uniqueName_.c_str(); }
  bool Resolve(const char* path, Target& target) const;
  // The node id of the window in slot; false when there is none.
  bool TargetAt(int slot, int id, Target& target) const;
  std::string PathOf(int slot, int id) const;
  // Appends the (so) reference of a node, of the root (id -1), or the null reference (slot -1).
  int AppendReference(sd_bus_message* message, int slot, int id) const;
  int AppendParent(sd_bus_message* message, const Target& target) const;
  // The windows that have a snapshot: the root's children, in order.
  std::vector<int> Frames() const;
  // Queues an action for the window's thread and wakes it, unless as many of the same wait or
  // run already as MostOutstanding allows.
  void Queue(int slot, const AccessibleRequest& request);

  std::string applicationName;
  std::int32_t applicationId = 0;
  std::string desktopName;  // the registry's reference, from the reply to Embed
  std::string desktopPath = kNullPath;

 private:
  struct Pending {
    enum class Kind { Update, Move, Remove };
    Kind kind;
    int slot;
    Point origin;
    AccessibleUpdate update;
  };
  void Push(Pending pending);

  void Run();
  // Connects to the bus at address and serves it until it goes away or the bridge stops.
  void ServeAt(const std::string& address);
  bool Connect(const std::string& address);
  void Serve();
  void Apply(Pending& pending);
  void EmitChange(int slot, const AccessibleTree& before, const AccessibleTree& after,
                  const AccessibleChange& change);
  void EmitRootChildren(const char* detail, int index, int slot);
  void EmitActiveOnArrival(int slot, const AccessibleTree& tree);
  static int OnEmbedded(sd_bus_message* reply, void* data, sd_bus_error* error);

  // BridgeMessages.cpp: follows which listeners the registry has for announcements, and has a
  // message said to whichever screen reader runs.
  bool FollowAnnouncementListeners();
  void Say(int slot, const std::shared_ptr<const AccessibleTree>& formTree,
           const std::string& text);
  static int OnRegisteredEvents(sd_bus_message* reply, void* data, sd_bus_error* error);
  template <bool Registered>
  static int OnListenerChanged(sd_bus_message* signal, void* data, sd_bus_error* error);
  AnnouncementListeners announcementListeners_;

  const int wakeFd_;     // the window thread's
  int bridgeWake_ = -1;  // ours: new pending work, or stop
  std::thread thread_;
  std::atomic<bool> listening_{false};
  std::atomic<bool> stop_{false};

  // How long the window's thread waits for the bridge's to end.
  static constexpr int kStopLimitMs = 500;

  std::mutex mutex_;   // guards the seven below
  bool done_ = false;  // the thread has ended
  std::condition_variable ended_;
  std::vector<NativeWindow*> windows_;  // by slot; nullptr once removed
  std::vector<Pending> pending_;
  std::vector<Pending> published_;   // by slot: the last snapshot (without changes) and origin
  AccessibleRequestQueue requests_;  // for the window's thread, waiting or running
  std::string address_;              // the accessibility bus's, while connected

  std::unique_ptr<KeyForwarder> keys_;  // the window's thread's

  sd_bus* bus_ = nullptr;
  std::string uniqueName_;
  std::vector<WindowView> views_;  // by slot
};

// Registers the AT-SPI2 interfaces of every object on the bridge's bus.
int AddInterfaces(BridgeImpl& bridge);

// The most messages that may wait for a bus that does not read them; sd-bus keeps them and
// offers no way to take one back, so events beyond them are dropped as they come.
constexpr std::uint64_t kMostQueuedMessages = 1024;

// Emits an org.a11y.atspi.Event.* signal with an empty property list; the any-data variant is
// given as its signature and values, as sd_bus_message_append takes them.
template <typename... Values>
void EmitEvent(sd_bus* bus, const std::string& path, const char* interface, const char* member,
               const char* detail, int detail1, int detail2, const char* anySignature,
               Values... any) {
  std::uint64_t queued = 0;
  if (Sd().sd_bus_get_n_queued_write(bus, &queued) >= 0 && queued >= kMostQueuedMessages) return;
  sd_bus_message* message = nullptr;
  if (Sd().sd_bus_message_new_signal(bus, &message, path.c_str(), interface, member) < 0) return;
  if (Sd().sd_bus_message_append(message, "siiv", detail, detail1, detail2, anySignature, any...) >=
          0 &&
      Sd().sd_bus_message_append(message, "a{sv}", 0) >= 0)
    Sd().sd_bus_send(bus, message, nullptr);
  Sd().sd_bus_message_unref(message);
}

}  // namespace ui::atspi
