#pragma once

#include <filesystem>

namespace tornado::test {

// The game's own content, as the program ships it.
inline const std::filesystem::path kGameAssets = std::filesystem::path(TORNADO_TEST_ASSET_DIR) / ".." / ".." / "assets";
// Small language and sound tables made for the framework's tests.
inline const std::filesystem::path kLanguageTestAssets =
    std::filesystem::path(TORNADO_TEST_ASSET_DIR) / "refdata" / "fw_lang_assets";

}  // namespace tornado::test
