#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Asset paths come from content, so they are checked before touching the disk: relative, with
// '/' (or '\') separators, and no ".." segment, so nothing can reach outside the asset folder.
// Returns the path with empty and "." segments dropped ("./ui//Win" -> "ui/Win"), or nothing
// with the reason in `why`.
std::optional<std::string> NormalizeAssetPath(std::string_view path, std::string& why);

}  // namespace engine
