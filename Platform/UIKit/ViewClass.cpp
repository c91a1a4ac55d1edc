#include "Platform/UIKit/ViewClass.hpp"

#include <cstdlib>

#include <cxxabi.h>

namespace platform::ui {

std::string unqualifiedTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : type.name();
    std::free(demangled);
    // Drop template arguments' namespaces by cutting only before the template list.
    std::size_t limit = name.find('<');
    std::size_t separator = name.rfind("::", limit);
    if (separator != std::string::npos) name = name.substr(separator + 2);
    return name;
}

}  // namespace platform::ui
