/*
 * Derives table names from class names, changing only ASCII letters: "RefTipGift" gives "tipgift",
 * whatever the locale.
 */
#include "framework/data/RefRecord.h"

namespace framework {

std::string TableNameOf(std::string_view className) {
    std::string name(className.starts_with("Ref") ? className.substr(3) : className);
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return name;
}

}  // namespace framework
