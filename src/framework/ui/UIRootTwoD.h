#pragma once

#include <array>
#include <string_view>

#include "engine/Lifetime.h"
#include "engine/scene/Node.h"
#include "framework/core/SingletonMonoBehavior.h"
#include "framework/ui/WindowEnums.h"

namespace framework {

// The root of the two-dimensional user interface: one full-screen canvas per window layer,
// children named "NormalPanel", "ModalPanel", "TipsPanel" and "SystemPanel", drawn in that
// order. Layers the scene did not author are created when the root wakes, so a root made from
// nothing (Instance() in an empty scene) is complete.
class UIRootTwoD : public SingletonMonoBehavior<UIRootTwoD> {
public:
    static constexpr std::string_view kName = "UIRootTwoD";
    static constexpr int MaxRate = 60;
    static constexpr std::array<std::string_view, 4> kPanelNames = {"NormalPanel", "ModalPanel", "TipsPanel",
                                                                    "SystemPanel"};
    // Canvas sorting orders of the layers it creates; spaced so other canvases fit between.
    static constexpr int kSortingStep = 100;

    // The layer's canvas node (recreated if someone destroyed it); nullptr for a value outside
    // the four layers.
    engine::Node* Panel(WindowType type);
    // Frames per second the game asks for: the display's refresh rate, at most MaxRate.
    int TargetFrameRate() const { return targetFrameRate_; }

    static void Register();

protected:
    void AwakeSingleton() override;

private:
    engine::Node* FindOrCreatePanel(size_t layer);

    std::array<engine::WeakRef<engine::Node>, kPanelNames.size()> panels_;
    int targetFrameRate_ = MaxRate;
};

}  // namespace framework
