/*
 * Demangles a type's name through the C++ ABI, keeping the raw name if that fails, and cuts
 * everything up to the last "::" that comes before any template arguments.
 */
#include "engine/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace eng {

std::string TypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so it must be released with std::free, not
  // delete.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string full = status == 0 && demangled ? demangled.get() : type.name();
  // Strip the namespaces of the outer name only: "exitrow::Foo<eng::Bar>" gives "Foo<eng::Bar>".
  const size_t angle = full.find('<');
  const size_t scope = full.rfind("::", angle == std::string::npos ? std::string::npos : angle);
  return scope == std::string::npos ? full : full.substr(scope + 2);
}

}  // namespace eng
