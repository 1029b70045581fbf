#pragma once

#include <array>

#include "framework/bus/MsgArgs.h"
#include "ui/TimeProgressView.h"

namespace engine {
class Node;
}

namespace ui {

// The boost timers on the left of the main window: speed boost, double income and the advert
// fight tornado, each shown while it runs, counting down once a second.
class TimePanelProxy {
public:
    static constexpr float refreshTime = 1.0f;

    explicit TimePanelProxy(engine::Node& root);
    ~TimePanelProxy();
    TimePanelProxy(const TimePanelProxy&) = delete;
    TimePanelProxy& operator=(const TimePanelProxy&) = delete;

    void SetData();
    void ClearData();
    void Update(float dt);

    TimeProgressView& View(FlyRewardType type);
    int VisibleCount() const { return visibleCount; }

private:
    void RefreshTornado();
    void Recount();
    static bool TornadoRuns();

    void OnDoubleIncomeOpen(const framework::MsgArgs& args);
    void OnSpeedBoostOpen(const framework::MsgArgs& args);
    void OnTornadoChange(const framework::MsgArgs& args);

    engine::Node* root_;
    std::array<TimeProgressView, 3> views;
    float timer = 0;
    int visibleCount = 0;
    bool listening = false;
};

}  // namespace ui
