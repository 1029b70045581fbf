/*
 * Drives a Scene by hand and checks when components are told of changes, how nodes are found,
 * ordered and posed, and when destroyed ones go away. Many tests attach a Recorder, which appends
 * to the fixture's journal, and compare the whole journal, so a missing, extra or misplaced
 * callback fails alike. Awake and OnEnable come as soon as an enabled component joins an active
 * node, Start waits for the next pass, and Destroy only queues until FlushDestroyed. Several tests
 * clear the journal after setup so that only later events are compared.
 */
#include <gtest/gtest.h>

#include "support/FreshEngineTest.h"

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Singleton.h"
#include "engine/Time.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Records every lifecycle call as "name:Event" into a shared journal.
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update(float) override { Note("Update"); }
    void LateUpdate(float) override { Note("LateUpdate"); }
    void FixedUpdate(float) override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnTriggerEnter(Node& other) override { Note("Enter " + other.Name()); }
    void OnTriggerStay(Node& other) override { Note("Stay " + other.Name()); }
    void OnTriggerExit(Node& other) override { Note("Exit " + other.Name()); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus" : "Blur"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }

private:
    void Note(const std::string& event) { journal_->push_back(label_ + ":" + event); }
    // Not owned. It must outlive the component, which still writes to it from OnDisable and
    // OnDestroy while being torn down.
    std::vector<std::string>* journal_;
    std::string label_;
};

class SceneTest : public engine::test::FreshEngineTest {
protected:
    // One frame as the loop runs it: update, late update, end-of-frame destruction.
    void Frame() {
        scene.Update(1 / 60.0f);
        scene.LateUpdate(1 / 60.0f);
        scene.FlushDestroyed();
    }
    // Declared before the scene, so it is destroyed after it and recorders still in the scene
    // don't point at a dead journal.
    std::vector<std::string> journal;
    Scene scene;
};

using Journal = std::vector<std::string>;

TEST_F(SceneTest, LifecycleOrderOnAnActiveNode) {
    Node* n = scene.CreateNode("n");
    n->AddComponent<Recorder>(&journal, "a");
    EXPECT_EQ(journal, (Journal{"a:Awake", "a:OnEnable"}));
    Frame();
    Frame();
    EXPECT_EQ(journal, (Journal{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate", "a:Update",
                                "a:LateUpdate"}));
    journal.clear();
    scene.Destroy(n);
    EXPECT_TRUE(journal.empty()) << "destruction waits for the end of the frame";
    scene.FlushDestroyed();
    EXPECT_EQ(journal, (Journal{"a:OnDisable", "a:OnDestroy"}));
}

TEST_F(SceneTest, ComponentOnInactiveNodeWakesOnFirstActivation) {
    Node* parent = scene.CreateNode("parent");
    Node* child = parent->CreateChild("child");
    parent->SetActive(false);
    // Added after the parent went inactive, so even Awake is held back. The child's own flag stays
    // true; it is the parent's flag that makes it inactive in the hierarchy.
    child->AddComponent<Recorder>(&journal, "c");
    Frame();
    EXPECT_TRUE(journal.empty()) << "nothing runs while the hierarchy is inactive";
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());

    parent->SetActive(true);
    EXPECT_EQ(journal, (Journal{"c:Awake", "c:OnEnable"}));
    Frame();
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(journal, (Journal{"c:Awake", "c:OnEnable", "c:Start", "c:Update", "c:LateUpdate", "c:OnDisable",
                                "c:OnEnable"}))
        << "Awake and Start run once; enable and disable follow every activation change";
}

TEST_F(SceneTest, DisabledComponentIsAwakeButNeverStartedOrUpdated) {
    Node* n = scene.CreateNode("n");
    auto* r = n->AddComponent<Recorder>(&journal, "r");
    r->SetEnabled(false);
    journal.clear();
    Node* late = scene.CreateNode("late");
    // release() leaves a raw pointer to use before and after the handover; ownership goes back
    // into a unique_ptr when the node takes the component below. Disabling it before it is
    // attached is what keeps OnEnable out, so it gets Awake alone.
    auto* d = std::make_unique<Recorder>(&journal, "d").release();
    d->SetEnabled(false);
    late->AddComponent(std::unique_ptr<Component>(d));
    Frame();
    EXPECT_EQ(journal, (Journal{"d:Awake"}));
    d->SetEnabled(true);
    Frame();
    EXPECT_EQ(journal, (Journal{"d:Awake", "d:OnEnable", "d:Start", "d:Update", "d:LateUpdate"}));
}

// The node is inactive before the component arrives, so Awake never runs and teardown has nothing
// to undo: OnDisable and OnDestroy are both left out. The node itself still goes, as the root
// count shows.
TEST_F(SceneTest, DestroyingANeverAwakenedComponentSkipsOnDestroy) {
    Node* n = scene.CreateNode("n");
    n->SetActive(false);
    n->AddComponent<Recorder>(&journal, "x");
    scene.Destroy(n);
    scene.FlushDestroyed();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(scene.RootCount(), 0u);
}

// Destroys its own node during Update, and adds a component to another node.
class SelfDestroyer : public Component {
public:
    explicit SelfDestroyer(std::vector<std::string>* journal) : journal_(journal) {}
    void Update(float) override {
        node().GetScene()->Destroy(&node());
        // The node queued above is still usable here, since Destroy doesn't free it yet. The new
        // node joins while the scene is in its update pass: its recorder gets Awake and OnEnable
        // at once, but Start and Update only in the next frame.
        Node* spawned = node().GetScene()->CreateNode("spawned");
        spawned->AddComponent<Recorder>(journal_, "s");
    }

private:
    std::vector<std::string>* journal_;
};

TEST_F(SceneTest, DeferredDestructionKeepsTheNodeUntilTheEndOfTheFrame) {
    Node* n = scene.CreateNode("doomed");
    WeakRef<Node> weak = n->Weak();
    n->AddComponent<SelfDestroyer>(&journal);
    scene.Update(0.016f);
    EXPECT_TRUE(weak) << "still reachable inside the frame";
    EXPECT_TRUE(n->IsDestroying());
    EXPECT_EQ(scene.Find("doomed"), n);
    EXPECT_EQ(journal, (Journal{"s:Awake", "s:OnEnable"})) << "a component born in Update waits for the next frame";
    scene.FlushDestroyed();
    EXPECT_FALSE(weak);
    EXPECT_EQ(scene.Find("doomed"), nullptr);
    Frame();
    EXPECT_EQ(journal, (Journal{"s:Awake", "s:OnEnable", "s:Start", "s:Update", "s:LateUpdate"}));
}

TEST_F(SceneTest, DestroyingAParentTakesItsQueuedChildrenAndComponents) {
    Node* parent = scene.CreateNode("p");
    Node* child = parent->CreateChild("c");
    parent->AddComponent<Recorder>(&journal, "p");
    auto* cr = child->AddComponent<Recorder>(&journal, "c");
    journal.clear();
    // The flush follows the queue: cr is told first, child then has no component left to tell, and
    // parent goes last. The second request for parent must not repeat its callbacks.
    scene.Destroy(cr);
    scene.Destroy(child);
    scene.Destroy(parent);
    scene.Destroy(parent);
    scene.FlushDestroyed();
    EXPECT_EQ(scene.RootCount(), 0u);
    // The queued component goes first, then the whole tree parent first, each callback once.
    EXPECT_EQ(journal, (Journal{"c:OnDisable", "c:OnDestroy", "p:OnDisable", "p:OnDestroy"}));
    EXPECT_EQ(scene.LiveComponentCount(), 0u);
}

TEST_F(SceneTest, QueuedObjectsThatGoEarlierWithTheirTreeAreSkipped) {
    Node* parent = scene.CreateNode("p");
    Node* child = parent->CreateChild("c");
    auto* r = child->AddComponent<Recorder>(&journal, "c");
    journal.clear();
    scene.Destroy(r);
    scene.Destroy(child);
    // Takes the tree down now, while r and child are still queued. The flush below must pass over
    // both without another callback.
    scene.DestroyImmediate(parent);
    EXPECT_EQ(journal, (Journal{"c:OnDisable", "c:OnDestroy"}));
    scene.FlushDestroyed();
    EXPECT_EQ(journal.size(), 2u) << "nothing is told twice, nothing freed is touched";
    EXPECT_EQ(scene.LiveComponentCount(), 0u);
}

TEST_F(SceneTest, FindByPathSkipsMissingAndInactiveForSceneLookups) {
    Node* root = scene.CreateNode("Root");
    Node* bg = root->CreateChild("Bg");
    Node* btn = bg->CreateChild("btnUnlock");
    Node* deep = btn->CreateChild("Text");
    EXPECT_EQ(root->Find("Bg/btnUnlock/Text"), deep);
    EXPECT_EQ(root->Find("Bg/btnUnlock"), btn);
    EXPECT_EQ(root->Find("Bg/missing"), nullptr);
    EXPECT_EQ(root->Find("Bg//btnUnlock"), nullptr);
    EXPECT_EQ(root->Find(""), nullptr);
    EXPECT_EQ(scene.Find("Root/Bg/btnUnlock/Text"), deep);

    bg->SetActive(false);
    EXPECT_EQ(root->Find("Bg/btnUnlock/Text"), deep) << "a node's own lookup sees inactive children";
    EXPECT_EQ(scene.Find("Root/Bg/btnUnlock/Text"), nullptr) << "the scene lookup sees only active nodes";

    // Same names: the first active match wins for the scene, the first child for the node.
    Node* bg2 = root->CreateChild("Bg");
    Node* btn2 = bg2->CreateChild("btnUnlock");
    // The first Bg is inactive, so a lookup that stopped at the first name match would find
    // nothing; the scene goes on to the second Bg. The node's own lookup ignores activity and
    // stays with the first.
    EXPECT_EQ(scene.Find("Root/Bg/btnUnlock"), btn2);
    EXPECT_EQ(root->Find("Bg/btnUnlock"), btn);
}

TEST_F(SceneTest, RelativePathsRoundTrip) {
    Node* root = scene.CreateNode("Root");
    Node* a = root->CreateChild("A");
    Node* b = a->CreateChild("B");
    Node* c = root->CreateChild("C");
    EXPECT_EQ(b->Resolve(".."), a);
    EXPECT_EQ(b->Resolve("../../C"), c);
    EXPECT_EQ(b->Resolve("."), b);
    EXPECT_EQ(root->Resolve(".."), nullptr);
    // Covers all sixteen pairs, each node to itself included: the path written from one node must
    // lead Resolve to the other, up through shared parents and down again. From B to C, for
    // example, ../../C does so.
    for (Node* from : {root, a, b, c}) {
        for (Node* to : {root, a, b, c}) {
            EXPECT_EQ(from->Resolve(to->RelativePathFrom(*from)), to) << from->Name() << " -> " << to->Name();
        }
    }
}

TEST_F(SceneTest, SiblingOrder) {
    Node* root = scene.CreateNode("Root");
    Node* a = root->CreateChild("a");
    Node* b = root->CreateChild("b");
    Node* c = root->CreateChild("c");
    auto order = [&] {
        std::string s;
        for (size_t i = 0; i < root->ChildCount(); ++i) s += root->Child(i)->Name();
        return s;
    };
    c->SetAsFirstSibling();
    EXPECT_EQ(order(), "cab");
    c->SetAsLastSibling();
    EXPECT_EQ(order(), "abc");
    // The index is where the node ends up: abc becomes bac, with a at 1. An index past the end
    // means last, so 99 then gives bca and a reports 2.
    a->SetSiblingIndex(1);
    EXPECT_EQ(order(), "bac");
    a->SetSiblingIndex(99);
    EXPECT_EQ(order(), "bca");
    EXPECT_EQ(b->SiblingIndex(), 0);
    EXPECT_EQ(a->SiblingIndex(), 2);
}

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(SceneTest, WorldPoseComposesParents) {
    Node* parent = scene.CreateNode("parent");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 90, 0});
    parent->SetLocalScale(2);
    Node* child = parent->CreateChild("child");
    // The local offset is scaled, turned, then moved by the parent: (0, 0, 1) becomes (0, 0, 2),
    // then (2, 0, 0), then (12, 0, 0).
    child->SetLocalPosition({0, 0, 1});
    // Turned 90 degrees about up, forward becomes right; scaled by two.
    ExpectNear(child->Position(), {12, 0, 0});
    ExpectNear(child->Forward(), {1, 0, 0});
    // Setting a world position runs the same steps backwards: (10, 4, 0) less the parent's
    // position is (0, 4, 0), the turn about the up axis leaves that alone, and halving it gives
    // (0, 2, 0).
    child->SetPosition({10, 4, 0});
    ExpectNear(child->LocalPosition(), {0, 2, 0});
    ExpectNear(parent->InverseTransformPoint(child->Position()), child->LocalPosition());
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPoseAndActivity) {
    Node* a = scene.CreateNode("a");
    a->SetLocalPosition({1, 2, 3});
    a->SetLocalEulerAngles({0, 45, 0});
    Node* b = scene.CreateNode("b");
    b->SetLocalPosition({-5, 0, 0});
    b->SetLocalEulerAngles({0, 0, 30});
    b->SetLocalScale({2, 2, 2});
    Node* item = a->CreateChild("item");
    item->SetLocalPosition({0, 1, 0});
    item->AddComponent<Recorder>(&journal, "i");
    const Vec3 pos = item->Position();
    const Quat rot = item->Rotation();
    journal.clear();

    b->SetActive(false);
    // The world pose is kept by default, so the local pose has to change: under a parent scaled by
    // two, a lossy scale of one means the local scale is halved.
    item->SetParent(b);
    ExpectNear(item->Position(), pos);
    EXPECT_LT(Quat::Angle(item->Rotation(), rot), 0.01f);
    ExpectNear(item->LossyScale(), {1, 1, 1});
    EXPECT_EQ(journal, (Journal{"i:OnDisable"})) << "moving under an inactive parent disables";

    // With false the local pose is kept instead, so as a root its world position equals its local
    // one. Leaving the inactive parent enables the component again without waiting for a frame.
    item->SetParent(nullptr, false);
    EXPECT_EQ(journal, (Journal{"i:OnDisable", "i:OnEnable"}));
    ExpectNear(item->Position(), item->LocalPosition());
    EXPECT_EQ(item->Parent(), nullptr);
    EXPECT_EQ(scene.RootCount(), 3u);

    auto log = Log::Instance().Capture();
    // Puts a under item first, so the next call would put item under its own child. That call must
    // be refused with an error and leave item a root.
    a->SetParent(item);
    item->SetParent(a);  // would make a cycle
    EXPECT_TRUE(log->Contains(LogLevel::Error, "descendant"));
    EXPECT_EQ(item->Parent(), nullptr);
}

TEST_F(SceneTest, ComponentsInChildrenWithAndWithoutInactive) {
    Node* root = scene.CreateNode("root");
    Node* on = root->CreateChild("on");
    Node* off = root->CreateChild("off");
    Node* deep = off->CreateChild("deep");
    off->SetActive(false);
    auto* r1 = root->AddComponent<Recorder>(&journal, "1");
    auto* r2 = on->AddComponent<Recorder>(&journal, "2");
    // The node deep is active itself but sits under the inactive off, so the default search leaves
    // r3 out and a search with true reaches it.
    auto* r3 = deep->AddComponent<Recorder>(&journal, "3");
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(), (std::vector<Recorder*>{r1, r2}));
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true), (std::vector<Recorder*>{r1, r2, r3}));
    EXPECT_EQ(off->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(off->GetComponentInChildren<Recorder>(true), r3);
    EXPECT_EQ(deep->GetComponentInParent<Recorder>(), r3) << "the node itself comes first";
    EXPECT_EQ(off->GetComponentInParent<Recorder>(), r1);
    EXPECT_EQ(scene.FindComponent<Recorder>(), r1);
}

TEST_F(SceneTest, FixedStepsAndTriggersReachEnabledComponents) {
    Node* a = scene.CreateNode("a");
    Node* b = scene.CreateNode("b");
    auto* ra = a->AddComponent<Recorder>(&journal, "a");
    journal.clear();
    // Start comes before the first fixed step too, not just before Update, which this test doesn't
    // call at all.
    scene.FixedUpdate(0.02f);
    scene.SendTrigger(TriggerPhase::Enter, *a, *b);
    scene.SendTrigger(TriggerPhase::Stay, *a, *b);
    ra->SetEnabled(false);
    // Sent while ra is disabled, so it is lost and not saved for later. The single Exit in the
    // journal follows OnEnable and comes from the second send.
    scene.SendTrigger(TriggerPhase::Exit, *a, *b);
    ra->SetEnabled(true);
    scene.SendTrigger(TriggerPhase::Exit, *a, *b);
    EXPECT_EQ(journal, (Journal{"a:Start", "a:FixedUpdate", "a:Enter b", "a:Stay b", "a:OnDisable", "a:OnEnable",
                                "a:Exit b"}));
}

TEST_F(SceneTest, ApplicationEventsReachActiveEnabledComponentsOnly) {
    Node* on = scene.CreateNode("on");
    Node* off = scene.CreateNode("off");
    on->AddComponent<Recorder>(&journal, "on");
    off->AddComponent<Recorder>(&journal, "off");
    off->SetActive(false);
    journal.clear();
    scene.SendApplicationFocus(false);
    scene.SendApplicationPause(true);
    scene.SendApplicationFocus(true);
    scene.SendApplicationQuit();
    EXPECT_EQ(journal, (Journal{"on:Blur", "on:Pause", "on:Focus", "on:Quit"}));
}

// Deactivates a sibling's node while the scene walks its update list.
class Deactivator : public Component {
public:
    explicit Deactivator(Node* victim) : victim_(victim) {}
    void Update(float) override { victim_->SetActive(false); }

private:
    Node* victim_;
};

TEST_F(SceneTest, ChangesDuringAPassAreSafe) {
    Node* first = scene.CreateNode("first");
    Node* second = scene.CreateNode("second");
    first->AddComponent<Deactivator>(second);
    second->AddComponent<Recorder>(&journal, "v");
    journal.clear();
    // The journal has v:Start but no v:Update, so pending Starts run before the first Update of
    // the pass. The Deactivator's Update then disables v before its own turn comes.
    scene.Update(0.016f);
    EXPECT_EQ(journal, (Journal{"v:Start", "v:OnDisable"})) << "a component disabled earlier in the pass is skipped";
}

// Doesn't finish by itself, so the count stops rising only when the routine is stopped from
// outside. The pointer must stay valid until then.
Routine CountFrames(int* count) {
    while (true) {
        ++*count;
        co_await WaitFrame{};
    }
}

class Ticking : public Component {
public:
    explicit Ticking(int* count) : count_(count) {}
    void Start() override { StartRoutine(CountFrames(count_)); }

private:
    int* count_;
};

TEST_F(SceneTest, ComponentRoutinesEndWithDeactivationAndDestruction) {
    int ticks = 0;
    Node* n = scene.CreateNode("n");
    n->AddComponent<Ticking>(&ticks);
    // The order matters: Update runs Start, which starts the routine, Step then moves routines on,
    // and the flush comes last. A component queued for destruction therefore still gets its Step
    // in that frame.
    auto frame = [&] {
        Time::Instance().BeginFrame(1 / 60.0f);
        scene.Update(1 / 60.0f);
        RoutineRunner::Instance().Step();
        scene.FlushDestroyed();
    };
    frame();
    frame();
    EXPECT_EQ(ticks, 2);
    n->SetActive(false);
    frame();
    EXPECT_EQ(ticks, 2) << "deactivating the node stops its routines";
    EXPECT_EQ(RoutineRunner::Instance().Count(), 0u);

    Node* m = scene.CreateNode("m");
    auto* t = m->AddComponent<Ticking>(&ticks);
    frame();
    EXPECT_EQ(ticks, 3);
    // Queues the component alone; its node m stays. The node n is still inactive, so the rise from
    // 3 to 4 in the next frame comes from this component's routine.
    scene.Destroy(t);
    frame();
    EXPECT_EQ(ticks, 4) << "still ticks in the frame of the destroy call";
    frame();
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(RoutineRunner::Instance().Count(), 0u);
}

}  // namespace
