#pragma once

#include <array>
#include <cstddef>

#include "engine/Singleton.h"
#include "engine/math/Vec2.h"

namespace engine {

// The few keys the game reacts to. `Back` is the phone's back button (Escape on a desktop).
enum class Key { Escape, Back, Space, Return, Left, Right, Up, Down, Count };

// Pointer and key state of the current frame. The platform layer (or a test) feeds events as they
// arrive; the game reads the state; the frame loop calls EndFrame() last thing in each frame.
// One primary pointer: the mouse's left button and the first touch both drive it. Screen
// positions are pixels from the bottom-left corner, y up.
class Input : public Singleton<Input> {
public:
    // --- Feeding (platform layer, tests) ---
    // A press moves the pointer without counting as movement: a finger landing far from the last
    // touch is not a drag.
    void PointerDown(Vec2 screenPos);
    void PointerMove(Vec2 screenPos);
    void PointerUp(Vec2 screenPos);
    void SetTouchCount(int count);
    void KeyDown(Key key);
    void KeyUp(Key key);
    // Forgets this frame's presses, releases and movement; held state stays.
    void EndFrame();

    // --- Reading (game) ---
    // A press and a release inside one frame are both visible that frame, so a quick tap is never lost.
    bool GetPointerDown() const { return pointerDown_; }
    bool GetPointer() const { return pointerHeld_; }
    bool GetPointerUp() const { return pointerUp_; }
    Vec2 PointerPosition() const { return position_; }
    Vec2 PointerDelta() const { return delta_; }
    int TouchCount() const { return touchCount_; }

    bool GetKeyDown(Key key) const { return Has(keysDown_, key); }
    bool GetKey(Key key) const { return Has(keysHeld_, key); }
    bool GetKeyUp(Key key) const { return Has(keysUp_, key); }

    // Mouse-style reading of the same pointer: button 0 is the primary pointer, other buttons are never pressed.
    bool GetMouseButtonDown(int button) const { return button == 0 && GetPointerDown(); }
    bool GetMouseButton(int button) const { return button == 0 && GetPointer(); }
    bool GetMouseButtonUp(int button) const { return button == 0 && GetPointerUp(); }
    Vec2 MousePosition() const { return position_; }

private:
    static constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);
    using KeySet = std::array<bool, kKeyCount>;

    static bool IsValid(Key key) { return static_cast<size_t>(key) < kKeyCount; }
    static bool Has(const KeySet& set, Key key) { return IsValid(key) && set[static_cast<size_t>(key)]; }

    Vec2 position_;
    Vec2 delta_;
    bool pointerHeld_ = false;
    bool pointerDown_ = false;
    bool pointerUp_ = false;
    int touchCount_ = 0;
    KeySet keysHeld_{};
    KeySet keysDown_{};
    KeySet keysUp_{};
};

}  // namespace engine
