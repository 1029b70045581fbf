#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "engine/Singleton.h"
#include "engine/template/Template.h"
#include "engine/ui/SpriteAtlas.h"

namespace framework {

// The one way the game reaches its resources: every operation builds the path from a fixed
// folder and the given name, logs when the resource is missing and answers nothing then. A
// missing template or sound is logged the first time it is asked for; later asks answer
// nothing quietly.
// Names come from content, so the engine's loader refuses any path that would leave the asset
// folder.
class LocalAssetMgr : public engine::Singleton<LocalAssetMgr> {
public:
    // Receives the table text, or nothing when the table is missing.
    using TextCallback = std::function<void(const std::optional<std::string>& text)>;

    // The text of "refdata/" + name, handed to the callback before this returns.
    void Load_RefData(std::string_view name, const TextCallback& callback);
    // The window template "ui/Win_" + name.
    const engine::Template* Load_UI(std::string_view name);
    // The scene template "Prefab/" + name.
    const engine::Template* Load_Prefab(std::string_view name);
    // The interface template "Prefab/ui/" + name.
    const engine::Template* Load_UIPrefab(std::string_view name);
    // The audio file "Sound/" + name.
    std::optional<std::filesystem::path> Load_Music(std::string_view name);
    // The sprite `name` of the atlas "Atlas/" + pack. The engine keeps atlases once read, so
    // asking again costs a lookup, not a load.
    const engine::ui::Sprite* Load_UISprite(std::string_view pack, std::string_view name);

private:
    const engine::Template* LoadTemplate(const std::string& path, std::string_view failure);
    // True the first time a path is missed, so that each missing template or clip is logged once.
    bool FirstMiss(const std::string& path);

    std::unordered_set<std::string> reportedMisses_;
};

}  // namespace framework
