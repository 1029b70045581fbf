#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
};

struct AnimEvent {
    float time = 0;  // normalised, 0..1
    std::string name;
};

struct AnimState {
    std::string name;
    float length = 1;  // seconds at speed 1
    bool loop = false;
    float speed = 1;
    std::vector<AnimEvent> events;            // by time
    std::vector<AnimTransition> transitions;  // leaving this state, in file order
};

// The state machine an Animator runs: states, parameters, transitions, events. Immutable once
// parsed and shared by every animator that names it.
class AnimatorController {
public:
    // The controller described by `json`; nullptr with the first problem in `error`.
    static std::unique_ptr<AnimatorController> Parse(std::string_view json, std::string& error);

    const std::vector<AnimState>& States() const { return states_; }
    const std::vector<AnimParameter>& Parameters() const { return parameters_; }
    // Transitions from "Any", tried before the current state's own.
    const std::vector<AnimTransition>& AnyStateTransitions() const { return anyState_; }
    int DefaultState() const { return defaultState_; }
    // -1 when missing.
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;

private:
    friend class AnimatorControllerReader;

    std::vector<AnimState> states_;
    std::vector<AnimParameter> parameters_;
    std::vector<AnimTransition> anyState_;
    int defaultState_ = 0;
};

}  // namespace engine
