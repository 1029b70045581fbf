#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/EventTrigger.h"
#include "framework/core/TextFormat.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace framework {

// One control a window or a view binds: the child path below its root and the member that
// receives what is there, the child node itself (engine::Node*) or a component of it.
//
//     Util::BindControls(cell, {
//         {"btnUpgrade", btnUpgrade},          // engine::ui::Button*
//         {"btnUpgrade/btngray", upgradeGray},  // engine::Node*
//     });
class ControlSlot {
public:
    template <class T>
    ControlSlot(std::string_view path, T*& member) : path_(path), member_(&member), bind_(&BindAs<T>) {}

    // Looks the control up below the root (logged when missing) and stores it, or nullptr.
    void BindBelow(const engine::Node& root) const { bind_(root, path_, member_); }

private:
    template <class T>
    static void BindAs(const engine::Node& root, std::string_view path, void* member);

    std::string_view path_;
    void* member_;
    void (*bind_)(const engine::Node& root, std::string_view path, void* member);
};

// One-line helpers for scene objects and texts, as the screens and views use them. A missing
// object is logged and answered with nothing.
class Util {
public:
    Util() = delete;

    // The node's component T, added when it has none.
    template <class T>
    static T* AddMissingComponent(engine::Node* object);
    // The component T of the child at the slash-separated path below the node; nullptr (logged)
    // when the path leads nowhere or the child has no T.
    template <class T>
    static T* GetChildControl(const engine::Node* object, std::string_view path);
    // The child at the slash-separated path below the node; nullptr (logged) when there is none.
    static engine::Node* GetChild(const engine::Node* object, std::string_view path);
    // Fills every slot's member from the children below the root, in the table's order.
    static void BindControls(const engine::Node& root, std::initializer_list<ControlSlot> slots);

    static void SetScale(engine::Node* transform, float s);
    // The node's own active state; a missing node is logged.
    static void SetExpandActive(engine::Node* object, bool active);
    // Shows the sprite of the atlas; with setNative the image takes the sprite's natural size.
    // A sprite that does not exist is logged ("Sprite is null Atlas/sprite") and the image
    // shows none, rather than a picture left over from an earlier use.
    static void SetSprite(engine::ui::Image* image, std::string_view spriteName, std::string_view atlasName,
                          bool setNative = false);
    // Shows the key's localised text, formatted with the arguments, through the text's
    // LangProxy (added when missing), so it follows language changes.
    static void SetText(engine::ui::Text* text, std::string_view key, FormatArgs args = {});
    // A decimal number as the "en-US" culture reads it; false and value 0 when it is none.
    static bool TryDoubleParse(std::string_view text, double& value);

    // An id for RemoveListener; 0 when nothing was added.
    static int AddListener(engine::ui::EventTrigger* trigger, engine::ui::PointerEventType type,
                           engine::ui::EventTrigger::Listener listener);
    static bool RemoveListener(engine::ui::EventTrigger* trigger, engine::ui::PointerEventType type, int id);

private:
    static void ReportMissing(std::string_view what, std::string_view where);
};

template <class T>
T* Util::AddMissingComponent(engine::Node* object) {
    if (!object) {
        ReportMissing("object", "AddMissingComponent");
        return nullptr;
    }
    return object->GetOrAddComponent<T>();
}

template <class T>
T* Util::GetChildControl(const engine::Node* object, std::string_view path) {
    if (!object) {
        ReportMissing("object", "GetChildControl");
        return nullptr;
    }
    const engine::Node* child = GetChild(object, path);
    if (!child) return nullptr;
    T* control = child->GetComponent<T>();
    if (!control) ReportMissing(std::string(path) + " (no such component)", object->FullPath());
    return control;
}

template <class T>
void ControlSlot::BindAs(const engine::Node& root, std::string_view path, void* member) {
    T*& slot = *static_cast<T**>(member);
    if constexpr (std::is_same_v<T, engine::Node>) {
        slot = Util::GetChild(&root, path);
    } else {
        slot = Util::GetChildControl<T>(&root, path);
    }
}

}  // namespace framework
