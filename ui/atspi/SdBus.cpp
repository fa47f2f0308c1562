#include "ui/atspi/SdBus.h"

#include <dlfcn.h>

// The layout of the vtables compiled here: sd-bus.h's tables refer to this number, which
// libsystemd itself defines too. Ours names the layout of the header we were built with.
extern "C" const unsigned sd_bus_object_vtable_format = 242;

namespace ui::atspi {
namespace {

SdBus functions;

bool Load() {
  void* library = dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return false;
  bool complete = true;
#define VELTRUM_SD_BUS_LOAD(name)                                              \
  functions.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name)); \
  complete = complete && functions.name != nullptr;
  VELTRUM_SD_BUS_FUNCTIONS(VELTRUM_SD_BUS_LOAD)
#undef VELTRUM_SD_BUS_LOAD
  // Kept loaded for the life of the program: a bridge may be started again.
  return complete;
}

}  // namespace

bool LoadSdBus() {
  static const bool loaded = Load();
  return loaded;
}

const SdBus& Sd() {
  return functions;
}

}  // namespace ui::atspi
