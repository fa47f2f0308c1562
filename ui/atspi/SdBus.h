// libsystemd's bus functions, loaded the first time the bridge or the desktop's settings
// (ui/portal/) need a bus: a program that never meets one does not load libsystemd and the
// libraries it brings along at start-up.
#pragma once

#include <systemd/sd-bus.h>

namespace ui::atspi {

#define VELTRUM_SD_BUS_FUNCTIONS(F)   \
  F(sd_bus_add_fallback_vtable)       \
  F(sd_bus_add_match)                 \
  F(sd_bus_add_object_vtable)         \
  F(sd_bus_call)                      \
  F(sd_bus_call_method_async)         \
  F(sd_bus_close)                     \
  F(sd_bus_error_has_name)            \
  F(sd_bus_error_set)                 \
  F(sd_bus_get_events)                \
  F(sd_bus_get_fd)                    \
  F(sd_bus_get_n_queued_write)        \
  F(sd_bus_get_timeout)               \
  F(sd_bus_get_unique_name)           \
  F(sd_bus_is_ready)                  \
  F(sd_bus_match_signal)              \
  F(sd_bus_match_signal_async)        \
  F(sd_bus_message_append)            \
  F(sd_bus_message_append_array)      \
  F(sd_bus_message_close_container)   \
  F(sd_bus_message_enter_container)   \
  F(sd_bus_message_get_error)         \
  F(sd_bus_message_exit_container)    \
  F(sd_bus_message_get_path)          \
  F(sd_bus_message_is_method_error)   \
  F(sd_bus_message_new_method_call)   \
  F(sd_bus_message_new_method_return) \
  F(sd_bus_message_new_signal)        \
  F(sd_bus_message_open_container)    \
  F(sd_bus_message_peek_type)         \
  F(sd_bus_message_read)              \
  F(sd_bus_message_read_basic)        \
  F(sd_bus_message_set_auto_start)    \
  F(sd_bus_message_skip)              \
  F(sd_bus_message_unref)             \
  F(sd_bus_new)                       \
  F(sd_bus_open_user)                 \
  F(sd_bus_process)                   \
  F(sd_bus_reply_method_return)       \
  F(sd_bus_send)                      \
  F(sd_bus_set_address)               \
  F(sd_bus_set_bus_client)            \
  F(sd_bus_start)                     \
  F(sd_bus_unref)

struct SdBus {
#define VELTRUM_SD_BUS_POINTER(name) decltype(&::name) name;
  VELTRUM_SD_BUS_FUNCTIONS(VELTRUM_SD_BUS_POINTER)
#undef VELTRUM_SD_BUS_POINTER
};

// Loads libsystemd once; false when it is not there.
bool LoadSdBus();
// The functions; only after LoadSdBus returned true.
const SdBus& Sd();

}  // namespace ui::atspi
