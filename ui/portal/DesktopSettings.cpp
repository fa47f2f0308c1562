// sd-bus runs on the program's own thread here: the bus's descriptor joins the backend's poll,
// so a reply or a change is handled between the window's events. Connecting, authenticating and
// the first question are all sent without waiting, and the answer comes whenever it comes: the
// first frame never waits for the bus, and a desktop without a portal just never answers.
#include "ui/portal/DesktopSettings.h"

#include <poll.h>
#include <time.h>

#include "ui/atspi/BusWaits.h"
#include "ui/atspi/SdBus.h"

namespace ui::portal {
namespace {

using atspi::Sd;

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPath = "/org/freedesktop/portal/desktop";
constexpr const char* kInterface = "org.freedesktop.portal.Settings";

DesktopSettings& SettingsOf(void* data) {
  return *static_cast<DesktopSettings*>(data);
}

// A variant holding a number or a text (a portal may wrap it in a second variant); false for
// any other type, which is skipped.
bool ReadVariant(sd_bus_message* message, SettingValue& value) {
  char type = 0;
  const char* contents = nullptr;
  if (Sd().sd_bus_message_peek_type(message, &type, &contents) <= 0 || type != 'v' ||
      contents == nullptr)
    return false;
  const char inner = contents[0];
  const bool basic = contents[1] == '\0' &&
                     (inner == 's' || inner == 'u' || inner == 'i' || inner == 'b' || inner == 'v');
  if (!basic) {
    Sd().sd_bus_message_skip(message, "v");
    return false;
  }
  if (Sd().sd_bus_message_enter_container(message, 'v', contents) <= 0) return false;
  bool read = false;
  if (inner == 'v') {
    read = ReadVariant(message, value);
  } else if (inner == 's') {
    const char* text = nullptr;
    read = Sd().sd_bus_message_read_basic(message, 's', &text) > 0 && text != nullptr;
    value.isText = true;
    if (read) value.text = text;
  } else {
    std::uint32_t number = 0;  // 'u', 'i' and 'b' are all four bytes
    read = Sd().sd_bus_message_read_basic(message, inner, &number) > 0;
    value.number = inner == 'i' ? static_cast<std::int32_t>(number) : number;
  }
  return Sd().sd_bus_message_exit_container(message) >= 0 && read;
}

}  // namespace

std::unique_ptr<DesktopSettings> DesktopSettings::Open() {
  sd_bus* bus = nullptr;
  if (!atspi::LoadSdBus() || Sd().sd_bus_open_user(&bus) < 0) return nullptr;
  std::unique_ptr<DesktopSettings> settings(new DesktopSettings(bus));
  const auto changed = [](sd_bus_message* m, void* d, sd_bus_error*) {
    SettingsOf(d).SettingChanged(m);
    return 0;
  };
  const auto replied = [](sd_bus_message* m, void* d, sd_bus_error*) {
    SettingsOf(d).ReadAllReplied(m);
    return 0;
  };
  // Subscribed before the question, so that no change between the two is missed.
  if (Sd().sd_bus_match_signal_async(bus, nullptr, nullptr, kPath, kInterface, "SettingChanged",
                                     changed, nullptr, settings.get()) < 0 ||
      Sd().sd_bus_call_method_async(bus, nullptr, kPortal, kPath, kInterface, "ReadAll", replied,
                                    settings.get(), "as", 2, "org.freedesktop.appearance",
                                    "org.gnome.desktop.interface") < 0)
    return nullptr;
  return settings;
}

DesktopSettings::~DesktopSettings() {
  Close();
}

void DesktopSettings::Close() {
  atspi::CloseBus(bus_);
  bus_ = nullptr;
}

int DesktopSettings::Fd() const {
  return bus_ != nullptr ? Sd().sd_bus_get_fd(bus_) : -1;
}

short DesktopSettings::PollEvents() const {
  const int events = bus_ != nullptr ? Sd().sd_bus_get_events(bus_) : 0;
  return static_cast<short>(events > 0 ? events : 0);
}

int DesktopSettings::TimeoutMs() const {
  std::uint64_t until = 0;
  if (bus_ == nullptr || Sd().sd_bus_get_timeout(bus_, &until) < 0 || until == UINT64_MAX)
    return -1;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const std::uint64_t nowUs = static_cast<std::uint64_t>(now.tv_sec) * 1000000 +
                              static_cast<std::uint64_t>(now.tv_nsec) / 1000;
  return until <= nowUs ? 0 : static_cast<int>((until - nowUs + 999) / 1000);
}

// A bus that has gone leaves the appearance as it was last told.
bool DesktopSettings::Process() {
  changed_ = false;
  if (bus_ != nullptr && !atspi::ProcessAll(bus_)) Close();
  return changed_;
}

// a{sa{sv}}: the settings of each namespace asked for. An error (no portal, an old one) leaves
// everything as it is.
void DesktopSettings::ReadAllReplied(sd_bus_message* reply) {
  if (Sd().sd_bus_message_is_method_error(reply, nullptr)) return;
  if (Sd().sd_bus_message_enter_container(reply, 'a', "{sa{sv}}") <= 0) return;
  while (Sd().sd_bus_message_enter_container(reply, 'e', "sa{sv}") > 0) {
    const char* nameSpace = nullptr;
    if (Sd().sd_bus_message_read_basic(reply, 's', &nameSpace) <= 0 ||
        Sd().sd_bus_message_enter_container(reply, 'a', "{sv}") <= 0)
      return;
    while (Sd().sd_bus_message_enter_container(reply, 'e', "sv") > 0) {
      const char* key = nullptr;
      SettingValue value;
      if (Sd().sd_bus_message_read_basic(reply, 's', &key) <= 0) return;
      if (ReadVariant(reply, value)) changed_ |= ApplySetting(appearance_, nameSpace, key, value);
      if (Sd().sd_bus_message_exit_container(reply) < 0) return;
    }
    if (Sd().sd_bus_message_exit_container(reply) < 0 ||
        Sd().sd_bus_message_exit_container(reply) < 0)
      return;
  }
}

void DesktopSettings::SettingChanged(sd_bus_message* signal) {
  const char* nameSpace = nullptr;
  const char* key = nullptr;
  SettingValue value;
  if (Sd().sd_bus_message_read(signal, "ss", &nameSpace, &key) > 0 && ReadVariant(signal, value))
    changed_ |= ApplySetting(appearance_, nameSpace, key, value);
}

}  // namespace ui::portal
