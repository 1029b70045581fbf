/*
 * Helpers that screens use to find, bind and change scene nodes and UI components. Those that take
 * a pointer test it first and, on null, log through ReportMissing and return an empty result, so
 * callers can pass on a failed lookup unchecked. SetSprite and SetText get their data through
 * LocalAssetMgr and LangProxy, and nothing is remembered here between calls.
 */
#include "framework/tools/Util.h"

#include <utility>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/data/LocalAssetMgr.h"
#include "framework/managers/LangProxy.h"
#include "framework/save/SaveText.h"

namespace framework {

void Util::ReportMissing(std::string_view what, std::string_view where) {
    engine::Log::Warning("Util: no " + std::string(what) + " at " + std::string(where));
}

engine::Node* Util::GetChild(const engine::Node* object, std::string_view path) {
    if (!object) {
        ReportMissing("object", "GetChild");
        return nullptr;
    }
    engine::Node* child = object->Find(path);
    // Logs the path of the node the search began at beside the child path, which tells apart
    // windows that share child names.
    if (!child) ReportMissing(std::string(path) + " (no such child)", object->FullPath());
    return child;
}

void Util::BindControls(const engine::Node& root, std::initializer_list<ControlSlot> slots) {
    // A slot whose child is missing has its member set to nullptr and the loop goes on, so one gap
    // does not leave later controls unbound.
    for (const ControlSlot& slot : slots) slot.BindBelow(root);
}

void Util::SetScale(engine::Node* transform, float s) {
    if (!transform) {
        ReportMissing("object", "SetScale");
        return;
    }
    transform->SetLocalScale(s);
}

void Util::SetExpandActive(engine::Node* object, bool active) {
    if (!object) {
        ReportMissing("object", "SetExpandActive");
        return;
    }
    object->SetActive(active);
}

void Util::SetSprite(engine::ui::Image* image, std::string_view spriteName, std::string_view atlasName, bool setNative) {
    if (!image) {
        ReportMissing("image", "SetSprite");
        return;
    }
    const engine::ui::Sprite* sprite = LocalAssetMgr::Instance().Load_UISprite(atlasName, spriteName);
    if (!sprite) {
        engine::Log::Error("Sprite is null " + std::string(atlasName) + "/" + std::string(spriteName));
        image->SetSprite({}, {});
        return;
    }
    image->SetSprite(std::string(atlasName), std::string(spriteName));
    if (setNative) image->node().GetOrAddComponent<engine::ui::RectTransform>()->SetSize(sprite->NaturalSize());
}

void Util::SetText(engine::ui::Text* text, std::string_view key, FormatArgs args) {
    if (!text) {
        ReportMissing("text", "SetText of \"" + std::string(key) + "\"");
        return;
    }
    text->node().GetOrAddComponent<LangProxy>()->SetData(key, std::move(args));
}

bool Util::TryDoubleParse(std::string_view text, double& value) {
    const std::optional<double> parsed = ParseGeneralDouble(text);
    // Written on failure too, so the caller's earlier value is lost. Text that does not parse
    // gives 0 and false, while "0" gives 0 and true; only the return value tells them apart.
    value = parsed.value_or(0.0);
    return parsed.has_value();
}

int Util::AddListener(engine::ui::EventTrigger* trigger, engine::ui::PointerEventType type,
                      engine::ui::EventTrigger::Listener listener) {
    if (!trigger) {
        ReportMissing("event trigger", "AddListener");
        return 0;
    }
    return trigger->AddListener(type, std::move(listener));
}

bool Util::RemoveListener(engine::ui::EventTrigger* trigger, engine::ui::PointerEventType type, int id) {
    if (!trigger) {
        ReportMissing("event trigger", "RemoveListener");
        return false;
    }
    return trigger->RemoveListener(type, id);
}

}  // namespace framework
