#pragma once

#include <string_view>

#include "engine/store/SaveHealth.h"
#include "framework/core/SingletonMonoBehavior.h"

namespace engine {
class Node;
}

namespace ui {

// Keeps the player told whether progress reaches the disk. It reads the store's health every
// frame once the game is past its loading screen: when saving stops, it opens SaveNoticeWindow
// (once per change of state, not every frame a commit fails); when saving works again it shows
// the tip "Saving again"; and while nothing is saved the top bar shows its marker
// "Root/NotSaving". A scene singleton on its own node "SaveNoticeMgr".
class SaveNoticeMgr : public framework::SingletonMonoBehavior<SaveNoticeMgr> {
public:
    static constexpr std::string_view kName = "SaveNoticeMgr";
    static constexpr std::string_view kMarkerWindow = "TopDataWindow";
    static constexpr std::string_view kMarkerPath = "Root/NotSaving";
    static constexpr std::string_view kSavingAgainKey = "Saving again";

    // Makes the watcher's node; its first look at the store follows on the next frame.
    void Init() {}
    void Update(float dt) override;

    // The state the player was last told of.
    engine::SaveState Told() const { return told_; }

private:
    void Tell(const engine::SaveHealth& health);
    void ShowMarker(bool shown);

    engine::SaveState told_ = engine::SaveState::Memory;
    bool toldNotSaving_ = false;
    // Windows are loaded once and never destroyed, so the marker stays valid once found.
    engine::Node* marker_ = nullptr;
};

}  // namespace ui
