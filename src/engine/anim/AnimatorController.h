#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class AnimParameterType { Bool, Float, Int, Trigger };

// A parameter's value; only the member matching the parameter's type is used.
struct AnimValue {
    bool flag = false;  // Bool and Trigger
    float number = 0;   // Float
    int integer = 0;    // Int
};

struct AnimParameter {
    std::string name;
    AnimParameterType type = AnimParameterType::Bool;
    AnimValue defaultValue;
};

// Equals: bool or int; Greater and Less: float or int; TriggerSet: trigger.
enum class AnimConditionKind { Equals, Greater, Less, TriggerSet };

struct AnimCondition {
    size_t parameter = 0;  // index into the controller's parameters
    AnimConditionKind kind = AnimConditionKind::TriggerSet;
    AnimValue operand;
};

struct AnimTransition {
    static constexpr int kAnyState = -1;

    int from = kAnyState;  // a state index, or kAnyState
    int to = 0;
    std::vector<AnimCondition> conditions;  // all must hold
    // Normalised time of the source state the transition waits for. A looping state offers it
    // again at the same fraction of every later pass.
    std::optional<float> exitTime;
    // Without it an "Any" transition never cuts into its own target state, so a held bool does
    // not restart that state every frame; with it a trigger may restart the state.
    bool canInterrupt = false;
    // Seconds over which the pose blends from the state left to the state entered; 0 cuts.
    float fade = 0;
};

struct AnimEvent {
    float time = 0;  // normalised, 0..1
    std::string name;
};

// What a curve writes on its node. Alpha goes through the node's CanvasGroup and uses one number.
enum class AnimProperty { LocalPosition, LocalEulerAngles, LocalScale, Alpha };

// One node property animated by some state of the controller. Every animator resolves the path
// once per bind, so sampling a frame never searches the tree.
struct AnimChannel {
    std::string path;  // relative to the animator's node, "a/b"; empty: the node itself
    AnimProperty property = AnimProperty::LocalPosition;
};

struct AnimKey {
    float time = 0;  // normalised, 0..1, increasing along the curve
    Vec3 value;      // Alpha uses x
    Ease ease = Ease::Linear;  // shapes the span from this key to the next
};

struct AnimCurve {
    size_t channel = 0;  // index into the controller's channels
    std::vector<AnimKey> keys;  // at least one

    // The value at normalised time t: the first key's value before it, the last one's after it.
    Vec3 Sample(float t) const;
};

struct AnimState {
    std::string name;
    float length = 1;  // seconds at speed 1
    bool loop = false;
    float speed = 1;
    std::vector<AnimEvent> events;            // by time
    std::vector<AnimTransition> transitions;  // leaving this state, in file order
    std::vector<AnimCurve> curves;
    // For each channel of the controller the index of this state's curve for it, or -1: the
    // channel then rests at the pose it had when the animator bound it.
    std::vector<int> curveOfChannel;
};

// The state machine an Animator runs: states, parameters, transitions, events and the pose
// curves of each state. Immutable once parsed and shared by every animator that names it.
//
// A state's pose is a list "curves": [{"path": "Pose", "property": "localEulerAngles",
// "keys": [{"time": 0, "value": [0, 0, 0], "ease": "InOutSine"}, ...]}], path relative to the
// animator's node ("" or absent: the node itself), property "localPosition", "localEulerAngles",
// "localScale" (three numbers) or "alpha" (one number, the node's CanvasGroup), key times
// normalised and increasing, "ease" (default "Linear") shaping the span to the next key. A
// transition's "fade" (seconds) blends the poses. Anything else is refused with where it was.
class AnimatorController {
public:
    // The controller described by `json`; nullptr with the first problem in `error`.
    static std::unique_ptr<AnimatorController> Parse(std::string_view json, std::string& error);

    const std::vector<AnimState>& States() const { return states_; }
    const std::vector<AnimParameter>& Parameters() const { return parameters_; }
    // Transitions from "Any", tried before the current state's own.
    const std::vector<AnimTransition>& AnyStateTransitions() const { return anyState_; }
    // Every (path, property) pair some state's curves animate, in first-use order.
    const std::vector<AnimChannel>& Channels() const { return channels_; }
    int DefaultState() const { return defaultState_; }
    // -1 when missing.
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;

private:
    friend class AnimatorControllerReader;

    std::vector<AnimState> states_;
    std::vector<AnimParameter> parameters_;
    std::vector<AnimTransition> anyState_;
    std::vector<AnimChannel> channels_;
    int defaultState_ = 0;
};

}  // namespace engine
