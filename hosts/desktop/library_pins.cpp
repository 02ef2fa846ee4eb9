#include "library_pins.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

namespace exitrow::desktop {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLeakReports = true;
#else
constexpr bool kLeakReports = false;
#endif

int CollectName(struct dl_phdr_info* info, size_t /*size*/, void* data) {
  if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
    static_cast<std::vector<std::string>*>(data)->emplace_back(info->dlpi_name);
  }
  return 0;
}

}  // namespace

void PinLoadedLibrariesForLeakReports() {
  if (!kLeakReports) return;
  std::vector<std::string> names;
  dl_iterate_phdr(CollectName, &names);
  // RTLD_NOLOAD takes one more reference to a library already loaded and loads nothing new; the
  // handle is never closed on purpose.
  for (const std::string& name : names) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace exitrow::desktop
