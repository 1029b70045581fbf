/*
 * Runs a state machine over animation curves and writes the sampled values into node transforms
 * and CanvasGroup alpha. Update leads to Advance, where StepFade moves the state being left,
 * StepMachine moves the current one, fires its events and takes at most one transition, and
 * WritePose samples, blends and writes. Positions count passes, so 2.25 is a quarter into a loop's
 * third pass. The controller is bound on demand through EnsureBound, and its channels are
 * resolved, with their rest values, when the first pose is written. Listeners may call back into
 * the animator, so entries_ and Enabled() are compared around each dispatch.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/anim/AnimatorControllerCache.h"
#include "engine/scene/Node.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

namespace {
// A frame that jumps over more loops than this (the app back from the background in unscaled
// mode) calls each event of a looping state this many times, not once per missed pass.
constexpr double kMaxEventPassesPerStep = 8;

std::string_view ParameterTypeName(AnimParameterType type) {
    switch (type) {
        case AnimParameterType::Bool: return "bool";
        case AnimParameterType::Float: return "float";
        case AnimParameterType::Int: return "int";
        case AnimParameterType::Trigger: return "trigger";
    }
    return "?";
}

// A looping state offers its exit time again at the same fraction of every pass; a one-shot
// state offers it from then on (an exit time past the end means the end).
bool ReachedExitTime(double exitTime, bool loop, double from, double to) {
    if (!loop) return to >= std::min(exitTime, 1.0);
    // With exit time 0.25, a step from 0.7 to 1.3 gives floor(1.05) = 1 against floor(0.45) = 0
    // and is offered; 0.3 to 0.9 gives 0 against 0 and is not. The first test matters for exit
    // times past one pass: with 1.5, a step from 0.2 to 0.6 gives -1 against -2 and would count
    // too early.
    return to >= exitTime && std::floor(to - exitTime) > std::floor(from - exitTime);
}

// Where in its curves a state is after `position` passes.
float CurveTime(const AnimState& state, double position) {
    return static_cast<float>(state.loop ? position - std::floor(position) : std::min(position, 1.0));
}
}  // namespace

// The controller field is tied to the path member itself, not to SetController, so a path set this
// way is picked up by the comparison in EnsureBound.
void Animator::Register() {
    ComponentRegistry::Instance()
        .Register<Animator>("Animator")
        .Field("controller", &Animator::controllerPath_)
        .Field("speed", &Animator::speed)
        .Enum("updateMode", &Animator::updateMode,
              {{"Normal", AnimatorUpdateMode::Normal}, {"UnscaledTime", AnimatorUpdateMode::UnscaledTime}});
}

void Animator::Awake() { EnsureBound(); }

// State and position survive a disable, so the pose comes back where it stopped.
void Animator::OnEnable() { WritePose(); }

void Animator::OnDisable() {
    // Without a source, the next enable shows the current state in full instead of resuming a
    // half-done blend.
    fadeFrom_ = -1;
    WriteRestPose();
}

void Animator::Update(float dt) {
    // The unscaled delta is neither clamped nor affected by the time scale, so this mode keeps
    // moving while the game is paused and can take very large steps after a hitch.
    Advance(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::Instance().UnscaledDeltaTime() : dt);
}

void Animator::SetController(std::string path) {
    controllerPath_ = std::move(path);
    Bind();
}

void Animator::EnsureBound() {
    // bound_ is tested as well because an empty path that was never bound would otherwise look the
    // same as one already handled.
    if (!bound_ || boundPath_ != controllerPath_) Bind();
}

void Animator::Bind() {
    // Both must be set before Rebind is called below: it calls EnsureBound, which would otherwise
    // come back here without end.
    bound_ = true;
    boundPath_ = controllerPath_;
    controller_ = boundPath_.empty() ? nullptr : AnimatorControllerCache::Instance().Load(boundPath_);
    // The old controller's channels go back to rest before the new one binds its own.
    WriteRestPose();
    bindings_.clear();
    resolved_ = false;
    Rebind();
}

// Starts over with default parameter values in the default state. state_ goes to -1 first, so
// Enter finds no state to fade from.
void Animator::Rebind() {
    EnsureBound();
    values_.clear();
    state_ = -1;
    position_ = 0;
    if (!controller_) return;
    // values_ runs parallel to the controller's parameters; an index from FindParameter or a
    // condition is used directly in it.
    for (const AnimParameter& parameter : controller_->Parameters()) values_.push_back(parameter.defaultValue);
    Enter(controller_->DefaultState(), 0);
    WritePose();
}

// Makes a state current without writing a pose; callers do that afterwards. A fade needs a
// positive length and a state to leave, so fadeLength_ is above 0 whenever fadeFrom_ is set. The
// state being left continues from its own position. Entering during a fade drops the older source.
void Animator::Enter(int state, float normalizedTime, float fade) {
    fadeFrom_ = fade > 0 && state_ >= 0 ? state_ : -1;
    fadePosition_ = position_;
    fadeElapsed_ = 0;
    fadeLength_ = fade;
    state_ = state;
    // A start of 1.7 becomes 1 and a negative one 0; NaN and infinities also become 0.
    const double t = std::isfinite(normalizedTime) ? std::clamp(static_cast<double>(normalizedTime), 0.0, 1.0) : 0.0;
    position_ = t;
    // Lets the next FireEvents include an event lying exactly at the start position, such as one
    // at time 0.
    entryPending_ = true;
    // Counts entries rather than comparing state indices, so that re-entering the same state is
    // noticed too.
    ++entries_;
}

std::string Animator::Describe() const {
    return "Animator on '" + node().FullPath() + "' (" + boundPath_ + ")";
}

// An unknown state is logged and leaves the current one playing. The new pose shows at once, but
// events at the start position wait for the next Advance.
void Animator::Play(std::string_view state, float normalizedTime) {
    EnsureBound();
    if (!controller_) return;
    const int index = controller_->FindState(state);
    if (index < 0) {
        Log::Error(Describe() + ": no state '" + std::string(state) + "' to play");
        return;
    }
    Enter(index, normalizedTime);
    WritePose();
}

std::string_view Animator::CurrentState() const {
    if (!controller_ || state_ < 0) return {};
    return controller_->States()[static_cast<size_t>(state_)].name;
}

float Animator::NormalizedTime() const {
    if (!controller_ || state_ < 0) return 0;
    const bool loop = controller_->States()[static_cast<size_t>(state_)].loop;
    return static_cast<float>(loop ? position_ - std::floor(position_) : position_);
}

// Returns -1 silently when no controller is bound; an unknown name or a wrong type is logged.
int Animator::ParameterIndex(std::string_view name, AnimParameterType type) const {
    if (!controller_) return -1;
    const int index = controller_->FindParameter(name);
    if (index < 0) {
        Log::Error(Describe() + ": no parameter '" + std::string(name) + "'");
        return -1;
    }
    const AnimParameterType actual = controller_->Parameters()[static_cast<size_t>(index)].type;
    if (actual != type) {
        Log::Error(Describe() + ": parameter '" + std::string(name) + "' is of type " + std::string(ParameterTypeName(actual)) +
                   ", not " + std::string(ParameterTypeName(type)));
        return -1;
    }
    return index;
}

AnimValue* Animator::Value(std::string_view name, AnimParameterType type) {
    EnsureBound();
    const int index = ParameterIndex(name, type);
    return index < 0 ? nullptr : &values_[static_cast<size_t>(index)];
}

// Being const, this cannot bind. Before the first bind there is no controller, so the getters
// return false or 0.
const AnimValue* Animator::Value(std::string_view name, AnimParameterType type) const {
    const int index = ParameterIndex(name, type);
    return index < 0 || static_cast<size_t>(index) >= values_.size() ? nullptr : &values_[static_cast<size_t>(index)];
}

void Animator::SetBool(std::string_view name, bool value) {
    if (AnimValue* v = Value(name, AnimParameterType::Bool)) v->flag = value;
}

bool Animator::GetBool(std::string_view name) const {
    const AnimValue* v = Value(name, AnimParameterType::Bool);
    return v && v->flag;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (AnimValue* v = Value(name, AnimParameterType::Float)) v->number = value;
}

float Animator::GetFloat(std::string_view name) const {
    const AnimValue* v = Value(name, AnimParameterType::Float);
    return v ? v->number : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (AnimValue* v = Value(name, AnimParameterType::Int)) v->integer = value;
}

int Animator::GetInteger(std::string_view name) const {
    const AnimValue* v = Value(name, AnimParameterType::Int);
    return v ? v->integer : 0;
}

// The flag stays up across frames until a transition that tests it is taken or ResetTrigger clears
// it. Setting it twice before then counts once.
void Animator::SetTrigger(std::string_view name) {
    if (AnimValue* v = Value(name, AnimParameterType::Trigger)) v->flag = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (AnimValue* v = Value(name, AnimParameterType::Trigger)) v->flag = false;
}

int Animator::AddEventListener(EventListener listener) {
    const int id = nextListenerId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

void Animator::RemoveEventListener(int id) {
    const auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; });
    if (it == listeners_.end()) return;
    // Erasing during a dispatch would shift the entries still to be called.
    if (dispatching_ > 0) {
        // An entry without a call is skipped by Dispatch and erased when the outermost dispatch
        // ends.
        it->call = nullptr;
    } else {
        listeners_.erase(it);
    }
}

void Animator::Advance(float seconds) {
    EnsureBound();
    if (!controller_ || state_ < 0) return;
    // The fade goes first so that one begun by a transition in StepMachine does not advance in the
    // same frame: its first pose has blend 0 and matches the state being left.
    StepFade(seconds);
    StepMachine(seconds);
    WritePose();
}

void Animator::StepFade(float seconds) {
    if (fadeFrom_ < 0) return;
    const AnimState& from = controller_->States()[static_cast<size_t>(fadeFrom_)];
    const float scaled = seconds * speed;
    // With a negative or non-finite speed the fade holds where it is.
    if (!std::isfinite(scaled) || scaled < 0) return;
    fadeElapsed_ += scaled;
    if (fadeElapsed_ >= fadeLength_) {
        fadeFrom_ = -1;
        return;
    }
    // Fade time follows only the animator's speed, while the position in the old state also
    // depends on that state's own speed and length.
    const double step = static_cast<double>(scaled) * from.speed / from.length;
    fadePosition_ = from.loop ? fadePosition_ + step : std::min(fadePosition_ + step, 1.0);
}

void Animator::StepMachine(float seconds) {
    const AnimState& state = controller_->States()[static_cast<size_t>(state_)];
    // Seconds become passes: 0.1 s at animator speed 1 and state speed 2 over a length of 0.5 is
    // 0.4 of a pass.
    double step = static_cast<double>(seconds) * speed * state.speed / state.length;
    // Time stands still here, but transitions are still tried, so conditions can leave a state
    // whose speed is 0.
    if (!std::isfinite(step) || step < 0) step = 0;
    const double from = position_;
    position_ = state.loop ? from + step : std::min(from + step, 1.0);
    const unsigned entry = entries_;
    const bool enabled = Enabled();
    FireEvents(state, from, position_);
    // A listener that entered a state or switched the component off has made from and position_
    // stale; a transition now would override its choice.
    if (entries_ != entry || Enabled() != enabled) return;
    TryTransitions(state, from, position_);
}

void Animator::FireEvents(const AnimState& state, double from, double to) {
    // Taken and cleared together, so only the first step after an entry includes its start point.
    const bool includeFrom = std::exchange(entryPending_, false);
    const double lastPass = state.loop ? std::floor(to) : 0.0;
    // From 0.5 to 20.2 the last pass is 20 and the first is 13, so the earlier ones are skipped. A
    // one-shot that has ended has from at 1, past its last pass 0, and fires nothing.
    const double firstPass = std::max(std::floor(from), lastPass - (kMaxEventPassesPerStep - 1));
    // Counted rather than stepped with ++pass: past 2^53 passes (a very short looping state) adding
    // one no longer changes a double, and the loop never ended.
    for (double passIndex = 0; passIndex < kMaxEventPassesPerStep; ++passIndex) {
        const double pass = firstPass + passIndex;
        if (!(pass <= lastPass)) return;
        for (const AnimEvent& event : state.events) {
            const double at = pass + event.time;
            if (at > to) return;  // events are sorted by time
            // The range is open at from and closed at to, so an event exactly on a frame boundary
            // fires in one step, not in both.
            if (at < from || (at == from && !includeFrom)) continue;
            if (!Dispatch(event.name)) return;
        }
    }
}

// Calls the listeners in the order they were added. Returns false if one of them entered a state
// or changed the enabled flag, which makes FireEvents drop the remaining events; the other
// listeners still hear this one.
bool Animator::Dispatch(std::string_view eventName) {
    const unsigned entry = entries_;
    const bool enabled = Enabled();
    ++dispatching_;
    const size_t count = listeners_.size();  // listeners added meanwhile hear the next event
    for (size_t i = 0; i < count; ++i) {
        if (!listeners_[i].call) continue;
        // A copy, because the listener may add listeners and so move the vector under the call.
        const EventListener call = listeners_[i].call;
        call(eventName);
    }
    // Dispatches can nest, so entries are erased only when the outermost one ends; until then the
    // indices of the outer loops must stay valid.
    if (--dispatching_ == 0) std::erase_if(listeners_, [](const Listener& l) { return !l.call; });
    return entries_ == entry && Enabled() == enabled;
}

// Any-state transitions come before the state's own, and within a list the first accepted one
// wins. The new state starts at 0; time left over from this step is not carried into it.
void Animator::TryTransitions(const AnimState& state, double from, double to) {
    for (const std::vector<AnimTransition>* list : {&controller_->AnyStateTransitions(), &state.transitions}) {
        for (const AnimTransition& transition : *list) {
            if (!Accepts(transition, state, from, to)) continue;
            for (const AnimCondition& condition : transition.conditions) {
                // Only the triggers of the transition taken are used up; those tested by refused
                // transitions stay set.
                if (condition.kind == AnimConditionKind::TriggerSet) values_[condition.parameter].flag = false;
            }
            Enter(transition.to, 0, transition.fade);
            return;
        }
    }
}

bool Animator::Accepts(const AnimTransition& transition, const AnimState& state, double from, double to) const {
    // Without this, an any-state transition whose condition stays true would restart its own
    // target on each step.
    if (transition.from == AnimTransition::kAnyState && transition.to == state_ && !transition.canInterrupt) return false;
    if (transition.exitTime && !ReachedExitTime(*transition.exitTime, state.loop, from, to)) return false;
    return std::all_of(transition.conditions.begin(), transition.conditions.end(),
                       [this](const AnimCondition& condition) { return Holds(condition); });
}

// The parameter's type picks the member to compare: integer for Int, otherwise the flag for Equals
// and the number for Greater and Less.
bool Animator::Holds(const AnimCondition& condition) const {
    const AnimValue& value = values_[condition.parameter];
    const bool integer = controller_->Parameters()[condition.parameter].type == AnimParameterType::Int;
    switch (condition.kind) {
        case AnimConditionKind::TriggerSet: return value.flag;
        case AnimConditionKind::Equals:
            return integer ? value.integer == condition.operand.integer : value.flag == condition.operand.flag;
        case AnimConditionKind::Greater:
            return integer ? value.integer > condition.operand.integer : value.number > condition.operand.number;
        case AnimConditionKind::Less:
            return integer ? value.integer < condition.operand.integer : value.number < condition.operand.number;
    }
    return false;
}

// Reads the rest values from the nodes, so it has to run before this controller writes its first
// pose. Failed lookups are logged once and not retried until the next Bind.
void Animator::ResolveChannels() {
    resolved_ = true;
    bindings_.clear();
    if (!controller_) return;
    // One slot per channel, failed ones included, because bindings_ and the controller's channels
    // share their indices.
    bindings_.resize(controller_->Channels().size());
    for (size_t i = 0; i < bindings_.size(); ++i) {
        const AnimChannel& channel = controller_->Channels()[i];
        Node* target = channel.path.empty() ? &node() : node().Find(channel.path);
        if (!target) {
            Log::Error(Describe() + ": no node '" + channel.path + "' to animate");
            continue;
        }
        Binding& binding = bindings_[i];
        binding.property = channel.property;
        switch (channel.property) {
            case AnimProperty::LocalPosition: binding.rest = target->LocalPosition(); break;
            case AnimProperty::LocalEulerAngles: binding.rest = target->LocalEulerAngles(); break;
            case AnimProperty::LocalScale: binding.rest = target->LocalScale(); break;
            case AnimProperty::Alpha: {
                auto* group = target->GetComponent<ui::CanvasGroup>();
                if (!group) {
                    Log::Error(Describe() + ": no CanvasGroup on '" + channel.path + "' to fade");
                    continue;
                }
                binding.group = ComponentRef<ui::CanvasGroup>(group);
                binding.rest = {group->alpha, 0, 0};
                break;
            }
        }
        // Set last, so a channel lacking its node or CanvasGroup has no target and Write skips it.
        binding.target = target->Weak();
    }
}

Vec3 Animator::ChannelValue(int state, double position, size_t channel) const {
    const AnimState& s = controller_->States()[static_cast<size_t>(state)];
    const int curve = channel < s.curveOfChannel.size() ? s.curveOfChannel[channel] : -1;
    // A state with no curve for a channel shows the rest value, so what another state moved does
    // not stay displaced.
    if (curve < 0) return bindings_[channel].rest;
    return s.curves[static_cast<size_t>(curve)].Sample(CurveTime(s, position));
}

void Animator::Write(const Binding& binding, Vec3 value) {
    Node* target = binding.target.Get();
    if (!target) return;
    switch (binding.property) {
        case AnimProperty::LocalPosition: target->SetLocalPosition(value); break;
        case AnimProperty::LocalEulerAngles: target->SetLocalEulerAngles(value); break;
        case AnimProperty::LocalScale: target->SetLocalScale(value); break;
        case AnimProperty::Alpha:
            // Alpha travels in x. The group is held by its own reference and checked apart from
            // the node.
            if (ui::CanvasGroup* group = binding.group.Get()) group->alpha = value.x;
            break;
    }
}

// Does nothing while inactive or disabled, so Play or SetController on a disabled animator changes
// the state but leaves the rest pose; OnEnable writes it later.
void Animator::WritePose() {
    if (!controller_ || state_ < 0 || !IsActiveAndEnabled() || controller_->Channels().empty()) return;
    if (!resolved_) ResolveChannels();
    // 0.05 s into a 0.2 s fade gives 0.25: a quarter of the new state over three quarters of the
    // old. Without a fade it is 1 and the old state is not sampled.
    const float blend = fadeFrom_ >= 0 ? std::clamp(fadeElapsed_ / fadeLength_, 0.0f, 1.0f) : 1.0f;
    for (size_t i = 0; i < bindings_.size(); ++i) {
        Vec3 value = ChannelValue(state_, position_, i);
        if (blend < 1) value = Vec3::LerpUnclamped(ChannelValue(fadeFrom_, fadePosition_, i), value, blend);
        Write(bindings_[i], value);
    }
}

// Reads nothing of the controller: at teardown the controller cache may already be gone.
void Animator::WriteRestPose() {
    // Before the channels are resolved the list is empty and nothing is written.
    for (const Binding& binding : bindings_) Write(binding, binding.rest);
}

}  // namespace engine
