#pragma once

#include <string_view>

namespace framework {

// The framework's version, announced in the start-up log.
std::string_view FrameworkVersion();

}  // namespace framework
