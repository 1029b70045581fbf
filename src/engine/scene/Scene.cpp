/*
 * Keeps the root nodes and drives their components through start, per-frame steps, events and
 * destruction. An awake component sits in one wake-order list and one list per pass and remembers
 * its slot in each; a byte per slot, summed per block, tells a pass whom to skip. Callbacks may
 * add or remove components mid-pass, so removal only nulls a slot, and Compact closes the gaps
 * once no pass is running. Destroy marks and queues, and FlushDestroyed must follow to run the
 * final callbacks and free the objects.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/Log.h"

namespace engine {

namespace {
// Parents land in the list before their children, which Adopt relies on when it derives activity
// from the parent.
void CollectTree(Node& node, std::vector<Node*>& out) {
    out.push_back(&node);
    for (size_t i = 0; i < node.ChildCount(); ++i) CollectTree(*node.Child(i), out);
}

// The child count is read again at each step, so children that visit appends are walked too. The
// visitor is copied at each level, so shared state has to be captured by reference.
template <class Visit>
void PreOrder(Node& node, Visit visit) {
    visit(node);
    for (size_t i = 0; i < node.ChildCount(); ++i) PreOrder(*node.Child(i), visit);
}

// Matches the first piece of the path against this node and the rest against its children:
// "Canvas/Main" compares "Canvas" here and passes "Main" down. An inactive node hides its whole
// subtree. Among siblings of the same name the search moves on when one lacks the rest of the
// path.
Node* FindActive(Node& node, std::string_view path) {
    if (!node.ActiveInHierarchy()) return nullptr;
    const size_t slash = path.find('/');
    const std::string_view piece = path.substr(0, slash);
    if (node.Name() != piece) return nullptr;
    if (slash == std::string_view::npos) return &node;
    const std::string_view rest = path.substr(slash + 1);
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        if (Node* found = FindActive(*node.Child(i), rest)) return found;
    }
    return nullptr;
}
}  // namespace

Scene::Scene() = default;

// Each turn removes the last root, and the loop tests the list again, so roots created by an
// OnDestroy callback during teardown are destroyed as well.
Scene::~Scene() {
    while (!roots_.empty()) DestroyTree(roots_.back().get());
    pendingNodes_.clear();
    pendingComponents_.clear();
}

Node* Scene::CreateNode(std::string name, Node* parent) {
    if (parent) {
        if (parent->scene_ != this) {
            Log::Error("CreateNode: parent " + parent->Name() + " is not in this scene");
            return nullptr;
        }
        return parent->CreateChild(std::move(name));
    }
    // The constructor is private to Node and its friends, so std::make_unique could not call it.
    roots_.push_back(std::unique_ptr<Node>(new Node(std::move(name), this, nullptr)));
    return roots_.back().get();
}

// Takes ownership in all cases: a tree refused with an error is freed on return. Scene pointers,
// parent link and activity are settled for the whole tree before the first callback runs.
Node* Scene::Adopt(std::unique_ptr<Node> tree, Node* parent) {
    if (!tree) return nullptr;
    if (tree->scene_ || tree->parent_) {
        Log::Error("Adopt: " + tree->Name() + " already belongs to a tree");
        return nullptr;
    }
    if (parent && parent->scene_ != this) {
        Log::Error("Adopt: parent " + parent->Name() + " is not in this scene");
        return nullptr;
    }
    Node* root = tree.get();
    std::vector<Node*> nodes;
    CollectTree(*root, nodes);
    for (Node* n : nodes) n->scene_ = this;
    // Cached world poses were worked out with this node at the top of its tree, so they are
    // dropped before it gains a parent.
    root->PoseChanged();
    root->parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(tree));
    } else {
        roots_.push_back(std::move(tree));
    }
    // Activity first, silently, so that every Awake sees the final state of the whole tree.
    for (Node* n : nodes) {
        // The parent's value is already final because parents come first in the list. An active
        // root with a child switched off gives true, false, and false again for a grandchild that
        // is itself switched on.
        n->activeInHierarchy_ = n->activeSelf_ && (n->parent_ ? n->parent_->activeInHierarchy_ : true);
    }
    WeakRef<Node> alive = root->Weak();
    PreOrder(*root, [&](Node& n) {
        if (alive && n.activeInHierarchy_ && !n.destroying_) n.EnterEnabled();
    });
    return alive.Get();
}

// Hands ownership to the caller, or returns nullptr when the node is not a root. Dropping the
// result frees the node with everything below it.
std::unique_ptr<Node> Scene::DetachRoot(Node* node) {
    for (auto it = roots_.begin(); it != roots_.end(); ++it) {
        if (it->get() == node) {
            auto owned = std::move(*it);
            roots_.erase(it);
            return owned;
        }
    }
    return nullptr;
}

void Scene::AttachRoot(std::unique_ptr<Node> node, size_t index) {
    // An index past the end means append: with three roots, 9 becomes 3.
    index = std::min(index, roots_.size());
    roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(index), std::move(node));
}

Node* Scene::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    for (const auto& root : roots_) {
        if (Node* found = FindActive(*root, path)) return found;
    }
    return nullptr;
}

namespace {
// Puts a component at the end of a list and tells it its slot.
void Append(std::vector<Component*>& list, Component* component, size_t& slot) {
    slot = list.size();
    list.push_back(component);
}

// Clears the component's slot; true when it was there.
bool Vacate(std::vector<Component*>& list, const Component* component, size_t slot) {
    // The stored slot may be out of date, since a component that left a list keeps its old number,
    // so the pointer is compared before anything is cleared.
    if (slot >= list.size() || list[slot] != component) return false;
    list[slot] = nullptr;
    return true;
}

// Closes the gaps, keeping the order, and renumbers the slots that `slotOf` names; `alongside`
// (empty, or one entry a slot) moves with the list.
template <class SlotOf>
void CloseGaps(std::vector<Component*>& list, SlotOf slotOf, std::vector<unsigned char>& alongside) {
    size_t out = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (!c) continue;
        // The write position never passes the read position, so moving in place loses nothing. A,
        // null, B, null, C becomes A, B, C with slots 0, 1, 2, and bytes 1, 0, 0, 0, 1 become 1,
        // 0, 1.
        slotOf(*c) = out;
        if (!alongside.empty()) alongside[out] = alongside[i];
        list[out++] = c;
    }
    list.resize(out);
    if (!alongside.empty()) alongside.resize(out);
}

// A full block counts 256 set bytes, one more than an 8-bit counter holds, hence the 16-bit
// counts.
constexpr size_t kRunnableBlock = 256;

// The first slot from `from` on whose byte is set, or `count`: a block with none set at once,
// eight bytes at a time within one.
size_t SkipParked(const std::vector<unsigned char>& runnable, const std::vector<std::uint16_t>& inBlock, size_t from,
                  size_t count) {
    // With count 600, an empty block 0 and the next set byte at 300, a search from 3 jumps to 256,
    // steps by eight to 296, then finds 300 byte by byte.
    size_t i = from;
    while (i < count) {
        const size_t block = i / kRunnableBlock;
        if (inBlock[block] == 0) {
            // This may overshoot count in the last block; the loop then ends and count is
            // returned.
            i = (block + 1) * kRunnableBlock;
            continue;
        }
        const size_t end = std::min(count, (block + 1) * kRunnableBlock);
        for (; i + 8 <= end; i += 8) {
            std::uint64_t word = 0;
            // Copying the bytes allows a start at any offset, where reading through a cast pointer
            // would need alignment.
            std::memcpy(&word, runnable.data() + i, sizeof word);
            if (word != 0) break;
        }
        // Pins down the byte inside the word that stopped the loop above, or checks the last few
        // that do not fill a word. A block's count may also come from slots before the start or
        // past count, in which case nothing is found here and the search goes on.
        for (; i < end; ++i) {
            if (runnable[i] != 0) return i;
        }
    }
    return count;
}

// The one definition of a set runnable byte. A change to any of these conditions has to be
// followed by RefreshRunnable, or passes go on using the old answer.
bool CanRun(const Component& c, size_t pass) {
    return c.IsActiveAndEnabled() && c.IsStarted() && !c.IsDestroying() && !c.IsPassIdle(static_cast<ScenePass>(pass));
}
}  // namespace

void Scene::Register(Component* component) {
    Append(live_, component, component->liveIndex_);
    for (size_t pass = 0; pass < kScenePassCount; ++pass) {
        Append(passes_[pass], component, component->passIndex_[pass]);
        // The byte starts at zero and the block count exists before SetRunnable is called, because
        // that function adjusts the count only when the byte changes. Slot 256 is the first to
        // need a second block.
        runnable_[pass].push_back(0);
        if (runnableInBlock_[pass].size() * kRunnableBlock < runnable_[pass].size()) {
            runnableInBlock_[pass].push_back(0);
        }
        SetRunnable(pass, component->passIndex_[pass], CanRun(*component, pass));
    }
}

void Scene::Unregister(Component* component) {
    // A component that is not in the live list leaves here, so a repeated call changes nothing.
    if (!Vacate(live_, component, component->liveIndex_)) return;
    hasHoles_ = true;
    for (size_t pass = 0; pass < kScenePassCount; ++pass) {
        const size_t slot = component->passIndex_[pass];
        if (Vacate(passes_[pass], component, slot)) SetRunnable(pass, slot, false);
    }
    // A component that goes while still waiting for Start must leave the count, or StartDue would
    // keep scanning for it.
    if (component->callbacksEnabled_ && !component->started_) CountStartDue(false);
}

// The component stays in the live list and in its other passes. Only the slot is emptied, so this
// can happen from within the pass itself.
void Scene::LeavePass(Component& component, ScenePass pass) {
    const auto index = static_cast<size_t>(pass);
    if (Vacate(passes_[index], &component, component.passIndex_[index])) {
        SetRunnable(index, component.passIndex_[index], false);
        hasHoles_ = true;
    }
}

void Scene::RefreshRunnable(const Component& component) {
    for (size_t pass = 0; pass < kScenePassCount; ++pass) {
        const size_t slot = component.passIndex_[pass];
        // A component that has left this pass still holds its old slot number, and after
        // compaction another component may sit there; its byte must not be touched.
        if (slot < passes_[pass].size() && passes_[pass][slot] == &component) {
            SetRunnable(pass, slot, CanRun(component, pass));
        }
    }
}

void Scene::SetRunnable(size_t pass, size_t slot, bool runnable) {
    unsigned char& byte = runnable_[pass][slot];
    // Counting only real changes keeps the block count equal to the number of set bytes in the
    // block.
    if ((byte != 0) == runnable) return;
    byte = runnable ? 1 : 0;
    std::uint16_t& inBlock = runnableInBlock_[pass][slot / kRunnableBlock];
    inBlock = static_cast<std::uint16_t>(runnable ? inBlock + 1 : inBlock - 1);
}

void Scene::RecountRunnable(size_t pass) {
    const std::vector<unsigned char>& bytes = runnable_[pass];
    std::vector<std::uint16_t>& inBlock = runnableInBlock_[pass];
    // Rounds up to whole blocks: 600 slots need 3, and an empty list needs none.
    inBlock.assign((bytes.size() + kRunnableBlock - 1) / kRunnableBlock, 0);
    for (size_t slot = 0; slot < bytes.size(); ++slot) inBlock[slot / kRunnableBlock] += bytes[slot];
}

void Scene::Compact() {
    // Moving entries while a pass holds an index would make it skip or repeat components, so gaps
    // wait until the outermost pass has ended.
    if (!hasHoles_ || passDepth_ > 0) return;
    std::vector<unsigned char> none;
    CloseGaps(live_, [](Component& c) -> size_t& { return c.liveIndex_; }, none);
    for (size_t pass = 0; pass < kScenePassCount; ++pass) {
        CloseGaps(passes_[pass], [pass](Component& c) -> size_t& { return c.passIndex_[pass]; }, runnable_[pass]);
        RecountRunnable(pass);
    }
    hasHoles_ = false;
}

size_t Scene::LiveComponentCount() const {
    // Slots emptied since the last compaction are still in the list, so its size would count too
    // many.
    return static_cast<size_t>(std::count_if(live_.begin(), live_.end(), [](Component* c) { return c != nullptr; }));
}

void Scene::Destroy(Node* node) {
    if (!node || node->destroying_ || node->scene_ != this) return;
    // Marking the whole subtree means a later Destroy on a descendant is ignored. The components'
    // own marks are set only in DestroyTree.
    PreOrder(*node, [](Node& n) { n.destroying_ = true; });
    pendingNodes_.push_back(node->Weak());
}

void Scene::Destroy(Component* component) {
    if (!component || component->destroying_) return;
    component->destroying_ = true;
    // Clears the runnable bytes, so the component gets no further steps while it waits in the
    // queue.
    if (component->awake_) RefreshRunnable(*component);
    pendingComponents_.push_back(component->Weak());
}

void Scene::DestroyImmediate(Node* node) {
    if (!node || node->scene_ != this) return;
    DestroyTree(node);
    Compact();
}

// Works in full sweeps over the tree: all nodes leave the enabled state, then all components hear
// OnDestroy, then all are unregistered, and only then is memory released. Callbacks can thus still
// reach the other nodes of the tree, and no list keeps a pointer to a freed component.
void Scene::DestroyTree(Node* node) {
    std::vector<Node*> nodes;
    PreOrder(*node, [&](Node& n) {
        n.destroying_ = true;
        nodes.push_back(&n);
    });
    // Nothing in the dying tree may be queued again while its callbacks run.
    for (Node* n : nodes) {
        for (auto& c : n->components_) c->destroying_ = true;
    }
    for (Node* n : nodes) {
        if (n->activeInHierarchy_) n->LeaveEnabled();
    }
    for (Node* n : nodes) {
        for (auto& c : n->components_) {
            // A component that never woke gets no OnDestroy, though its routines are stopped all
            // the same.
            if (c->awake_) c->OnDestroy();
            c->StopAllRoutines();
        }
    }
    for (Node* n : nodes) {
        for (auto& c : n->components_) Unregister(c.get());
    }
    if (node->parent_) {
        node->parent_->DetachChild(node);  // frees the tree
    } else {
        DetachRoot(node);
    }
}

void Scene::FlushDestroyed() {
    // Callbacks may queue further objects, so this repeats until both queues are empty. Each batch
    // is swapped into a local list first, because growing the queue would invalidate the
    // iteration.
    while (!pendingComponents_.empty() || !pendingNodes_.empty()) {
        std::vector<WeakRef<Component>> components;
        components.swap(pendingComponents_);
        for (const auto& handle : components) {
            Component* c = handle.Get();
            if (!c) continue;
            if (c->callbacksEnabled_) {
                c->SetCallbacksEnabled(false);
                c->OnDisable();
            }
            if (c->awake_) c->OnDestroy();
            c->StopAllRoutines();
            // The lists hold raw pointers, so the component leaves them before the erase below
            // frees it.
            Unregister(c);
            auto& owned = c->node_->components_;
            owned.erase(std::remove_if(owned.begin(), owned.end(), [&](const auto& p) { return p.get() == c; }),
                        owned.end());
        }
        std::vector<WeakRef<Node>> nodes;
        nodes.swap(pendingNodes_);
        // A node whose ancestor is also queued has gone with the ancestor by the time its turn comes.
        for (const auto& handle : nodes) {
            if (Node* n = handle.Get()) DestroyTree(n);
        }
    }
    Compact();
}

// Starts, in the order the components woke, for those enabled since the last pass (including
// ones woken by another Start). With none due, no component needs looking at.
void Scene::StartDue() {
    // The size is read each time, so components woken by a Start are reached in this same scan,
    // which stops once none is due.
    for (size_t i = 0; startsDue_ > 0 && i < live_.size(); ++i) {
        Component* c = live_[i];
        if (c && c->callbacksEnabled_ && !c->started_ && !c->destroying_) {
            // Set before Start runs, so the refreshed bytes let the component take part in the
            // pass about to begin, and a nested scan cannot start it twice.
            c->started_ = true;
            RefreshRunnable(*c);
            CountStartDue(false);
            c->Start();
        }
    }
}

void Scene::RunPass(ScenePass pass, void (*call)(Component&, float), float dt) {
    // Raised before StartDue as well, since its scan also depends on slots not moving.
    ++passDepth_;
    StartDue();
    // The step then runs on the components present when the pass began.
    const std::vector<Component*>& list = passes_[static_cast<size_t>(pass)];
    const std::vector<unsigned char>& runnable = runnable_[static_cast<size_t>(pass)];
    const std::vector<std::uint16_t>& inBlock = runnableInBlock_[static_cast<size_t>(pass)];
    const size_t count = list.size();
    // The lists may grow (and move) under a step: they are read afresh each time.
    for (size_t i = 0; i < count;) {
        if (runnable[i] == 0) {
            i = SkipParked(runnable, inBlock, i, count);
            continue;
        }
        Component* c = list[i++];
        // An earlier step in this pass may have changed the component's state, so the flags are
        // checked again right before the call.
        if (c && c->callbacksEnabled_ && c->started_ && !c->destroying_) call(*c, dt);
    }
    --passDepth_;
    Compact();
}

void Scene::Update(float dt) {
    RunPass(ScenePass::Update, [](Component& c, float d) { c.Update(d); }, dt);
}

void Scene::LateUpdate(float dt) {
    RunPass(ScenePass::LateUpdate, [](Component& c, float d) { c.LateUpdate(d); }, dt);
}

void Scene::FixedUpdate(float dt) {
    RunPass(ScenePass::FixedUpdate, [](Component& c, float d) { c.FixedUpdate(d); }, dt);
}

// Unlike RunPass, this starts nothing and does not ask for started, so a component still waiting
// for Start receives the event too. Those that wake during the calls lie past count and miss it.
template <class Call>
void Scene::ForEachEnabled(Call call) {
    ++passDepth_;
    const size_t count = live_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = live_[i];
        if (c && c->callbacksEnabled_ && !c->destroying_) call(*c);
    }
    --passDepth_;
    Compact();
}

void Scene::SendApplicationFocus(bool focused) {
    ForEachEnabled([focused](Component& c) { c.OnApplicationFocus(focused); });
}

void Scene::SendApplicationPause(bool paused) {
    ForEachEnabled([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Scene::SendApplicationQuit() {
    ForEachEnabled([](Component& c) { c.OnApplicationQuit(); });
}

void Scene::SendTrigger(TriggerPhase phase, Node& self, Node& other) {
    if (self.destroying_ || !self.activeInHierarchy_) return;
    WeakRef<Node> alive = self.Weak();
    // A handler may free the node, so the weak handle is tested before its component list is read.
    // Indexing also copes with the list growing when a handler adds a component.
    for (size_t i = 0; alive && i < self.components_.size(); ++i) {
        Component* c = self.components_[i].get();
        if (!c->callbacksEnabled_ || c->destroying_) continue;
        switch (phase) {
            case TriggerPhase::Enter: c->OnTriggerEnter(other); break;
            case TriggerPhase::Stay: c->OnTriggerStay(other); break;
            case TriggerPhase::Exit: c->OnTriggerExit(other); break;
        }
    }
}

}  // namespace engine
