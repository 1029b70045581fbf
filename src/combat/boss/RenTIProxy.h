#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "combat/boss/RenTiView.h"
#include "engine/Routine.h"
#include "engine/scene/Component.h"

namespace combat {

// The animated body parts of a boss ("Fragments") or an obstacle item: every first-level child
// except "Hp" and "Canvas". Shows a boss's parts dropping in three waves, top parts first, and
// sends them into a frenzy or into the tornado as the fight goes on.
class RenTIProxy : public engine::Component {
public:
    static constexpr int SHOW_PART_COUNT = 9;
    static constexpr float WAVE_SHAKE = 0.2f;

    static void RegisterType();

    void Awake() override;
    void OnEnable() override;

    // The entrance: `downAction` when the parts start to drop, `action` when it is over.
    void Show(std::function<void()> action, std::function<void()> downAction);
    // Frenzy for every part up to index `count`.
    void RefreshProgress(int count);
    // Draw-in for every part up to the part count × progress.
    void RefreshProgress(float progress);
    void PrepareShadowsForShow();
    void HideShadows();

    std::vector<std::unique_ptr<RenTiView>> renTiViews;

private:
    engine::Routine ShowRoutine(std::function<void()> action, std::function<void()> downAction);
    // Drops parts last to first, from index `last` (or the last part) down to `first`.
    void DownParts(int first, int last);
    engine::RoutineHandle showRoutine_;
};

}  // namespace combat
