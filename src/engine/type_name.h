#pragma once

#include <string>
#include <typeinfo>

namespace eng {

// A type's own name without namespaces ("eng::Button" gives "Button"), for log lines.
std::string TypeName(const std::type_info& type);

template <typename T>
std::string TypeName() {
  return TypeName(typeid(T));
}

}  // namespace eng
