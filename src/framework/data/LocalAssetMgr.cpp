#include "framework/data/LocalAssetMgr.h"

#include "engine/Log.h"
#include "engine/resources/Resources.h"

namespace framework {

bool LocalAssetMgr::FirstMiss(const std::string& path) { return reportedMisses_.insert(path).second; }

// The engine remembers a template that failed, so asking again is cheap; the pool asks for
// every object it makes, and one report per path keeps a missing one from filling the log.
const engine::Template* LocalAssetMgr::LoadTemplate(const std::string& path, std::string_view failure) {
    const engine::Template* loaded = engine::Resources::Instance().LoadTemplate(path);
    if (!loaded && FirstMiss(path)) engine::Log::Error(std::string(failure) + path);
    return loaded;
}

void LocalAssetMgr::Load_RefData(std::string_view name, const TextCallback& callback) {
    const std::string path = "refdata/" + std::string(name);
    std::optional<std::string> text = engine::Resources::Instance().LoadText(path);
    if (!text) engine::Log::Error("Failed Load_RefData from " + path);
    if (callback) callback(text);
}

const engine::Template* LocalAssetMgr::Load_UI(std::string_view name) {
    return LoadTemplate("ui/Win_" + std::string(name), "Failed UIPrb_Local from ");
}

const engine::Template* LocalAssetMgr::Load_Prefab(std::string_view name) {
    return LoadTemplate("Prefab/" + std::string(name), "Failed Load_UIPrefab from ");
}

const engine::Template* LocalAssetMgr::Load_UIPrefab(std::string_view name) {
    return LoadTemplate("Prefab/ui/" + std::string(name), "Failed Load_UIPrefab from ");
}

std::optional<std::filesystem::path> LocalAssetMgr::Load_Music(std::string_view name) {
    const std::string path = "Sound/" + std::string(name);
    std::optional<std::filesystem::path> clip = engine::Resources::Instance().Locate(path);
    // Sounds play on every tap and every coin: a missing clip is reported the first time only.
    if (!clip && FirstMiss(path)) engine::Log::Error("Failed Load_Music from " + path);
    return clip;
}

const engine::ui::Sprite* LocalAssetMgr::Load_UISprite(std::string_view pack, std::string_view name) {
    const engine::ui::SpriteAtlas* atlas = engine::ui::SpriteAtlas::Load(pack);
    if (!atlas) {
        engine::Log::Error("Load_UISprite: spriteAtlas = " + std::string(pack) + ", failed!");
        return nullptr;
    }
    const engine::ui::Sprite* sprite = atlas->Find(name);
    if (!sprite) engine::Log::Error("Load_UISprite: sprite = " + std::string(name) + ", failed!");
    return sprite;
}

}  // namespace framework
