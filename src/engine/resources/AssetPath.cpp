/*
 * Turns a path from content into a relative key joined with '/', or refuses it with a reason.
 * Checks on the whole path run first, then each segment is judged as it is split off.
 */
#include "engine/resources/AssetPath.h"

namespace engine {

namespace {
bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool LooksAbsolute(std::string_view path) {
    if (!path.empty() && IsSeparator(path.front())) return true;
    // "C:..." would be a drive on Windows, and a colon has no business in an asset name.
    return path.find(':') != std::string_view::npos;
}
}  // namespace

std::optional<std::string> NormalizeAssetPath(std::string_view path, std::string& why) {
    if (path.empty()) {
        why = "empty path";
        return std::nullopt;
    }
    // A string_view can hold a NUL, but a C-string file call would stop there and open another
    // name than the one checked.
    if (path.find('\0') != std::string_view::npos) {
        why = "path contains a NUL character";
        return std::nullopt;
    }
    if (LooksAbsolute(path)) {
        why = "absolute paths are not allowed";
        return std::nullopt;
    }
    std::string normalized;
    size_t start = 0;
    // With <=, "ui/" gets a last pass at start == size, whose empty segment is dropped.
    while (start <= path.size()) {
        size_t end = start;
        while (end < path.size() && !IsSeparator(path[end])) ++end;
        const std::string_view segment = path.substr(start, end - start);
        // Only a whole ".." segment is refused: "a..b" passes, "a/../b" does not.
        if (segment == "..") {
            why = "'..' is not allowed in asset paths";
            return std::nullopt;
        }
        if (!segment.empty() && segment != ".") {
            if (!normalized.empty()) normalized += '/';
            normalized += segment;
        }
        start = end + 1;
    }
    if (normalized.empty()) {
        why = "path names no file";
        return std::nullopt;
    }
    return normalized;
}

}  // namespace engine
