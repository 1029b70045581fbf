/*
 * Answers a view of a literal, valid for the whole run.
 */
#include "framework/core/Version.h"

namespace framework {

std::string_view FrameworkVersion() { return "0.2.7"; }

}  // namespace framework
