/*
 * Turns the JSON text of an animation state machine into an AnimatorController, and looks up names
 * and samples curves on the result. Parse hands the parsed document to a reader that fills the
 * controller in dependency order: parameters, states with their events and curves, the default
 * state, then transitions. On the way, names are resolved to indices into the controller's
 * vectors, which is why that order matters. The first failed check records a message with its
 * position in the document, and the false result travels back up to Parse, which drops the
 * half-filled controller. Sample performs no checks of its own and relies on what the reader
 * enforced about keys.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/template/FieldJson.h"

namespace engine {

namespace {
using nlohmann::json;

// Reserved in both directions: ReadState refuses a state with this name, so a "from" holding it
// can be read by ReadTransition without ambiguity.
constexpr std::string_view kAny = "Any";

// Maps the key that carries a condition's operand to the kind of test. ReadCondition walks this
// table, while its list of allowed keys and KindFits name the tests separately, so a new test has
// to be added in all three.
constexpr std::pair<std::string_view, AnimConditionKind> kTests[] = {
    {"equals", AnimConditionKind::Equals}, {"greater", AnimConditionKind::Greater}, {"less", AnimConditionKind::Less}};

// The first key of `object` not in `allowed`, if any. Unknown keys are refused because a
// misspelt "exitTime" would otherwise leave a state that never ends.
std::optional<std::string> UnknownKey(const json& object, std::initializer_list<std::string_view> allowed) {
    // nlohmann::json keeps object keys sorted by default, so with several unknown keys the
    // alphabetically first one is reported, not the first in the text. The argument must be an
    // object, since it.key() throws for other kinds of value; callers test is_object() beforehand.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) return it.key();
    }
    return std::nullopt;
}

// Reads object[key] into out when present; false when it is present with another shape.
template <class V>
bool ReadOptional(const json& object, std::string_view key, V& out) {
    // An absent key counts as success and leaves `out` untouched, so the default from the struct
    // stands: a state without "length" keeps 1 second, one without "loop" keeps false.
    const auto it = object.find(key);
    return it == object.end() || field_json::Read(*it, out);
}

// Folds missing, not a string and empty into one nullptr, so callers need a single check. The
// result points into the JSON document instead of copying, so it is valid only while that document
// lives and is unchanged.
const std::string* NonEmptyString(const json& object, std::string_view key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) return nullptr;
    return &it->get_ref<const std::string&>();
}

std::optional<AnimParameterType> ParameterType(std::string_view name) {
    if (name == "bool") return AnimParameterType::Bool;
    if (name == "float") return AnimParameterType::Float;
    if (name == "int") return AnimParameterType::Int;
    if (name == "trigger") return AnimParameterType::Trigger;
    return std::nullopt;
}

// Fills only the member of AnimValue that belongs to the type; the other two keep their defaults.
// A trigger has no readable value, so giving one a "default" makes ReadParameter fail.
bool ReadValue(const json& value, AnimParameterType type, AnimValue& out) {
    switch (type) {
        case AnimParameterType::Bool: return field_json::Read(value, out.flag);
        case AnimParameterType::Float: return field_json::Read(value, out.number);
        case AnimParameterType::Int: return field_json::Read(value, out.integer);
        case AnimParameterType::Trigger: return false;
    }
    return false;
}

// Decides which tests make sense for a parameter type. Floats are left out of Equals, and
// TriggerSet, the kind a condition has when it names no test, fits triggers alone. A bool listed
// without "equals" is therefore refused instead of being taken as true.
bool KindFits(AnimConditionKind kind, AnimParameterType type) {
    switch (kind) {
        case AnimConditionKind::Equals: return type == AnimParameterType::Bool || type == AnimParameterType::Int;
        case AnimConditionKind::Greater:
        case AnimConditionKind::Less: return type == AnimParameterType::Float || type == AnimParameterType::Int;
        case AnimConditionKind::TriggerSet: return type == AnimParameterType::Trigger;
    }
    return false;
}

// The spellings accepted for a curve's "property". A new entry also needs a look at Arity, which
// treats everything but Alpha as three numbers, and at the error text in ReadCurve, which repeats
// this list.
constexpr std::pair<std::string_view, AnimProperty> kProperties[] = {
    {"localPosition", AnimProperty::LocalPosition},
    {"localEulerAngles", AnimProperty::LocalEulerAngles},
    {"localScale", AnimProperty::LocalScale},
    {"alpha", AnimProperty::Alpha},
};

// The spellings accepted for a key's "ease". They are matched exactly, including case, and a name
// without a row here makes ReadKey refuse the document instead of falling back to Linear.
constexpr std::pair<std::string_view, Ease> kEases[] = {
    {"Linear", Ease::Linear},       {"InSine", Ease::InSine},       {"OutSine", Ease::OutSine},
    {"InOutSine", Ease::InOutSine}, {"InQuad", Ease::InQuad},       {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad}, {"InCubic", Ease::InCubic},     {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic}, {"OutBack", Ease::OutBack},
};

// Shared lookup for the property and ease tables; the table's size is deduced from the array. A
// value that is not a string gives the same nullopt as an unknown name, which also keeps get_ref
// from being called on the wrong type.
template <class T, size_t N>
std::optional<T> Named(const std::pair<std::string_view, T> (&table)[N], const json& value) {
    if (!value.is_string()) return std::nullopt;
    for (const auto& [name, item] : table) {
        if (name == value.get_ref<const std::string&>()) return item;
    }
    return std::nullopt;
}

// How many numbers a key's value must list. ReadKey uses it both for the check and for the wording
// of the error, so the two cannot disagree.
size_t Arity(AnimProperty property) { return property == AnimProperty::Alpha ? 1 : 3; }

// Exactly `arity` finite numbers, so a two-number position never silently gets z = 0.
bool ReadKeyValue(const json& value, size_t arity, Vec3& out) {
    if (!value.is_array() || value.size() != arity) return false;
    // Starts at zero so that components beyond the arity are defined: an alpha value of [0.4]
    // becomes the vector (0.4, 0, 0).
    float v[3] = {};
    for (size_t i = 0; i < arity; ++i) {
        if (!value[i].is_number()) return false;
        v[i] = value[i].get<float>();
        // Checked after the conversion to float, because a number such as 1e39 is valid JSON and
        // fits a double but is beyond a float's range.
        if (!std::isfinite(v[i])) return false;
    }
    out = {v[0], v[1], v[2]};
    return true;
}

// Builds the position part of an error. Nested calls are joined with dots by the callers, which
// gives places such as "states[2].curves[0].keys[1]", counted from zero.
std::string Indexed(std::string_view list, size_t index) {
    return std::string(list) + "[" + std::to_string(index) + "]";
}

// The array at object[key] (an absent key reads as empty), or nullptr when it is something else.
const json* OptionalArray(const json& object, std::string_view key) {
    // Static, so the returned pointer stays valid after the call. Callers then loop zero times for
    // an absent list and need no separate case for it; nullptr is left to mean the wrong shape.
    static const json kEmpty = json::array();
    const auto it = object.find(key);
    if (it == object.end()) return &kEmpty;
    return it->is_array() ? &*it : nullptr;
}
}  // namespace

// Fills a controller from its JSON document, stopping at the first problem.
class AnimatorControllerReader {
public:
    // Keeps a reference, so the controller must outlive the reader. After a failed Read the
    // controller may be partly filled and should be discarded.
    explicit AnimatorControllerReader(AnimatorController& out) : out_(out) {}

    bool Read(const json& document) {
        if (!document.is_object()) return Fail("controller", "expected an object, got " + field_json::TypeName(document));
        if (const auto key = UnknownKey(document, {"defaultState", "parameters", "states", "transitions"})) {
            return Fail("controller", "unknown key '" + *key + "'");
        }
        // The order is required. Transitions and the default state look up states by name, and
        // conditions look up parameters, so those must be complete first. Since all states are
        // read before any transition, a transition may lead to a state listed later than its
        // source. The && chain stops at the first section that fails, which keeps its message in
        // error_.
        return ReadParameters(document) && ReadStates(document) && ReadDefaultState(document) &&
               ReadTransitions(document);
    }
    const std::string& Error() const { return error_; }

private:
    // Always returns false, so a check can record its message and leave in one statement. Each
    // call overwrites error_, so a caller that sees false must return at once and not go on to
    // another check.
    bool Fail(const std::string& where, const std::string& what) {
        error_ = where + ": " + what;
        return false;
    }

    bool ReadParameters(const json& document) {
        const json* list = OptionalArray(document, "parameters");
        if (!list) return Fail("parameters", "expected a list");
        for (size_t i = 0; i < list->size(); ++i) {
            if (!ReadParameter((*list)[i], Indexed("parameters", i))) return false;
        }
        return true;
    }

    bool ReadParameter(const json& entry, const std::string& where) {
        if (!entry.is_object()) return Fail(where, "expected an object");
        if (const auto key = UnknownKey(entry, {"name", "type", "default"})) {
            return Fail(where, "unknown key '" + *key + "'");
        }
        const std::string* name = NonEmptyString(entry, "name");
        if (!name) return Fail(where, "needs a name");
        // Only the parameters read so far are searched, so a duplicate is reported at its second
        // appearance. Names must be unique because FindParameter returns the first match and a
        // later one could never be reached.
        if (out_.FindParameter(*name) >= 0) return Fail(where, "parameter '" + *name + "' declared twice");
        const auto typeIt = entry.find("type");
        const auto type = typeIt != entry.end() && typeIt->is_string()
                              ? ParameterType(typeIt->get_ref<const std::string&>())
                              : std::nullopt;
        if (!type) return Fail(where, "'type' must be one of \"bool\", \"float\", \"int\", \"trigger\"");
        // The empty braces give false, 0 and 0, which remain the default value when the entry has
        // no "default".
        AnimParameter parameter{*name, *type, {}};
        if (const auto it = entry.find("default"); it != entry.end() && !ReadValue(*it, *type, parameter.defaultValue)) {
            return Fail(where, "'default' does not fit the parameter's type");
        }
        out_.parameters_.push_back(std::move(parameter));
        return true;
    }

    bool ReadStates(const json& document) {
        const auto it = document.find("states");
        // At least one state is required so that index 0, the default state when none is named,
        // refers to a real state.
        if (it == document.end() || !it->is_array() || it->empty()) return Fail("states", "expected a non-empty list");
        for (size_t i = 0; i < it->size(); ++i) {
            if (!ReadState((*it)[i], Indexed("states", i))) return false;
        }
        IndexCurves();
        return true;
    }

    bool ReadState(const json& entry, const std::string& where) {
        if (!entry.is_object()) return Fail(where, "expected an object");
        if (const auto key = UnknownKey(entry, {"name", "length", "loop", "speed", "events", "curves"})) {
            return Fail(where, "unknown key '" + *key + "'");
        }
        const std::string* name = NonEmptyString(entry, "name");
        if (!name) return Fail(where, "needs a name");
        if (*name == kAny) return Fail(where, "\"Any\" is reserved for transitions from every state");
        if (out_.FindState(*name) >= 0) return Fail(where, "state '" + *name + "' declared twice");
        AnimState state;
        state.name = *name;
        // Written as !(length > 0) instead of length <= 0 so that a NaN, for which every
        // comparison is false, would be refused too.
        if (!ReadOptional(entry, "length", state.length) || !(state.length > 0)) {
            return Fail(where, "'length' must be a positive number of seconds");
        }
        if (!ReadOptional(entry, "speed", state.speed) || state.speed < 0) {
            return Fail(where, "'speed' must be a number of at least 0");
        }
        if (!ReadOptional(entry, "loop", state.loop)) return Fail(where, "'loop' must be true or false");
        // These two have already recorded a more precise position through Fail, so the false is
        // passed on without a new message that would overwrite it.
        if (!ReadEvents(entry, where, state.events) || !ReadCurves(entry, where, state.curves)) return false;
        out_.states_.push_back(std::move(state));
        return true;
    }

    // Called once every state is read, when the channel list is complete.
    void IndexCurves() {
        for (AnimState& state : out_.states_) {
            // Every state gets one slot per channel of the whole controller, including channels
            // first used by later states. With three channels, a state whose curves use channels 2
            // and 0, in that order, ends up with [1, -1, 0]: channel 0 is its curve 1, channel 1
            // is not animated, channel 2 is its curve 0.
            state.curveOfChannel.assign(out_.channels_.size(), -1);
            for (size_t i = 0; i < state.curves.size(); ++i) state.curveOfChannel[state.curves[i].channel] = static_cast<int>(i);
        }
    }

    // Finds the index of a (path, property) pair or appends it, so states that animate the same
    // property of the same node share one channel. Channels are only ever appended, so indices
    // already stored in curves stay correct. Paths are compared as plain text.
    size_t Channel(const std::string& path, AnimProperty property) {
        for (size_t i = 0; i < out_.channels_.size(); ++i) {
            if (out_.channels_[i].path == path && out_.channels_[i].property == property) return i;
        }
        out_.channels_.push_back({path, property});
        return out_.channels_.size() - 1;
    }

    bool ReadCurves(const json& entry, const std::string& where, std::vector<AnimCurve>& curves) {
        const json* list = OptionalArray(entry, "curves");
        if (!list) return Fail(where, "'curves' must be a list");
        for (size_t i = 0; i < list->size(); ++i) {
            AnimCurve curve;
            if (!ReadCurve((*list)[i], where + "." + Indexed("curves", i), curve)) return false;
            // Comparing channel indices is enough, since Channel gives equal pairs the same index.
            // IndexCurves has one slot per channel and state, so a second curve for the same
            // channel would silently replace the first.
            const bool twice = std::any_of(curves.begin(), curves.end(), [&](const AnimCurve& c) { return c.channel == curve.channel; });
            if (twice) return Fail(where + "." + Indexed("curves", i), "the same path and property are animated twice");
            curves.push_back(std::move(curve));
        }
        return true;
    }

    bool ReadCurve(const json& item, const std::string& where, AnimCurve& out) {
        if (!item.is_object()) return Fail(where, "expected an object");
        if (const auto key = UnknownKey(item, {"path", "property", "keys"})) return Fail(where, "unknown key '" + *key + "'");
        std::string path;
        if (!ReadOptional(item, "path", path)) return Fail(where, "'path' must be a text");
        const auto property = item.contains("property") ? Named(kProperties, item["property"]) : std::nullopt;
        if (!property) {
            return Fail(where, "'property' must be one of \"localPosition\", \"localEulerAngles\", \"localScale\", \"alpha\"");
        }
        const auto keys = item.find("keys");
        if (keys == item.end() || !keys->is_array() || keys->empty()) return Fail(where, "'keys' must be a non-empty list");
        for (size_t i = 0; i < keys->size(); ++i) {
            AnimKey key;
            if (!ReadKey((*keys)[i], where + "." + Indexed("keys", i), *property, key)) return false;
            // Strictly increasing times are needed by Sample, which divides by the difference
            // between neighbouring key times. Equal times would make that zero, so a sudden jump
            // must be written as two keys a little apart. Keys out of order are refused, not
            // sorted.
            if (!out.keys.empty() && !(key.time > out.keys.back().time)) {
                return Fail(where + "." + Indexed("keys", i), "key times must increase");
            }
            out.keys.push_back(key);
        }
        // Registered last, once the keys are known to be good; the index is what ties this curve
        // to the controller's channel list.
        out.channel = Channel(path, *property);
        return true;
    }

    bool ReadKey(const json& item, const std::string& where, AnimProperty property, AnimKey& out) {
        if (!item.is_object()) return Fail(where, "expected {\"time\": t, \"value\": [...]}");
        if (const auto key = UnknownKey(item, {"time", "value", "ease"})) return Fail(where, "unknown key '" + *key + "'");
        const auto time = item.find("time");
        // Both ends are allowed, so keys can sit exactly at the start and the end of a pass. The
        // negated form also refuses NaN.
        if (time == item.end() || !field_json::Read(*time, out.time) || !(out.time >= 0 && out.time <= 1)) {
            return Fail(where, "'time' must be a normalised time in 0..1");
        }
        const auto value = item.find("value");
        if (value == item.end() || !ReadKeyValue(*value, Arity(property), out.value)) {
            return Fail(where, "'value' must be a list of " + std::to_string(Arity(property)) + " finite numbers");
        }
        if (const auto ease = item.find("ease"); ease != item.end()) {
            const auto named = Named(kEases, *ease);
            if (!named) return Fail(where, "unknown 'ease'");
            out.ease = *named;
        }
        return true;
    }

    bool ReadEvents(const json& entry, const std::string& where, std::vector<AnimEvent>& events) {
        const json* list = OptionalArray(entry, "events");
        if (!list) return Fail(where, "'events' must be a list");
        for (size_t i = 0; i < list->size(); ++i) {
            const json& item = (*list)[i];
            const std::string at = where + "." + Indexed("events", i);
            AnimEvent event;
            const std::string* name = item.is_object() ? NonEmptyString(item, "name") : nullptr;
            // The order of the tests matters: `name` is non-null only when the item is an object,
            // so UnknownKey is never reached with another kind of value.
            if (!name || UnknownKey(item, {"name", "time"})) return Fail(at, "expected {\"time\": t, \"name\": text}");
            const auto time = item.find("time");
            if (time == item.end() || !field_json::Read(*time, event.time) || event.time < 0 || event.time > 1) {
                return Fail(at, "'time' must be a normalised time in 0..1");
            }
            event.name = *name;
            events.push_back(std::move(event));
        }
        // Events may be listed in any order, unlike curve keys. The sort is stable, so events with
        // the same time keep their order from the document: 0.5 "b", 0.2 "a", 0.5 "c" becomes a,
        // b, c.
        std::stable_sort(events.begin(), events.end(), [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
        return true;
    }

    bool ReadDefaultState(const json& document) {
        const auto it = document.find("defaultState");
        // Without the key, defaultState_ keeps its initial 0, the first state listed. A key that
        // is present but wrong is an error, not a reason to fall back to that state.
        if (it == document.end()) return true;
        out_.defaultState_ = it->is_string() ? out_.FindState(it->get_ref<const std::string&>()) : -1;
        return out_.defaultState_ >= 0 || Fail("defaultState", "expected the name of a state");
    }

    bool ReadTransitions(const json& document) {
        const json* list = OptionalArray(document, "transitions");
        if (!list) return Fail("transitions", "expected a list");
        for (size_t i = 0; i < list->size(); ++i) {
            if (!ReadTransition((*list)[i], Indexed("transitions", i))) return false;
        }
        return true;
    }

    bool ReadTransition(const json& entry, const std::string& where) {
        if (!entry.is_object()) return Fail(where, "expected an object");
        if (const auto key = UnknownKey(entry, {"from", "to", "conditions", "exitTime", "canInterrupt", "fade"})) {
            return Fail(where, "unknown key '" + *key + "'");
        }
        AnimTransition transition;
        const std::string* from = NonEmptyString(entry, "from");
        const std::string* to = NonEmptyString(entry, "to");
        if (!from) return Fail(where, "'from' must name a state or \"Any\"");
        // kAnyState and FindState's "not found" are both -1, so the index alone cannot tell them
        // apart. The next check therefore compares the name as well; without that, a misspelt
        // source state would become a transition from every state.
        transition.from = *from == kAny ? AnimTransition::kAnyState : out_.FindState(*from);
        if (*from != kAny && transition.from < 0) return Fail(where, "'from' names no state: '" + *from + "'");
        transition.to = to ? out_.FindState(*to) : -1;
        if (transition.to < 0) return Fail(where, "'to' must name a state");
        if (const auto it = entry.find("exitTime"); it != entry.end()) {
            float exitTime = 0;
            // Unlike key and event times, an exit time has no upper limit of 1 here.
            if (!field_json::Read(*it, exitTime) || exitTime < 0) return Fail(where, "'exitTime' must be a number of at least 0");
            transition.exitTime = exitTime;
        }
        if (!ReadOptional(entry, "fade", transition.fade) || !(transition.fade >= 0) || !std::isfinite(transition.fade)) {
            return Fail(where, "'fade' must be a number of seconds of at least 0");
        }
        if (!ReadOptional(entry, "canInterrupt", transition.canInterrupt)) {
            return Fail(where, "'canInterrupt' must be true or false");
        }
        if (!ReadConditions(entry, where, transition.conditions)) return false;
        // A transition needs something to wait for. An exitTime of 0 still counts, because the
        // optional is tested for presence and not for its value.
        if (transition.conditions.empty() && !transition.exitTime) {
            return Fail(where, "needs conditions or an exit time, or it would fire every frame");
        }
        // Transitions from "Any" go to a list of their own, the others to their source state.
        // Appending keeps document order within each list. The cast is valid because a negative
        // index other than kAnyState was refused above.
        auto& into = transition.from == AnimTransition::kAnyState ? out_.anyState_
                                                                  : out_.states_[static_cast<size_t>(transition.from)].transitions;
        into.push_back(std::move(transition));
        return true;
    }

    bool ReadConditions(const json& entry, const std::string& where, std::vector<AnimCondition>& conditions) {
        const json* list = OptionalArray(entry, "conditions");
        if (!list) return Fail(where, "'conditions' must be a list");
        for (size_t i = 0; i < list->size(); ++i) {
            AnimCondition condition;
            if (!ReadCondition((*list)[i], where + "." + Indexed("conditions", i), condition)) return false;
            conditions.push_back(condition);
        }
        return true;
    }

    bool ReadCondition(const json& item, const std::string& where, AnimCondition& out) {
        if (!item.is_object()) return Fail(where, "expected an object");
        if (const auto key = UnknownKey(item, {"parameter", "equals", "greater", "less"})) {
            return Fail(where, "unknown key '" + *key + "'");
        }
        const std::string* name = NonEmptyString(item, "parameter");
        const int index = name ? out_.FindParameter(*name) : -1;
        if (index < 0) return Fail(where, "'parameter' must name a declared parameter");
        out.parameter = static_cast<size_t>(index);
        const AnimParameter& parameter = out_.parameters_[out.parameter];
        // Assumed until a test key is found. For a trigger this is the final kind; for other types
        // KindFits then refuses it, which is how a condition without a test is caught.
        out.kind = AnimConditionKind::TriggerSet;
        const json* operand = nullptr;
        for (const auto& [key, kind] : kTests) {
            const auto it = item.find(key);
            if (it == item.end()) continue;
            // A second test key is refused, so a range takes two conditions. With {"greater": 1,
            // "less": 5}, "greater" sets the operand and "less" then finds it already set.
            if (operand) return Fail(where, "one test per condition");
            operand = &*it;
            out.kind = kind;
        }
        if (!KindFits(out.kind, parameter.type)) return Fail(where, "the test does not fit parameter '" + *name + "'");
        // Runs after KindFits, so the operand is read as the parameter's own type: "equals": 3 on
        // an int parameter fills operand.integer. For TriggerSet there is no operand and nothing
        // to read.
        if (operand && !ReadValue(*operand, parameter.type, out.operand)) {
            return Fail(where, "the operand does not fit parameter '" + *name + "'");
        }
        return true;
    }

    AnimatorController& out_;
    std::string error_;
};

std::unique_ptr<AnimatorController> AnimatorController::Parse(std::string_view text, std::string& error) {
    // The nullptr means no parser callback, and false turns exceptions off: bad syntax yields a
    // discarded value, which is tested next, instead of a throw.
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        error = "malformed JSON";
        return nullptr;
    }
    // Owned here until it is returned, so a failed read destroys whatever was filled in and the
    // caller never sees a partial controller. `error` is written only on failure and is not
    // cleared on success.
    auto controller = std::make_unique<AnimatorController>();
    AnimatorControllerReader reader(*controller);
    if (!reader.Read(document)) {
        error = reader.Error();
        return nullptr;
    }
    return controller;
}

Vec3 AnimCurve::Sample(float t) const {
    // Needs at least one key, since front() on an empty vector is undefined; ReadCurve guarantees
    // it. This test also means that in the loop t lies after the first key, so `from` is never
    // later than t.
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const AnimKey& to = keys[i];
        if (t > to.time) continue;
        const AnimKey& from = keys[i - 1];
        // The fraction of the way between two neighbouring keys. With keys at 0, 0.5 and 1 and t =
        // 0.75, the key at 0.5 is skipped and the span is (0.75 - 0.5) / (1 - 0.5) = 0.5.
        const float span = (t - from.time) / (to.time - from.time);
        // The ease belongs to the key on the left, so the last key's ease has no effect. The
        // unclamped lerp lets an ease that overshoots, such as OutBack, carry the value past the
        // next key before it settles.
        return Vec3::LerpUnclamped(from.value, to.value, EvaluateEase(from.ease, span));
    }
    return keys.back().value;
}

// A linear, case-sensitive search. The index it returns is the one stored in transitions and in
// defaultState_, so the order of states_ must not change after they are set.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Works like FindState, with -1 for an unknown name. Callers must test for that before casting to
// size_t, as ReadCondition does, because -1 would turn into a huge index.
int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace engine
