#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "framework/ui/WindowEnums.h"

namespace framework {

// How a window behaves, authored on the root of its template: its layer, its open and close
// animations, the dimming mask behind it, whether a tap beside it closes it, and its group of
// mutually exclusive windows (0: none).
class WindowInfo : public engine::Component {
public:
    static constexpr float kDefaultAnimTime = 0.3f;

    WindowType windowType = WindowType::Normal;
    OpenAnimType openAnimType = OpenAnimType::None;
    OpenAnimType closeAnimType = OpenAnimType::None;
    float animTime = kDefaultAnimTime;
    bool closeOnEmpty = false;
    bool mask = false;
    // Local positions of the Position animation: where the window rests closed and open.
    engine::Vec3 defaultPos;
    engine::Vec3 openPos;
    int group = 0;

    // Makes "WindowInfo" and its fields known to templates.
    static void Register();
};

}  // namespace framework
