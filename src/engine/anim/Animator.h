#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Lifetime.h"
#include "engine/anim/AnimatorController.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace engine {

class Node;
namespace ui {
class CanvasGroup;
}

enum class AnimatorUpdateMode {
    Normal,        // the frame's scaled delta
    UnscaledTime,  // real time, so windows still animate while the game is paused
};

// Runs an animation state machine for its node: keeps the current state, its normalised time and
// the parameters, takes transitions, calls the animation events, and writes the pose of the
// current state's curves (local position, Euler angles, scale of descendants, a CanvasGroup's
// alpha) after every step, Play and Rebind, so animations move nodes headless too.
//
// Pose rules: the curves' nodes are found once per bind (a missing one is logged once and
// skipped); a channel the current state does not animate rests at the value it had when it was
// bound; a transition with a "fade" blends the pose of the state left into the new one. Only an
// enabled animator on an active node writes; disabling it puts its channels back at rest. A
// tween and an animator must not move the same property of one node: give the animator a child.
//
// Template fields: "controller" (asset path of the controller, "Anim/TipWindow"), "speed",
// "updateMode" ("Normal" or "UnscaledTime").
//
// The controller is bound at Awake, by SetController, or by the first call that changes the
// animator; until then the getters answer neutral values. Without a controller (none named, or
// the file missing or malformed, which is logged once) the animator does nothing.
class Animator : public Component {
public:
    using EventListener = std::function<void(std::string_view eventName)>;

    // Multiplies every state's own speed; 0 holds the pose (play a state at a time, then hold it).
    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    // Makes "Animator" known to templates.
    static void Register();

    // Binds the controller at `path` (empty: none) and rebinds.
    void SetController(std::string path);
    const std::string& ControllerPath() const { return controllerPath_; }
    bool HasController() const { return controller_ != nullptr; }

    // Jumps to a state at a normalised time (0..1) without a transition. An unknown state is
    // logged and changes nothing.
    void Play(std::string_view state, float normalizedTime = 0);
    // Empty without a controller.
    std::string_view CurrentState() const;
    bool IsInState(std::string_view state) const { return HasController() && CurrentState() == state; }
    // The fraction of the current pass: a one-shot state stops at 1, a looping one wraps to 0.
    float NormalizedTime() const;

    // Unknown parameters and parameters of another type are logged; getters then answer the
    // neutral value.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    // A trigger stays set until a transition that tests it is taken.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // Back to the default state at time 0, every parameter at its default, triggers cleared.
    void Rebind();

    // Listeners hear the controller's animation events by name. Returns the id for removal.
    int AddEventListener(EventListener listener);
    void RemoveEventListener(int id);

    // Moves the animation on by `seconds` (times speed and the state's speed): the events of the
    // span passed, once per pass, then at most one transition. Update calls it every frame.
    void Advance(float seconds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update(float dt) override;

private:
    struct Listener {
        int id = 0;
        EventListener call;  // empty once removed during a dispatch
    };
    // A channel of the controller as found below this animator's node.
    struct Binding {
        WeakRef<Node> target;                 // empty when the path was missing
        ComponentRef<ui::CanvasGroup> group;  // the alpha channel's group
        AnimProperty property = AnimProperty::LocalPosition;
        Vec3 rest;  // the value when bound
    };

    void EnsureBound();
    void Bind();
    // `fade` seconds of blending from the state left; 0 cuts.
    void Enter(int state, float normalizedTime, float fade = 0);
    void StepMachine(float seconds);
    void StepFade(float seconds);
    void ResolveChannels();
    // The current pose (blended while a fade runs) onto the bound nodes.
    void WritePose();
    void WriteRestPose();
    Vec3 ChannelValue(int state, double position, size_t channel) const;
    static void Write(const Binding& binding, Vec3 value);
    std::string Describe() const;
    // The parameter's index when it exists with `type`; -1, logged, otherwise.
    int ParameterIndex(std::string_view name, AnimParameterType type) const;
    AnimValue* Value(std::string_view name, AnimParameterType type);
    const AnimValue* Value(std::string_view name, AnimParameterType type) const;

    void FireEvents(const AnimState& state, double from, double to);
    // Calls the listeners; false when one of them moved the animator to another state or
    // disabled it, so the rest of the step no longer applies.
    bool Dispatch(std::string_view eventName);
    void TryTransitions(const AnimState& state, double from, double to);
    bool Accepts(const AnimTransition& transition, const AnimState& state, double from, double to) const;
    bool Holds(const AnimCondition& condition) const;

    std::string controllerPath_;
    std::string boundPath_;
    bool bound_ = false;
    const AnimatorController* controller_ = nullptr;
    std::vector<AnimValue> values_;
    int state_ = -1;
    double position_ = 0;        // normalised time since the state was entered, passes included
    bool entryPending_ = false;  // events at the entry point are still to fire
    unsigned entries_ = 0;       // state entries so far, to notice a listener's Play
    std::vector<Binding> bindings_;
    bool resolved_ = false;  // bindings_ match the bound controller
    int fadeFrom_ = -1;      // the state being faded out, or -1
    double fadePosition_ = 0;
    float fadeElapsed_ = 0;
    float fadeLength_ = 0;
    std::vector<Listener> listeners_;
    int nextListenerId_ = 1;
    int dispatching_ = 0;
};

}  // namespace engine
