// The bridge's thread: connects to the accessibility bus, embeds the application in the
// registry, serves requests, takes the snapshots that the window's thread publishes and turns
// their changes into AT-SPI2 events. The window's thread only touches the queues.
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string_view>

#include "ui/ClientNumbers.h"
#include "ui/x11/atspi/AccessibilityBus.h"
#include "ui/x11/atspi/AtspiNames.h"
#include "ui/x11/atspi/BridgeImpl.h"
#include "ui/x11/atspi/TextUnits.h"

namespace ui::x11::atspi {
namespace {

constexpr const char* kObjectEvents = "org.a11y.atspi.Event.Object";

// Adds one to the eventfd's counter, which makes it readable. Several signals before a read merge
// into one wake-up, so the woken side must empty its whole queue.
void Signal(int fd) {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(fd, &one, sizeof one);
}

// One read resets the counter to zero, however many signals it holds. The descriptors are
// non-blocking, so a read with nothing signalled returns at once.
void Drain(int fd) {
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t read = ::read(fd, &count, sizeof count);
}

// Whether any bus could be there to ask: without one the bridge loads no library and starts no
// thread.
bool AnyBusConfigured() {
  for (const char* name : {"AT_SPI_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

std::string ProgramName() {
  std::error_code error;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string("veltrum") : path.filename().string();
}

}  // namespace

// The caller gets a bridge even when no thread starts. Its listening flag then stays unset, and
// Push drops what the windows publish.
std::shared_ptr<Bridge> Bridge::Start() {
  auto bridge = std::make_shared<BridgeImpl>();
  if (AnyBusConfigured() && LoadSdBus()) bridge->StartThread();
  return bridge;
}

BridgeImpl::BridgeImpl() : wakeFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

// The eventfd must exist before the thread starts, since Run waits on it. Without one there would
// be no way to wake the thread for its end, so none is started.
void BridgeImpl::StartThread() {
  bridgeWake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (bridgeWake_ >= 0) thread_ = std::thread([this] { Run(); });
}

// The flag is set before the signal, so that the woken thread finds it. The descriptors are closed
// only after the join, because the thread may use them until then.
BridgeImpl::~BridgeImpl() {
  stop_ = true;
  if (thread_.joinable()) {
    Signal(bridgeWake_);
    thread_.join();
  }
  if (bridgeWake_ >= 0) close(bridgeWake_);
  if (wakeFd_ >= 0) close(wakeFd_);
}

// The slot is the window's index for the bridge's whole life. RemoveWindow empties a slot but does
// not free it for reuse, so an object path that a client still holds cannot come to name a later
// window.
int BridgeImpl::AddWindow(NativeWindow* window) {
  std::lock_guard<std::mutex> lock(mutex_);
  windows_.push_back(window);
  return static_cast<int>(windows_.size()) - 1;
}

void BridgeImpl::RemoveWindow(int slot) {
  std::lock_guard<std::mutex> lock(mutex_);
  NativeWindow* window = windows_.at(static_cast<std::size_t>(slot));
  windows_[static_cast<std::size_t>(slot)] = nullptr;
  // Requests already queued for this window go too; otherwise TakeRequest would hand out an event
  // with a dangling window pointer.
  for (auto it = requests_.begin(); it != requests_.end();)
    it = it->window == window ? requests_.erase(it) : it + 1;
  if (!listening_) return;
  // The removal goes through the same queue as the updates, so the bridge's thread applies it
  // after everything published earlier for the slot.
  pending_.push_back({Pending::Kind::Remove, slot, {}, {}});
  Signal(bridgeWake_);
}

void BridgeImpl::Publish(int slot, const AccessibleUpdate& update, Point clientOrigin) {
  Push({Pending::Kind::Update, slot, clientOrigin, update});
}

void BridgeImpl::MoveWindow(int slot, Point clientOrigin) {
  Push({Pending::Kind::Move, slot, clientOrigin, {}});
}

// Hands work from the window's thread to the bridge's thread. While nothing listens it is dropped,
// which keeps the queue from growing with no reader.
void BridgeImpl::Push(Pending pending) {
  if (!listening_) return;
  std::lock_guard<std::mutex> lock(mutex_);
  pending_.push_back(std::move(pending));
  Signal(bridgeWake_);
}

bool BridgeImpl::TakeRequest(Event& event) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (requests_.empty()) return false;
  event = requests_.front();
  requests_.pop_front();
  return true;
}

// The opposite direction to Push: a client's request becomes an event for the window's thread. The
// slot is checked under the mutex, since the window may have been removed after the client read
// its path.
void BridgeImpl::Queue(int slot, const AccessibleRequest& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (slot < 0 || static_cast<std::size_t>(slot) >= windows_.size()) return;
  NativeWindow* window = windows_[static_cast<std::size_t>(slot)];
  if (window == nullptr) return;
  Event event;
  event.type = Event::Type::Accessible;
  event.window = window;
  event.accessible = request;
  requests_.push_back(event);
  Signal(wakeFd_);
}

// The life of the bridge's thread: find an address, connect, serve until stopped or disconnected,
// then close the bus. A return before listening_ is set leaves the bridge silent.
void BridgeImpl::Run() {
  std::string address;
  if (const char* given = std::getenv("AT_SPI_BUS_ADDRESS"); given != nullptr && *given) {
    address = given;
  } else {
    // Until assistive technology is on, the bridge only follows its status.
    StatusWatch status;
    if (!status.Open()) return;
    while ((address = status.EnabledAddress()).empty()) {
      // The wait also gets bridgeWake_, the descriptor that the destructor signals, so that a
      // thread still waiting for assistive technology can be ended.
      if (!status.WaitForChange(bridgeWake_)) return;
    }
  }
  if (stop_ || !Connect(address)) return;
  // Set only once the connection stands, and before the signal, so that the woken window's thread
  // already finds the bridge listening and its snapshots are not dropped.
  listening_ = true;
  Signal(wakeFd_);  // the window's thread publishes its first snapshots
  Serve();
  listening_ = false;
  Sd().sd_bus_flush_close_unref(bus_);
  bus_ = nullptr;
}

// On failure the bus is released and bus_ is null again, so Run can return without cleaning up.
bool BridgeImpl::Connect(const std::string& address) {
  if (Sd().sd_bus_new(&bus_) < 0) return false;
  const char* unique = nullptr;
  // The steps depend on each other: the address and the bus client mode must be set before the
  // start, and the unique name exists only after it. The interfaces are added before Embed is
  // sent, so that calls from the registry find them.
  if (Sd().sd_bus_set_address(bus_, address.c_str()) < 0 ||
      Sd().sd_bus_set_bus_client(bus_, 1) < 0 || Sd().sd_bus_start(bus_) < 0 ||
      Sd().sd_bus_get_unique_name(bus_, &unique) < 0 || AddInterfaces(*this) < 0) {
    Sd().sd_bus_flush_close_unref(bus_);
    bus_ = nullptr;
    return false;
  }
  uniqueName_ = unique;
  applicationName = ProgramName();
  // Asynchronous: the registry may call back into the application before it answers.
  Sd().sd_bus_call_method_async(bus_, nullptr, "org.a11y.atspi.Registry", kRootPath,
                                "org.a11y.atspi.Socket", "Embed", OnEmbedded, this, "(so)", unique,
                                kRootPath);
  return true;
}

// The reply names the desktop object, which AppendParent gives as the parent of the application's
// root. An error reply leaves both names as they were. The strings belong to the message and are
// therefore copied.
int BridgeImpl::OnEmbedded(sd_bus_message* reply, void* data, sd_bus_error*) {
  auto& bridge = *static_cast<BridgeImpl*>(data);
  const char* name = nullptr;
  const char* path = nullptr;
  if (!Sd().sd_bus_message_is_method_error(reply, nullptr) &&
      Sd().sd_bus_message_read(reply, "(so)", &name, &path) >= 0) {
    bridge.desktopName = name;
    bridge.desktopPath = path;
  }
  return 0;
}

// Each round handles all bus traffic, works out how long it may sleep, waits for the bus or a
// signal, and applies what the windows published.
void BridgeImpl::Serve() {
  while (!stop_) {
    int processed;
    // A positive result means that something was handled and more may be waiting. Sleeping before
    // it reaches 0 could leave messages that sd-bus has already read lying in its queue.
    while ((processed = Sd().sd_bus_process(bus_, nullptr)) > 0) {
    }
    if (processed < 0) return;  // the bus is gone
    // sd-bus's own deadline (pending replies), in monotonic microseconds.
    std::uint64_t due = 0;
    // Without a deadline from sd-bus the wait has no limit.
    int timeout = -1;
    if (Sd().sd_bus_get_timeout(bus_, &due) >= 0 && due != UINT64_MAX) {
      timespec now{};
      clock_gettime(CLOCK_MONOTONIC, &now);
      const std::uint64_t nowUs = static_cast<std::uint64_t>(now.tv_sec) * 1000000u +
                                  static_cast<std::uint64_t>(now.tv_nsec) / 1000u;
      // Rounded up to whole milliseconds: 1500 µs left gives (1500 + 999) / 1000 = 2 ms. Rounding
      // down would wake too early and spin until the deadline. The cap of one minute keeps the
      // value within an int.
      timeout = due <= nowUs
                    ? 0
                    : static_cast<int>(std::min<std::uint64_t>((due - nowUs + 999) / 1000, 60000));
    }
    pollfd fds[2] = {
        {Sd().sd_bus_get_fd(bus_), static_cast<short>(Sd().sd_bus_get_events(bus_)), 0},
        {bridgeWake_, POLLIN, 0}};
    if (poll(fds, 2, timeout) < 0 && errno != EINTR) return;
    if (fds[1].revents & POLLIN) {
      // Drained before the queue is taken: a push that comes after the swap signals again and is
      // seen in the next round. The other way round, its signal could be lost.
      Drain(bridgeWake_);
      std::vector<Pending> pending;
      {
        // The lock covers only the swap, so the window's thread does not wait while events are
        // built and sent.
        std::lock_guard<std::mutex> lock(mutex_);
        pending.swap(pending_);
      }
      for (Pending& p : pending) Apply(p);
      Sd().sd_bus_flush(bus_);
    }
  }
}

// Lists the slots that have a tree, in ascending order. A slot's position here is its child index
// under the root: with trees in slots 0 and 2, slot 2 is child 1.
std::vector<int> BridgeImpl::Frames() const {
  std::vector<int> frames;
  for (std::size_t slot = 0; slot < views_.size(); ++slot)
    if (views_[slot].tree != nullptr) frames.push_back(static_cast<int>(slot));
  return frames;
}

// A negative id stands for the application's root. Otherwise slot 2 and id 5 end the path in
// "/2_5", the form that Resolve reads back.
std::string BridgeImpl::PathOf(int slot, int id) const {
  if (id < 0) return kRootPath;
  return std::string(kNodePathPrefix) + "/" + std::to_string(slot) + "_" + std::to_string(id);
}

int BridgeImpl::AppendReference(sd_bus_message* message, int slot, int id) const {
  // A missing node becomes the null reference. A negative id is not caught here, because it means
  // the root whatever the slot.
  if (slot < 0 && id >= 0) return Sd().sd_bus_message_append(message, "(so)", "", kNullPath);
  return Sd().sd_bus_message_append(message, "(so)", UniqueName(), PathOf(slot, id).c_str());
}

int BridgeImpl::AppendParent(sd_bus_message* message, const Target& target) const {
  if (target.root) {
    return Sd().sd_bus_message_append(message, "(so)", desktopName.c_str(), desktopPath.c_str());
  }
  return AppendReference(message, target.slot, target.node->parent);
}

// Turns a client's path into a target, or returns false when it names nothing that exists now. The
// view and node pointers go stale once Apply changes the views, so a target must not be kept
// across updates.
bool BridgeImpl::Resolve(const char* path, Target& target) const {
  if (std::strcmp(path, kRootPath) == 0) {
    target.root = true;
    return true;
  }
  const std::size_t prefix = std::strlen(kNodePathPrefix);
  if (std::strncmp(path, kNodePathPrefix, prefix) != 0 || path[prefix] != '/') return false;
  // Only the path as PathOf writes it names a node: "<slot>_<id>", plain decimals.
  const std::string_view name(path + prefix + 1);
  const std::size_t underscore = name.find('_');
  if (underscore == std::string_view::npos) return false;
  const int slot = ParseIndex(name.substr(0, underscore));
  const int id = ParseIndex(name.substr(underscore + 1));
  if (slot < 0 || id < 0 || static_cast<std::size_t>(slot) >= views_.size()) return false;
  const WindowView& view = views_[static_cast<std::size_t>(slot)];
  // Paths can outlive what they named: the slot may have lost its tree, or a newer tree may have
  // fewer nodes.
  if (view.tree == nullptr || static_cast<std::size_t>(id) >= view.tree->nodes.size()) return false;
  target.slot = slot;
  target.id = id;
  target.view = &view;
  target.node = &view.tree->nodes[static_cast<std::size_t>(id)];
  return true;
}

// Node 0 of a slot's tree is its frame, the child that the root gains or loses.
void BridgeImpl::EmitRootChildren(const char* detail, int index, int slot) {
  EmitEvent(bus_, kRootPath, kObjectEvents, "ChildrenChanged", detail, index, 0, "(so)",
            UniqueName(), PathOf(slot, 0).c_str());
}

// Runs on the bridge's thread, which owns views_, so no lock is held. The new state is stored
// before its events go out, so that a client asking in response reads the new values.
void BridgeImpl::Apply(Pending& pending) {
  const auto slot = static_cast<std::size_t>(pending.slot);
  // The first entry for slot 2 grows the list to three views; those without a tree are not counted
  // as frames.
  if (views_.size() <= slot) views_.resize(slot + 1);
  WindowView& view = views_[slot];
  if (pending.kind == Pending::Kind::Move) {
    view.origin = pending.origin;
    return;
  }
  if (pending.kind == Pending::Kind::Remove) {
    if (view.tree == nullptr) return;
    // The index is taken while the tree is still there, since an emptied view no longer appears in
    // Frames.
    const std::vector<int> frames = Frames();
    const int index =
        static_cast<int>(std::find(frames.begin(), frames.end(), pending.slot) - frames.begin());
    view = WindowView{};
    EmitRootChildren("remove", index, pending.slot);
    return;
  }
  const bool first = view.tree == nullptr;
  view.origin = pending.origin;
  view.tree = pending.update.tree;
  // Without an earlier tree there is nothing to compare, so the whole frame is announced and the
  // change list is not used.
  if (first || pending.update.previous == nullptr) {
    const std::vector<int> frames = Frames();
    const int index =
        static_cast<int>(std::find(frames.begin(), frames.end(), pending.slot) - frames.begin());
    EmitRootChildren("add", index, pending.slot);
    return;
  }
  for (const AccessibleChange& change : pending.update.changes)
    EmitChange(pending.slot, *pending.update.previous, *view.tree, change);
}

void BridgeImpl::EmitChange(int slot, const AccessibleTree& before, const AccessibleTree& after,
                            const AccessibleChange& change) {
  using Kind = AccessibleChange::Kind;
  if (change.kind == Kind::Focus) {
    // A negative node means that no node has the focus, and there is no object to send the event
    // from.
    if (change.node < 0) return;
    EmitEvent(bus_, PathOf(slot, change.node), "org.a11y.atspi.Event.Focus", "Focus", "", 0, 0, "i",
              0);
    return;
  }
  if (change.kind == Kind::Structure) {
    // The window's nodes are all new: clients drop the old frame and read the new one.
    const std::vector<int> frames = Frames();
    const int index =
        static_cast<int>(std::find(frames.begin(), frames.end(), slot) - frames.begin());
    EmitRootChildren("remove", index, slot);
    EmitRootChildren("add", index, slot);
    return;
  }
  // Node ids are indexes valid in both trees, because a change of structure has already returned
  // above.
  const AccessibleNode& old = before.nodes[static_cast<std::size_t>(change.node)];
  const AccessibleNode& now = after.nodes[static_cast<std::size_t>(change.node)];
  const std::string path = PathOf(slot, change.node);
  switch (change.kind) {
    case Kind::Name:
      EmitEvent(bus_, path, kObjectEvents, "PropertyChange", "accessible-name", 0, 0, "s",
                now.name.c_str());
      break;
    // The whole text is replaced: "ab" turning into "abc" sends a delete of 2 characters at 0,
    // then an insert of 3 at 0. An empty side sends nothing.
    case Kind::Text:
      if (!old.text.empty())
        EmitEvent(bus_, path, kObjectEvents, "TextChanged", "delete", 0, CharacterCount(old.text),
                  "s", old.text.c_str());
      if (!now.text.empty())
        EmitEvent(bus_, path, kObjectEvents, "TextChanged", "insert", 0, CharacterCount(now.text),
                  "s", now.text.c_str());
      break;
    case Kind::States:
      // One event for each changed state, with 1 when it is now set and 0 when it is now cleared.
      for (const auto& [name, flag] : StateNames(change.changedStates)) {
        EmitEvent(bus_, path, kObjectEvents, "StateChanged", name, (now.states & flag) ? 1 : 0, 0,
                  "i", 0);
        // A frame that becomes active or inactive also sends the window event, besides the state
        // change.
        if (flag == states::Active && now.role == AccessibleRole::Frame)
          EmitEvent(bus_, path, "org.a11y.atspi.Event.Window",
                    (now.states & flag) ? "Activate" : "Deactivate", "", 0, 0, "s",
                    now.name.c_str());
      }
      break;
    case Kind::Bounds: {
      const Rect& b = now.bounds;
      // Bounds are relative to the client area and are sent in screen coordinates: left 10 in a
      // window whose origin is at 100 goes out as 110.
      EmitEvent(bus_, path, kObjectEvents, "BoundsChanged", "", 0, 0, "(iiii)",
                b.left + views_[static_cast<std::size_t>(slot)].origin.x,
                b.top + views_[static_cast<std::size_t>(slot)].origin.y, b.width, b.height);
      break;
    }
    case Kind::Value:
      EmitEvent(bus_, path, kObjectEvents, "PropertyChange", "accessible-value", 0, 0, "d",
                static_cast<double>(now.value));
      break;
    case Kind::CurrentCell: {
      if (now.row < 0 || now.column < 0 || now.children.empty()) break;
      // Cells are stored row by row: with 3 columns, row 2 and column 1 give index 2 * 3 + 1 = 7.
      // An index past the children sends no event.
      const std::size_t index = static_cast<std::size_t>(now.row * now.columns + now.column);
      if (index >= now.children.size()) break;
      EmitEvent(bus_, path, kObjectEvents, "ActiveDescendantChanged", "", 0, 0, "(so)",
                UniqueName(), PathOf(slot, now.children[index]).c_str());
      break;
    }
    default:
      break;
  }
}

}  // namespace ui::x11::atspi
