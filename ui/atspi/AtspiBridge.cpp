// The bridge's thread: connects to the accessibility bus, embeds the application in the
// registry, serves requests, takes the snapshots that the window's thread publishes and turns
// their changes into AT-SPI2 events. The window's thread only touches the queues.
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "ui/AccessibleLookup.h"
#include "ui/AccessibleRequests.h"
#include "ui/ClientNumbers.h"
#include "ui/atspi/AccessibilityBus.h"
#include "ui/atspi/AtspiNames.h"
#include "ui/atspi/BridgeImpl.h"
#include "ui/atspi/BusWaits.h"
#include "ui/atspi/TextUnits.h"
#include "ui/unix/UnixDesktop.h"

namespace ui::atspi {
namespace {

constexpr const char* kObjectEvents = "org.a11y.atspi.Event.Object";

void Signal(int fd) {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(fd, &one, sizeof one);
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
  const std::string path = unixdesktop::ExecutablePath();
  return path.empty() ? std::string("veltrum") : std::filesystem::path(path).filename().string();
}

}  // namespace

std::shared_ptr<Bridge> Bridge::Start() {
  auto bridge = std::make_shared<BridgeImpl>();
  if (AnyBusConfigured() && LoadSdBus()) bridge->StartThread();
  return bridge;
}

BridgeImpl::BridgeImpl() : wakeFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

void BridgeImpl::StartThread() {
  bridgeWake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (bridgeWake_ < 0) return;
  thread_ = std::thread([self = shared_from_this()] {
    self->Run();
    std::lock_guard<std::mutex> lock(self->mutex_);
    self->done_ = true;
    self->ended_.notify_all();
  });
}

BridgeImpl::~BridgeImpl() {
  if (bridgeWake_ >= 0) close(bridgeWake_);
  if (wakeFd_ >= 0) close(wakeFd_);
}

void BridgeImpl::Stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  Signal(bridgeWake_);
  std::unique_lock<std::mutex> lock(mutex_);
  if (ended_.wait_for(lock, std::chrono::milliseconds(kStopLimitMs), [this] { return done_; })) {
    lock.unlock();
    thread_.join();
  } else {
    // Stuck in a bus that does not answer: the thread keeps the bridge alive (it holds a
    // reference) until it ends, or until the process does.
    thread_.detach();
  }
}

int BridgeImpl::AddWindow(NativeWindow* window) {
  std::lock_guard<std::mutex> lock(mutex_);
  windows_.push_back(window);
  return static_cast<int>(windows_.size()) - 1;
}

void BridgeImpl::RemoveWindow(int slot) {
  std::lock_guard<std::mutex> lock(mutex_);
  NativeWindow* window = windows_.at(static_cast<std::size_t>(slot));
  windows_[static_cast<std::size_t>(slot)] = nullptr;
  if (static_cast<std::size_t>(slot) < published_.size())
    published_[static_cast<std::size_t>(slot)] = {};
  requests_.Forget(window);
  if (!listening_) return;
  pending_.push_back({Pending::Kind::Remove, slot, {}, {}});
  Signal(bridgeWake_);
}

void BridgeImpl::Publish(int slot, const AccessibleUpdate& update, Point clientOrigin) {
  Push({Pending::Kind::Update, slot, clientOrigin, update});
}

void BridgeImpl::MoveWindow(int slot, Point clientOrigin) {
  Push({Pending::Kind::Move, slot, clientOrigin, {}});
}

void BridgeImpl::Push(Pending pending) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto slot = static_cast<std::size_t>(pending.slot);
  if (published_.size() <= slot) published_.resize(slot + 1);
  if (pending.kind == Pending::Kind::Update) published_[slot].update.tree = pending.update.tree;
  published_[slot].origin = pending.origin;
  if (!listening_) return;
  pending_.push_back(std::move(pending));
  Signal(bridgeWake_);
}

bool BridgeImpl::TakeRequest(Event& event) {
  std::lock_guard<std::mutex> lock(mutex_);
  AccessibleRequestQueue::Entry entry;
  if (!requests_.Take(entry)) return false;
  event = Event{};
  event.type = Event::Type::Accessible;
  event.window = entry.window;
  event.accessible = entry.request;
  return true;
}

void BridgeImpl::RequestsDone() {
  std::lock_guard<std::mutex> lock(mutex_);
  requests_.Done();
}

void BridgeImpl::Queue(int slot, const AccessibleRequest& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (slot < 0 || static_cast<std::size_t>(slot) >= windows_.size()) return;
  NativeWindow* window = windows_[static_cast<std::size_t>(slot)];
  if (window == nullptr) return;
  const AccessibleNode* node =
      NodeOf(*views_.at(static_cast<std::size_t>(slot)).tree, request.node);
  if (node == nullptr || requests_.Absorbs(window, request, *node)) return;
  requests_.Add(window, request);
  Signal(wakeFd_);
}

void BridgeImpl::Run() {
  const char* given = std::getenv("AT_SPI_BUS_ADDRESS");
  if (given != nullptr && *given != '\0') {
    ServeAt(given);
    return;
  }
  // Until assistive technology is on, the bridge only follows its status; when the
  // accessibility bus goes away, it follows it again, for a bus that comes back.
  StatusWatch status;
  if (!status.Open(bridgeWake_)) return;
  while (!stop_) {
    const std::string address = status.EnabledAddress();
    if (!address.empty()) ServeAt(address);
    if (stop_ || !status.WaitForChange(bridgeWake_)) return;
  }
}

void BridgeImpl::ServeAt(const std::string& address) {
  if (!stop_ && Connect(address)) {
    {
      // A bus met again gets the last snapshots whole: the window's thread may not have seen
      // the bridge stop listening, and publishes only what changes.
      std::lock_guard<std::mutex> lock(mutex_);
      for (std::size_t slot = 0; slot < published_.size(); ++slot) {
        if (published_[slot].update.tree != nullptr)
          pending_.push_back({Pending::Kind::Update, static_cast<int>(slot),
                              published_[slot].origin, published_[slot].update});
      }
      address_ = address;
      listening_ = true;
    }
    Signal(bridgeWake_);
    Signal(wakeFd_);  // the window's thread publishes its first snapshots
    Serve();
    listening_ = false;
  }
  CloseBus(bus_);
  bus_ = nullptr;
  // The next bus knows nothing of what this one was told.
  views_.clear();
  desktopName.clear();
  desktopPath = kNullPath;
  std::lock_guard<std::mutex> lock(mutex_);
  pending_.clear();
}

bool BridgeImpl::Connect(const std::string& address) {
  if (Sd().sd_bus_new(&bus_) < 0) return false;
  const char* unique = nullptr;
  if (Sd().sd_bus_set_address(bus_, address.c_str()) < 0 ||
      Sd().sd_bus_set_bus_client(bus_, 1) < 0 || Sd().sd_bus_start(bus_) < 0 ||
      !WaitUntilReady(bus_, bridgeWake_, kConnectLimitMs) ||
      Sd().sd_bus_get_unique_name(bus_, &unique) < 0 || AddInterfaces(*this) < 0 ||
      !FollowAnnouncementListeners())
    return false;
  uniqueName_ = unique;
  applicationName = ProgramName();
  // Asynchronous: the registry may call back into the application before it answers.
  Sd().sd_bus_call_method_async(bus_, nullptr, "org.a11y.atspi.Registry", kRootPath,
                                "org.a11y.atspi.Socket", "Embed", OnEmbedded, this, "(so)", unique,
                                kRootPath);
  return true;
}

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

// Never waits for the bus to read: what cannot be written stays in sd-bus's queue, which the
// loop writes out as the bus takes it (EmitEvent keeps that queue bounded).
void BridgeImpl::Serve() {
  while (!stop_ && ProcessAll(bus_)) {
    if (!WaitForBusOrStop(bus_, bridgeWake_, -1)) continue;
    unixdesktop::DrainWake(bridgeWake_);
    std::vector<Pending> pending;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      pending.swap(pending_);
    }
    for (Pending& p : pending) Apply(p);
  }
}

std::vector<int> BridgeImpl::Frames() const {
  std::vector<int> frames;
  for (std::size_t slot = 0; slot < views_.size(); ++slot)
    if (views_[slot].tree != nullptr) frames.push_back(static_cast<int>(slot));
  return frames;
}

std::string BridgeImpl::PathOf(int slot, int id) const {
  if (id < 0) return kRootPath;
  return std::string(kNodePathPrefix) + "/" + std::to_string(slot) + "_" + std::to_string(id);
}

int BridgeImpl::AppendReference(sd_bus_message* message, int slot, int id) const {
  if (slot < 0 && id >= 0) return Sd().sd_bus_message_append(message, "(so)", "", kNullPath);
  return Sd().sd_bus_message_append(message, "(so)", UniqueName(), PathOf(slot, id).c_str());
}

int BridgeImpl::AppendParent(sd_bus_message* message, const Target& target) const {
  if (target.root) {
    return Sd().sd_bus_message_append(message, "(so)", desktopName.c_str(), desktopPath.c_str());
  }
  return AppendReference(message, target.slot, target.node->parent);
}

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
  return TargetAt(ParseIndex(name.substr(0, underscore)), ParseIndex(name.substr(underscore + 1)),
                  target);
}

bool BridgeImpl::TargetAt(int slot, int id, Target& target) const {
  if (slot < 0 || static_cast<std::size_t>(slot) >= views_.size()) return false;
  const WindowView& view = views_[static_cast<std::size_t>(slot)];
  target.node = view.tree ? NodeOf(*view.tree, id) : nullptr;
  if (target.node == nullptr) return false;
  target.slot = slot;
  target.id = id;
  target.view = &view;
  return true;
}

void BridgeImpl::EmitRootChildren(const char* detail, int index, int slot) {
  EmitEvent(bus_, kRootPath, kObjectEvents, "ChildrenChanged", detail, index, 0, "(so)",
            UniqueName(), PathOf(slot, 0).c_str());
}

void BridgeImpl::Apply(Pending& pending) {
  const auto slot = static_cast<std::size_t>(pending.slot);
  if (views_.size() <= slot) views_.resize(slot + 1);
  WindowView& view = views_[slot];
  if (pending.kind == Pending::Kind::Move) {
    view.origin = pending.origin;
    return;
  }
  if (pending.kind == Pending::Kind::Remove) {
    if (view.tree == nullptr) return;
    const std::vector<int> frames = Frames();
    const int index =
        static_cast<int>(std::find(frames.begin(), frames.end(), pending.slot) - frames.begin());
    view = WindowView{};
    EmitRootChildren("remove", index, pending.slot);
    return;
  }
  const bool first = view.tree == nullptr;
  view.origin = pending.origin;
  view.tree = view.notification.empty() ? pending.update.tree
                                        : WithNotification(*pending.update.tree, view.notification);
  if (first || pending.update.previous == nullptr) {
    const std::vector<int> frames = Frames();
    const int index =
        static_cast<int>(std::find(frames.begin(), frames.end(), pending.slot) - frames.begin());
    EmitRootChildren("add", index, pending.slot);
    EmitActiveOnArrival(pending.slot, *view.tree);
  } else {
    for (const AccessibleChange& change : pending.update.changes)
      EmitChange(pending.slot, *pending.update.previous, *view.tree, change);
  }
  // After the changes, so that a screen reader that reads the window on hearing a message finds
  // the window as the message describes it.
  for (const AccessibleMessage& message : pending.update.messages)
    Say(pending.slot, pending.update.tree, message.text);
}

// A window that is active already when it first comes is announced as one that becomes active,
// with its focus: otherwise a screen reader knows neither until the user moves.
void BridgeImpl::EmitActiveOnArrival(int slot, const AccessibleTree& tree) {
  const AccessibleNode& frame = tree.nodes.front();
  if (!(frame.states & states::Active)) return;
  EmitEvent(bus_, PathOf(slot, 0), kObjectEvents, "StateChanged", "active", 1, 0, "i", 0);
  EmitEvent(bus_, PathOf(slot, 0), "org.a11y.atspi.Event.Window", "Activate", "", 0, 0, "s",
            frame.name.c_str());
  if (tree.focus < 0) return;
  EmitEvent(bus_, PathOf(slot, tree.focus), kObjectEvents, "StateChanged", "focused", 1, 0, "i", 0);
  EmitEvent(bus_, PathOf(slot, tree.focus), "org.a11y.atspi.Event.Focus", "Focus", "", 0, 0, "i",
            0);
}

void BridgeImpl::EmitChange(int slot, const AccessibleTree& before, const AccessibleTree& after,
                            const AccessibleChange& change) {
  using Kind = AccessibleChange::Kind;
  if (change.kind == Kind::Focus) {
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
  const AccessibleNode& old = *NodeOf(before, change.node);
  const AccessibleNode& now = *NodeOf(after, change.node);
  const std::string path = PathOf(slot, change.node);
  switch (change.kind) {
    case Kind::Name:
      EmitEvent(bus_, path, kObjectEvents, "PropertyChange", "accessible-name", 0, 0, "s",
                now.name.c_str());
      break;
    case Kind::Text:
      if (!old.text.empty())
        EmitEvent(bus_, path, kObjectEvents, "TextChanged", "delete", 0, CharacterCount(old.text),
                  "s", old.text.c_str());
      if (!now.text.empty())
        EmitEvent(bus_, path, kObjectEvents, "TextChanged", "insert", 0, CharacterCount(now.text),
                  "s", now.text.c_str());
      break;
    case Kind::States:
      for (const auto& [name, flag] : StateNames(change.changedStates)) {
        EmitEvent(bus_, path, kObjectEvents, "StateChanged", name, (now.states & flag) ? 1 : 0, 0,
                  "i", 0);
        if (flag == states::Active && now.role == AccessibleRole::Frame)
          EmitEvent(bus_, path, "org.a11y.atspi.Event.Window",
                    (now.states & flag) ? "Activate" : "Deactivate", "", 0, 0, "s",
                    now.name.c_str());
      }
      break;
    case Kind::Bounds: {
      const Rect& b = now.bounds;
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
      const int cell = CellAt(after, change.node, now.row, now.column);
      if (cell < 0) break;
      EmitEvent(bus_, path, kObjectEvents, "ActiveDescendantChanged", "", 0, 0, "(so)",
                UniqueName(), PathOf(slot, cell).c_str());
      break;
    }
    // Answered before the switch: they concern the whole window.
    case Kind::Structure:
    case Kind::Focus:
      break;
  }
}

}  // namespace ui::atspi
