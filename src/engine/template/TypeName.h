#pragma once

#include <string>

namespace engine {

// A readable C++ type name from typeid(...).name(); the raw name where it cannot be demangled.
std::string Demangle(const char* mangled);

}  // namespace engine
