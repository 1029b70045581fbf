#include "framework/core/Culture.h"

#include <locale>

namespace framework {

void UseEnUsCulture() {
    // The classic locale formats numbers exactly as "en-US" does without grouping, and unlike a
    // named "en_US" locale it exists on every system. Setting it as the global C++ locale also
    // sets the C library's (it has a name), which printf and strtod read.
    std::locale::global(std::locale::classic());
}

}  // namespace framework
