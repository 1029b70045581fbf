#include "engine/scene/Node.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/Log.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// Splits "a/b/c" into its pieces, calling visit(piece) until it returns false.
template <class Visit>
bool ForEachSegment(std::string_view path, Visit visit) {
    while (true) {
        const size_t slash = path.find('/');
        const std::string_view piece = path.substr(0, slash);
        if (!visit(piece)) return false;
        if (slash == std::string_view::npos) return true;
        path.remove_prefix(slash + 1);
    }
}

Node* ChildNamed(const Node& node, std::string_view name) {
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        if (node.Child(i)->Name() == name) return node.Child(i);
    }
    return nullptr;
}

float SafeDivide(float a, float b) { return b == 0 ? 0 : a / b; }

// Most nodes above the props (the pool, the world, the item roots) only move their children. For
// them a rotation by an identity quaternion and a scale by exactly one leave a finite point bit
// for bit as it was, except that a zero coordinate may come out as either zero; the shortcuts
// below are taken only where that sign cannot reach the result, so they give the same floats.
bool OnlyTranslates(const Quat& q, Vec3 s) {
    return q.x == 0 && q.y == 0 && q.z == 0 && q.w == 1 && s.x == 1 && s.y == 1 && s.z == 1;
}

bool IsFinitePoint(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// offset + (a zero of either sign) is the same for both signs unless offset is -0.
bool SignOfZeroIsLost(float offset, float coordinate) {
    return coordinate != 0 || offset != 0 || !std::signbit(offset);
}

bool ShortTransform(Vec3 offset, Vec3 local) {
    return IsFinitePoint(local) && SignOfZeroIsLost(offset.x, local.x) && SignOfZeroIsLost(offset.y, local.y) &&
           SignOfZeroIsLost(offset.z, local.z);
}

bool IsNegativeZero(float f) { return std::bit_cast<std::uint32_t>(f) == 0x80000000u; }

bool HasNegativeZero(Vec3 v) { return IsNegativeZero(v.x) || IsNegativeZero(v.y) || IsNegativeZero(v.z); }

// Turning a finite offset by an identity quaternion adds only zeros to it (products with the
// quaternion's zeros), and a zero added to a non-zero number or to +0 leaves it as it was; only
// a -0 may come out as +0. So the inverse shortcut holds unless a coordinate is -0.
bool ShortInverse(Vec3 v) { return IsFinitePoint(v) && !HasNegativeZero(v); }
// The arithmetic of each node in turn, from the node up (or, inverse, from the root down).
Vec3 StepwiseTransform(const Node& node, Vec3 local) {
    const Vec3 position = node.LocalPosition();
    const Quat rotation = node.LocalRotation();
    const Vec3 scale = node.LocalScale();
    const bool plain = OnlyTranslates(rotation, scale) && ShortTransform(position, local);
    const Vec3 p = plain ? position + local : position + rotation * Vec3::Scale(scale, local);
    return node.Parent() ? StepwiseTransform(*node.Parent(), p) : p;
}

Vec3 StepwiseInverse(const Node& node, Vec3 world) {
    const Vec3 inParent = node.Parent() ? StepwiseInverse(*node.Parent(), world) : world;
    const Vec3 position = node.LocalPosition();
    const Quat rotation = node.LocalRotation();
    const Vec3 scale = node.LocalScale();
    const Vec3 offset = inParent - position;
    if (OnlyTranslates(rotation, scale) && ShortInverse(offset)) return offset;
    const Vec3 v = rotation.Inverse() * offset;
    return {SafeDivide(v.x, scale.x), SafeDivide(v.y, scale.y), SafeDivide(v.z, scale.z)};
}
}  // namespace

// A node's own pose and those of its ancestors, the node first, copied side by side so that a
// point goes through them without a walk up the tree. Each step is the arithmetic of the node it
// copies, with the same shortcut for a node that only translates.
struct WorldChain {
    struct Step {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
        bool onlyTranslates = false;
        // Without a -0 in the offset the shortcut holds for every finite point.
        bool negativeZero = false;
    };
    enum class Kind {
        // Some step turns or scales, or has an offset with a -0: step by step.
        Steps,
        // Every step only translates and no offset has a -0. A finite point then takes the
        // shortcut at every step, and a non-finite step stays non-finite to the end, so a finite
        // sum of the offsets in the same order is the very result of the steps.
        Offsets,
        // As Offsets, with every offset +0: the sum is the point plus +0 (a -0 turns into +0).
        Origin,
    };
    Kind kind = Kind::Steps;
    std::vector<Step> steps;
    std::vector<Vec3> offsets;  // filled unless the kind is Steps
};

Node::Node(std::string name, Scene* scene, Node* parent)
    : name_(std::move(name)), scene_(scene), parent_(parent), life_(this) {
    activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
}

Node::~Node() = default;

Node* Node::CreateChild(std::string name) {
    children_.push_back(std::unique_ptr<Node>(new Node(std::move(name), scene_, this)));
    return children_.back().get();
}

Node* Node::Root() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

Component* Node::Attach(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    Component* raw = component.get();
    raw->node_ = this;
    components_.push_back(std::move(component));
    if (IsLive() && activeInHierarchy_ && !destroying_) {
        raw->awake_ = true;
        scene_->Register(raw);
        raw->Awake();
        if (activeInHierarchy_ && raw->enabled_ && !raw->destroying_ && !raw->callbacksEnabled_) {
            raw->SetCallbacksEnabled(true);
            raw->OnEnable();
        }
    }
    return raw;
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void Node::RefreshActiveInHierarchy() {
    const bool now = activeSelf_ && (parent_ ? parent_->activeInHierarchy_ : true);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (IsLive() && !destroying_) {
        if (now) {
            EnterEnabled();
        } else {
            LeaveEnabled();
        }
    }
    // Callbacks may add or remove children; walk by index and re-check the bound each time.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActiveInHierarchy();
}

void Node::EnterEnabled() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroying_) continue;
        if (!c->awake_) {
            c->awake_ = true;
            scene_->Register(c);
            c->Awake();
        }
        if (activeInHierarchy_ && c->enabled_ && !c->callbacksEnabled_ && !c->destroying_) {
            c->SetCallbacksEnabled(true);
            c->OnEnable();
        }
    }
}

void Node::LeaveEnabled() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        c->StopAllRoutines();
        if (!c->callbacksEnabled_) continue;
        c->SetCallbacksEnabled(false);
        c->OnDisable();
    }
}

int Node::SiblingIndex() const {
    if (parent_) {
        for (size_t i = 0; i < parent_->children_.size(); ++i) {
            if (parent_->children_[i].get() == this) return static_cast<int>(i);
        }
        return -1;
    }
    if (scene_) {
        for (size_t i = 0; i < scene_->roots_.size(); ++i) {
            if (scene_->roots_[i].get() == this) return static_cast<int>(i);
        }
    }
    return 0;
}

namespace {
void MoveWithin(std::vector<std::unique_ptr<Node>>& list, size_t from, int to) {
    if (list.empty()) return;
    const size_t target = static_cast<size_t>(std::clamp(to, 0, static_cast<int>(list.size()) - 1));
    if (from == target) return;
    auto owned = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(target), std::move(owned));
}
}  // namespace

void Node::SetSiblingIndex(int index) {
    const int current = SiblingIndex();
    if (current < 0) return;
    if (parent_) {
        MoveWithin(parent_->children_, static_cast<size_t>(current), index);
    } else if (scene_) {
        MoveWithin(scene_->roots_, static_cast<size_t>(current), index);
    }
}

void Node::SetAsLastSibling() {
    const size_t count = parent_ ? parent_->children_.size() : (scene_ ? scene_->roots_.size() : 1);
    SetSiblingIndex(static_cast<int>(count) - 1);
}

bool Node::IsChildOf(const Node& ancestor) const {
    for (const Node* n = this; n; n = n->parent_) {
        if (n == &ancestor) return true;
    }
    return false;
}

std::unique_ptr<Node> Node::DetachChild(Node* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->get() == child) {
            auto owned = std::move(*it);
            children_.erase(it);
            return owned;
        }
    }
    return nullptr;
}

void Node::SetParent(Node* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("SetParent: cannot move " + name_ + " under its own descendant " + parent->name_);
        return;
    }
    if (parent && parent->scene_ != scene_) {
        Log::Error("SetParent: " + name_ + " and " + parent->name_ + " are not in the same scene");
        return;
    }
    if (!parent && !scene_) {
        Log::Error("SetParent: a template node cannot become a root: " + name_);
        return;
    }
    const Vec3 worldPos = Position();
    const Quat worldRot = Rotation();
    const Vec3 worldScale = LossyScale();

    std::unique_ptr<Node> self = parent_ ? parent_->DetachChild(this) : scene_->DetachRoot(this);
    if (!self) return;
    PoseChanged();
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(self));
    } else {
        scene_->AttachRoot(std::move(self), scene_->roots_.size());
    }
    if (keepWorldPose) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vec3 parentScale = parent ? parent->LossyScale() : Vec3::One();
        SetLocalScale(Vec3{SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                           SafeDivide(worldScale.z, parentScale.z)});
    }
    RefreshActiveInHierarchy();
}

Node* Node::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    const Node* current = this;
    const bool found = ForEachSegment(path, [&](std::string_view piece) {
        current = ChildNamed(*current, piece);
        return current != nullptr;
    });
    return found ? const_cast<Node*>(current) : nullptr;
}

Node* Node::Resolve(std::string_view relativePath) {
    if (relativePath.empty()) return nullptr;
    Node* current = this;
    const bool found = ForEachSegment(relativePath, [&](std::string_view piece) {
        if (piece == "." || piece.empty()) return true;
        current = piece == ".." ? current->parent_ : ChildNamed(*current, piece);
        return current != nullptr;
    });
    return found ? current : nullptr;
}

std::string Node::RelativePathFrom(const Node& from) const {
    if (&from == this) return ".";
    // Climb from `from` until we reach an ancestor of this node.
    std::string ups;
    const Node* common = &from;
    while (common && !IsChildOf(*common)) {
        ups += ups.empty() ? ".." : "/..";
        common = common->parent_;
    }
    if (!common) return {};
    std::vector<const Node*> downs;
    for (const Node* n = this; n != common; n = n->parent_) downs.push_back(n);
    std::string path = ups;
    for (auto it = downs.rbegin(); it != downs.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->name_;
    }
    return path.empty() ? "." : path;
}

std::string Node::FullPath() const {
    return parent_ ? parent_->FullPath() + "/" + name_ : name_;
}

void Node::MarkPoseStale() {
    if (poseStale_) return;
    poseStale_ = true;
    hasPosition_ = false;
    hasRotation_ = false;
    chainValid_ = false;
    if (parent_ && parent_->freshChildren_ > 0) --parent_->freshChildren_;
    if (freshChildren_ == 0) return;
    for (const auto& child : children_) child->MarkPoseStale();
    freshChildren_ = 0;
}

void Node::Settle() const {
    for (const Node* n = this; n && n->poseStale_; n = n->parent_) {
        n->poseStale_ = false;
        if (n->parent_) ++n->parent_->freshChildren_;
    }
}

const WorldChain& Node::Chain() const { return chainValid_ ? *chain_ : BuildChain(); }

const WorldChain& Node::BuildChain() const {
    if (!chain_) chain_ = std::make_unique<WorldChain>();
    WorldChain& chain = *chain_;
    chain.steps.clear();
    chain.offsets.clear();
    bool sums = true;
    bool origin = true;
    for (const Node* n = this; n; n = n->parent_) {
        const bool translates = OnlyTranslates(n->localRotation_, n->localScale_);
        const bool negativeZero = HasNegativeZero(n->localPosition_);
        chain.steps.push_back({n->localPosition_, n->localRotation_, n->localScale_, translates, negativeZero});
        chain.offsets.push_back(n->localPosition_);
        sums = sums && translates && !negativeZero;
        origin = origin && n->localPosition_ == Vec3{};
    }
    chain.kind = !sums ? WorldChain::Kind::Steps : origin ? WorldChain::Kind::Origin : WorldChain::Kind::Offsets;
    chainValid_ = true;
    Settle();
    return chain;
}

Vec3 Node::TransformPoint(Vec3 local) const {
    const WorldChain& chain = Chain();
    if (chain.kind == WorldChain::Kind::Origin) {
        const Vec3 p = Vec3{} + local;
        if (IsFinitePoint(p)) return p;
    } else if (chain.kind == WorldChain::Kind::Offsets) {
        Vec3 p = local;
        for (Vec3 offset : chain.offsets) p = offset + p;
        if (IsFinitePoint(p)) return p;
    }
    // Through the copies while every step stays finite; a NaN's sign and payload depend on the
    // order the compiler gave the operands, so anything non-finite goes the node-by-node way.
    Vec3 p = local;
    for (const WorldChain::Step& step : chain.steps) {
        if (!IsFinitePoint(p)) return StepwiseTransform(*this, local);
        const bool shortcut = step.onlyTranslates && (!step.negativeZero || ShortTransform(step.position, p));
        p = shortcut ? step.position + p : step.position + step.rotation * Vec3::Scale(step.scale, p);
    }
    return IsFinitePoint(p) ? p : StepwiseTransform(*this, local);
}

// Root first, as a point comes down the tree.
Vec3 Node::InverseTransformPoint(Vec3 world) const {
    const WorldChain& chain = Chain();
    // With offsets that only translate and hold no -0, a difference is -0 only where the point
    // already had one, so a point without one takes the shortcut at every finite step; a
    // non-finite step stays non-finite to the end. Less +0 is no change at all.
    if (chain.kind != WorldChain::Kind::Steps && !HasNegativeZero(world)) {
        Vec3 v = world;
        if (chain.kind == WorldChain::Kind::Offsets) {
            for (auto offset = chain.offsets.rbegin(); offset != chain.offsets.rend(); ++offset) v = v - *offset;
        }
        if (IsFinitePoint(v)) return v;
    }
    Vec3 v = world;
    for (auto step = chain.steps.rbegin(); step != chain.steps.rend(); ++step) {
        if (!IsFinitePoint(v)) return StepwiseInverse(*this, world);
        const Vec3 offset = v - step->position;
        if (step->onlyTranslates && ShortInverse(offset)) {
            v = offset;
            continue;
        }
        const Vec3 turned = step->rotation.Inverse() * offset;
        const Vec3 scale = step->scale;
        v = {SafeDivide(turned.x, scale.x), SafeDivide(turned.y, scale.y), SafeDivide(turned.z, scale.z)};
    }
    return IsFinitePoint(v) ? v : StepwiseInverse(*this, world);
}

Vec3 Node::Position() const {
    if (!parent_) return localPosition_;
    if (!hasPosition_) {
        worldPosition_ = parent_->TransformPoint(localPosition_);
        Settle();
        hasPosition_ = true;
    }
    return worldPosition_;
}

void Node::SetPosition(Vec3 world) {
    if (!parent_) {
        SetLocalPosition(world);
        return;
    }
    // Under nodes at the origin a finite point without a -0 comes through unchanged both ways:
    // it is the local position, and the world position is known without asking.
    if (parent_->Chain().kind == WorldChain::Kind::Origin && IsFinitePoint(world) && !HasNegativeZero(world)) {
        SetLocalPosition(world);
        worldPosition_ = world;
        hasPosition_ = true;
        Settle();
        return;
    }
    SetLocalPosition(parent_->InverseTransformPoint(world));
}

Quat Node::Rotation() const {
    if (!parent_) return localRotation_;
    if (!hasRotation_) {
        worldRotation_ = parent_->Rotation() * localRotation_;
        Settle();
        hasRotation_ = true;
    }
    return worldRotation_;
}

void Node::SetRotation(Quat world) {
    localRotation_ = (parent_ ? parent_->Rotation().Inverse() * world : world).Normalized();
    PoseChanged();
}

Vec3 Node::LossyScale() const { return parent_ ? Vec3::Scale(parent_->LossyScale(), localScale_) : localScale_; }

void Node::Translate(Vec3 delta, bool worldSpace) {
    SetPosition(Position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Node::Rotate(Vec3 eulerDeg, bool worldSpace) {
    const Quat q = Quat::Euler(eulerDeg);
    if (worldSpace) {
        SetRotation(q * Rotation());
    } else {
        SetLocalRotation(localRotation_ * q);
    }
}

void Node::RotateAround(Vec3 point, Vec3 axis, float deg) {
    const Quat q = Quat::AngleAxis(deg, axis);
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

void Node::LookAt(Vec3 worldTarget, Vec3 up) {
    const Vec3 dir = worldTarget - Position();
    if (dir.SqrLength() < 1e-12f) return;
    SetRotation(Quat::LookRotation(dir, up));
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!node_ || !node_->IsLive() || !awake_ || destroying_) return;
    if (enabled && node_->activeInHierarchy_ && !callbacksEnabled_) {
        SetCallbacksEnabled(true);
        OnEnable();
    } else if (!enabled && callbacksEnabled_) {
        SetCallbacksEnabled(false);
        OnDisable();
    }
}

bool Component::IsActiveAndEnabled() const { return callbacksEnabled_; }

void Component::SetCallbacksEnabled(bool enabled) {
    if (callbacksEnabled_ == enabled) return;
    callbacksEnabled_ = enabled;
    if (!node_ || !node_->scene_) return;
    if (!started_) node_->scene_->CountStartDue(enabled);
    if (awake_) node_->scene_->RefreshRunnable(*this);
}

void Component::SetPassIdle(ScenePass pass, bool idle) {
    if (IsPassIdle(pass) == idle) return;
    idlePasses_ ^= static_cast<unsigned char>(1u << static_cast<size_t>(pass));
    if (awake_ && node_ && node_->scene_) node_->scene_->RefreshRunnable(*this);
}

void Component::LeavePass(ScenePass pass) {
    if (node_ && node_->scene_) node_->scene_->LeavePass(*this, pass);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!node_ || !node_->IsLive() || !node_->activeInHierarchy_ || destroying_) {
        Log::Error("StartRoutine: the node of the component is not active");
        return {};
    }
    return RoutineRunner::Instance().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) {
    if (RoutineRunner::Exists()) RoutineRunner::Instance().Stop(handle);
}

void Component::StopAllRoutines() {
    if (RoutineRunner::Exists()) RoutineRunner::Instance().StopAllOf(this);
}

std::unique_ptr<Node> NodeFactory::CreatePrototype(std::string name) {
    return std::unique_ptr<Node>(new Node(std::move(name), nullptr, nullptr));
}

}  // namespace engine
