// Loading Mesa's off-screen renderer at run time.
#include "platform/gl/osmesa_library.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

#include "platform/gl/gl_testing.h"
#include "platform/windows/backend.h"

namespace tavlo::platform {
namespace {

// The renderer's stable name on Debian and elsewhere (the development package's libOSMesa.so
// points at it).
constexpr const char* kOsMesaLibrary = "libOSMesa.so.8";

struct Loader {
  std::once_flag once;
  std::mutex name_mutex;
  std::string name = kOsMesaLibrary;
  OsMesaEntryPoints entry_points{};
  bool loaded = false;
};

// Never destroyed: contexts may be released by the library's own finalisation at exit.
Loader& TheLoader() {
  static Loader* const loader = new Loader;
  return *loader;
}

template <class Function>
bool Find(void* library, const char* symbol, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, symbol));
  return function != nullptr;
}

void Load(Loader& loader) {
  std::string name;
  {
    std::lock_guard lock(loader.name_mutex);
    name = loader.name;
  }
  // Local binding: the renderer's symbols are found through this handle only, so that loading it
  // changes nothing for the rest of the program. It is never closed: the renderer keeps threads
  // and an exit handler of its own for the life of the process.
  void* const library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return;
  OsMesaEntryPoints& e = loader.entry_points;
  loader.loaded = Find(library, "OSMesaCreateContextExt", e.create_context_ext) &&
                  Find(library, "OSMesaDestroyContext", e.destroy_context) &&
                  Find(library, "OSMesaMakeCurrent", e.make_current) &&
                  Find(library, "OSMesaGetCurrentContext", e.current_context) &&
                  Find(library, "glFlush", e.flush) && Find(library, "glFinish", e.finish);
}

}  // namespace

const OsMesaEntryPoints* OsMesa() {
  Loader& loader = TheLoader();
  std::call_once(loader.once, [&loader] { Load(loader); });
  return loader.loaded ? &loader.entry_points : nullptr;
}

const OsMesaEntryPoints* AvailableOsMesa() {
  return ActiveBackend().OpenGLAllowed() ? OsMesa() : nullptr;
}

namespace testing {

void UseOsMesaLibraryName(std::string name) {
  Loader& loader = TheLoader();
  std::lock_guard lock(loader.name_mutex);
  loader.name = std::move(name);
}

}  // namespace testing

}  // namespace tavlo::platform
