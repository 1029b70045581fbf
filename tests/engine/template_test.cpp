/*
 * Tests how JSON content becomes a prototype node tree, and how that tree or a live one is copied
 * into a scene. The fixture resets the singletons, captures the log and registers the test
 * components before each test, so a test starts with known types and an isolated record of
 * messages. Most data flows from an asset or inline JSON through the registered field names into a
 * Probe, then through Instantiate into a second Probe that helpers compare with the first.
 * References are compared by relative path, since a correct copy points at different objects in
 * the same places. Faults are checked through the captured log as well as through the resulting
 * tree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "engine/Singleton.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/template/Instantiate.h"
#include "engine/template/Template.h"

namespace {

using namespace engine;

enum class Shape { Box, House, Tree };

// Gives Probe a field declared in a base class, so registration through a base member pointer and
// the copying of inherited values are both exercised.
struct ProbeBase : Component {
    float inherited = 0;
};

// Holds one field of every kind, and what its references were when Awake ran.
struct Probe : ProbeBase {
    int count = 0;
    float speed = 0;
    double weight = 0;
    bool flag = false;
    std::string label;
    Vec2 uv;
    Vec3 offset;
    Quat turn;
    Color tint;
    // Box is both the first enumerator and the default, so tests that must prove a value was
    // really read or copied use House or Tree.
    Shape shape = Shape::Box;
    Node* target = nullptr;
    Probe* partner = nullptr;
    std::vector<Node*> points;
    std::vector<Vec3> path;
    std::vector<std::string> names;
    std::vector<Shape> shapes;
    std::vector<Probe*> peers;
    // Typed as the base class, so it can refer to a component of another type, including one that
    // is not registered.
    Component* any = nullptr;

    // These three are left out of the registration. A copy's values therefore come from its own
    // Awake call and not from the source's fields.
    Node* targetAtAwake = nullptr;
    Probe* partnerAtAwake = nullptr;
    int awakeCount = 0;
    void Awake() override {
        targetAtAwake = target;
        partnerAtAwake = partner;
        ++awakeCount;
    }
};

// A second registered type. It shows that components other than Probe are loaded and copied, and
// it supplies the conflicting registrations in the registry test.
struct Marker : Component {
    int id = 0;
};

// Kept out of RegisterTestComponents on purpose of the tests that need a component type the
// registry does not know.
struct Unlisted : Component {};

// The strings given here are the keys used in the JSON and in log messages such as "Probe.speed",
// so renaming one means changing the assets and the expected messages too. SetUp calls this for
// each test, and the registry test calls it a second time to show that repeating it changes
// nothing.
void RegisterTestComponents() {
    // One table serves both the single enum and the list of enums. Its order also shows in the
    // expected error text: "Box", "House", "Tree".
    const std::initializer_list<std::pair<std::string_view, Shape>> shapes = {
        {"Box", Shape::Box}, {"House", Shape::House}, {"Tree", Shape::Tree}};
    ComponentRegistry::Instance()
        .Register<Probe>("Probe")
        .Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("weight", &Probe::weight)
        .Field("flag", &Probe::flag)
        .Field("label", &Probe::label)
        .Field("uv", &Probe::uv)
        .Field("offset", &Probe::offset)
        .Field("turn", &Probe::turn)
        .Field("tint", &Probe::tint)
        .Enum("shape", &Probe::shape, shapes)
        .Field("inherited", &ProbeBase::inherited)
        .Field("target", &Probe::target)
        .Field("partner", &Probe::partner)
        .Field("points", &Probe::points)
        .Field("path", &Probe::path)
        .Field("names", &Probe::names)
        .Enum("shapes", &Probe::shapes, shapes)
        .Field("peers", &Probe::peers)
        .Field("any", &Probe::any);
    ComponentRegistry::Instance().Register<Marker>("Marker").Field("id", &Marker::id);
}

// True when one log line at `level` mentions every piece.
bool Logged(const MemoryLogSink& sink, LogLevel level, std::initializer_list<std::string_view> pieces) {
    // The pieces must all be in the same entry, in any order, and the level must match exactly: a
    // warning with the right text does not satisfy a search for an error.
    return std::any_of(sink.Entries().begin(), sink.Entries().end(), [&](const MemoryLogSink::Entry& e) {
        return e.level == level && std::all_of(pieces.begin(), pieces.end(), [&](std::string_view piece) {
                   return e.message.find(piece) != std::string::npos;
               });
    });
}

// Where a reference points, seen from the referring component's node ("" for null), so that a
// copy can be compared with its source.
std::string PathOf(const Component& owner, const Node* target) {
    // Equal paths show equal positions relative to each owner, not the same object.
    // ExpectReferencesInside complements this by checking which tree the target belongs to.
    return target ? target->RelativePathFrom(owner.node()) : "";
}
std::string PathOf(const Component& owner, const Component* target) {
    // A component is reduced to its node, so two components on one node give the same path. Tests
    // that care which component it is compare pointers directly.
    return target ? PathOf(owner, &target->node()) : "";
}

// Values are compared exactly, floats included, because a copy should carry the same value and not
// a recomputed one. Node and component references go through PathOf, since their pointers are
// meant to differ.
void ExpectSameFields(const Probe& a, const Probe& b) {
    EXPECT_EQ(a.count, b.count);
    EXPECT_EQ(a.speed, b.speed);
    EXPECT_EQ(a.weight, b.weight);
    EXPECT_EQ(a.flag, b.flag);
    EXPECT_EQ(a.label, b.label);
    EXPECT_EQ(a.uv, b.uv);
    EXPECT_EQ(a.offset, b.offset);
    EXPECT_EQ(a.turn, b.turn);
    EXPECT_EQ(a.tint, b.tint);
    EXPECT_EQ(a.shape, b.shape);
    EXPECT_EQ(a.inherited, b.inherited);
    EXPECT_EQ(a.path, b.path);
    EXPECT_EQ(a.names, b.names);
    EXPECT_EQ(a.shapes, b.shapes);
    EXPECT_EQ(PathOf(a, a.target), PathOf(b, b.target));
    EXPECT_EQ(PathOf(a, a.partner), PathOf(b, b.partner));
    // The sizes must match before the loop indexes both lists. A failed ASSERT returns from this
    // helper only, so the remaining checks here are skipped while the calling test goes on.
    ASSERT_EQ(a.points.size(), b.points.size());
    for (size_t i = 0; i < a.points.size(); ++i) EXPECT_EQ(PathOf(a, a.points[i]), PathOf(b, b.points[i])) << i;
    ASSERT_EQ(a.peers.size(), b.peers.size());
    for (size_t i = 0; i < a.peers.size(); ++i) EXPECT_EQ(PathOf(a, a.peers[i]), PathOf(b, b.peers[i])) << i;
}

// Every reference of every Probe under `root` stays inside `root`'s tree.
void ExpectReferencesInside(const Node& root) {
    for (const Probe* p : root.GetComponentsInChildren<Probe>(true)) {
        // Null counts as inside, because lists may hold empty entries. The root has to count as
        // well: the first entry of Item's points is Item's own root.
        const auto inside = [&](const Node* n) { return n == nullptr || n->IsChildOf(root); };
        EXPECT_TRUE(inside(p->target)) << p->node().FullPath();
        EXPECT_TRUE(inside(p->partner ? &p->partner->node() : nullptr)) << p->node().FullPath();
        for (const Node* n : p->points) EXPECT_TRUE(inside(n)) << p->node().FullPath();
        for (const Probe* q : p->peers) EXPECT_TRUE(inside(q ? &q->node() : nullptr)) << p->node().FullPath();
    }
}

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first so that it cannot undo the setup below it, and so that state from
        // an earlier test does not leak in.
        SingletonRegistry::ResetAll();
        // Capturing starts before registration, so a message logged while registering would also
        // show up in the tests that expect an empty log.
        sink = Log::Instance().Capture();
        RegisterTestComponents();
        Resources::Instance().SetRoot(TORNADO_TEST_ASSET_DIR);
    }
    void TearDown() override { SingletonRegistry::ResetAll(); }

    // Repeated calls within a test give the same cached template, so its values can serve as the
    // expected ones after copies have been made from it.
    const Template& Item() {
        const Template* item = Resources::Instance().LoadTemplate("Prefab/Test/Item");
        EXPECT_NE(item, nullptr);
        return *item;
    }

    std::shared_ptr<MemoryLogSink> sink;
};

TEST_F(TemplateTest, ReadsEveryFieldKindAndResolvesReferencesAfterTheTreeIsBuilt) {
    const Node& root = Item().Root();
    EXPECT_EQ(root.Name(), "Item");
    EXPECT_EQ(root.Layer(), 8);
    EXPECT_EQ(root.Tag(), "Item");
    EXPECT_EQ(root.LocalPosition(), Vec3(1, 2, 3));
    // A node's rotation is expected in normalized form, while the plain Quat field `turn` further
    // down is compared with the Euler result as it stands.
    EXPECT_EQ(root.LocalRotation(), Quat::Euler(0, 90, 0).Normalized());
    EXPECT_EQ(root.LocalScale(), Vec3(2, 2, 2));
    // A prototype tree belongs to no running scene, which is also why its Awake count stays 0
    // below.
    EXPECT_FALSE(root.IsLive());

    const Probe* p = root.GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 7);
    EXPECT_FLOAT_EQ(p->speed, 1.5f);
    EXPECT_DOUBLE_EQ(p->weight, 0.25);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->label, "crate");
    EXPECT_EQ(p->uv, Vec2(0.5f, 0.25f));
    EXPECT_EQ(p->offset, Vec3(1, 2, 3));
    EXPECT_EQ(p->turn, Quat::Euler(0, 90, 0));
    // Hex 80 is 128, and 128/255 is not exactly 0.5, so the expected colour is parsed from text
    // instead of being written as 0.5.
    EXPECT_EQ(p->tint, *Color::ParseHtml("#FF8000"));
    EXPECT_EQ(p->shape, Shape::House);
    EXPECT_FLOAT_EQ(p->inherited, 4.5f);
    EXPECT_EQ(p->path, (std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}}));
    EXPECT_EQ(p->names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(p->shapes, (std::vector<Shape>{Shape::Tree, Shape::Box}));

    // "Other" comes after the Probe that points at it: references wait for the whole tree.
    const Node* other = root.Find("Other");
    const Probe* otherProbe = other->GetComponent<Probe>();
    EXPECT_EQ(p->target, root.Find("Body/Mesh"));
    EXPECT_EQ(p->partner, otherProbe);
    // The null entry keeps its place, so the list has four elements and later indices do not
    // shift. The const_cast only makes the pointer types match for the comparison.
    EXPECT_EQ(p->points, (std::vector<Node*>{const_cast<Node*>(&root), root.Find("Body"), nullptr, root.Find("Other")}));
    // The second peer is the Probe that owns the list: a component may refer to itself.
    EXPECT_EQ(p->peers, (std::vector<Probe*>{const_cast<Probe*>(otherProbe), const_cast<Probe*>(p)}));
    EXPECT_EQ(otherProbe->target, &root);
    EXPECT_EQ(otherProbe->partner, p);
    EXPECT_FALSE(otherProbe->Enabled());
    EXPECT_EQ(otherProbe->tint, Color(0, 0.5f, 1, 0.5f));
    EXPECT_EQ(root.Find("Body/Mesh")->GetComponent<Marker>()->id, 3);
    EXPECT_FALSE(root.Find("Body/Mesh")->ActiveSelf());
    EXPECT_EQ(p->awakeCount, 0) << "prototypes never run a lifecycle";
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(sink->Entries().empty()) << sink->Entries().front().message;
}

TEST_F(TemplateTest, InstantiateCopiesEveryFieldAndPointsInnerReferencesAtTheCopy) {
    Scene scene;
    const Template& item = Item();
    Node* copy = Instantiate(item, nullptr, &scene);
    ASSERT_NE(copy, nullptr);
    // Only the root's name gets the suffix. The children keep theirs, which lets the same relative
    // paths work in both the source and the copy.
    EXPECT_EQ(copy->Name(), "Item(Clone)");
    EXPECT_EQ(copy->GetScene(), &scene);
    EXPECT_EQ(copy->Child(0)->Name(), "Body");
    EXPECT_EQ(copy->Child(1)->Name(), "Other");
    EXPECT_EQ(copy->Layer(), 8);
    EXPECT_EQ(copy->Tag(), "Item");
    EXPECT_EQ(copy->LocalPosition(), item.Root().LocalPosition());
    EXPECT_EQ(copy->LocalRotation(), item.Root().LocalRotation());
    EXPECT_EQ(copy->LocalScale(), item.Root().LocalScale());
    EXPECT_EQ(copy->Find("Other")->Layer(), 2);
    EXPECT_FALSE(copy->Find("Body/Mesh")->ActiveSelf());
    EXPECT_EQ(copy->Find("Body/Mesh")->GetComponent<Marker>()->id, 3);
    EXPECT_FALSE(copy->Find("Other")->GetComponent<Probe>()->Enabled());

    // "." resolves to the starting node itself, so the loop covers the Probe on the root and the
    // one on "Other", which refer to each other.
    for (const char* path : {".", "Other"}) {
        SCOPED_TRACE(path);
        const Probe* source = const_cast<Node&>(item.Root()).Resolve(path)->GetComponent<Probe>();
        const Probe* copied = copy->Resolve(path)->GetComponent<Probe>();
        ExpectSameFields(*source, *copied);
    }
    // ExpectSameFields has shown that the references have the right paths; this shows that they
    // lie in the copy and do not lead back into the prototype.
    ExpectReferencesInside(*copy);
}

TEST_F(TemplateTest, InstantiateOfALiveNodeCopiesCurrentValuesAndKeepsOutsideReferences) {
    Scene scene;
    Node* world = scene.CreateNode("World");
    // No scene is passed here; the copy belongs to the scene of its parent.
    Node* first = Instantiate(Item(), world);
    Probe* p = first->GetComponent<Probe>();
    // These edits make the live node differ from its template, so the second copy can pass only if
    // it takes its values from the node and not from the asset.
    p->speed = 9;
    p->label = "changed";
    p->shapes = {Shape::House};
    p->target = world;  // outside the copied tree
    // This entry was null in the template. Giving it an inner node checks that remapping follows
    // the current list contents.
    p->points[2] = first->Find("Body/Mesh");
    first->Find("Other")->GetComponent<Probe>()->SetEnabled(true);

    Node* second = Instantiate(*first);
    ASSERT_NE(second, nullptr);
    // The suffix is added to the source's current name, "Item(Clone)", and is not replaced or
    // collapsed.
    EXPECT_EQ(second->Name(), "Item(Clone)(Clone)");
    EXPECT_EQ(second->Parent(), nullptr) << "no parent given: a root of the source's scene";
    EXPECT_EQ(second->GetScene(), &scene);
    const Probe* q = second->GetComponent<Probe>();
    EXPECT_EQ(q->speed, 9);
    EXPECT_EQ(q->label, "changed");
    EXPECT_EQ(q->shapes, std::vector<Shape>{Shape::House});
    // `world` is not part of the copied tree and has no counterpart there, so the pointer is kept
    // as it is. The points entry checked next does have a counterpart and must move to it.
    EXPECT_EQ(q->target, world);
    EXPECT_EQ(q->points[2], second->Find("Body/Mesh"));
    EXPECT_EQ(q->partner, second->Find("Other")->GetComponent<Probe>());
    EXPECT_TRUE(q->partner->Enabled());
    EXPECT_EQ(q->partner->partner, q);
    // In the source this reference went from the child "Other" up to its root, so in the copy it
    // must lead to the new root.
    EXPECT_EQ(q->partner->target, second);
}

TEST_F(TemplateTest, AwakeInTheCopySeesRemappedReferences) {
    Node* copy = Instantiate(Item());
    ASSERT_NE(copy, nullptr);
    // With neither parent nor scene given, the copy goes into the active scene.
    EXPECT_EQ(copy->GetScene(), &SceneManager::Instance().Active());
    const Probe* p = copy->GetComponent<Probe>();
    // The count is exactly 1: Awake ran once on the copy.
    EXPECT_EQ(p->awakeCount, 1);
    EXPECT_EQ(p->targetAtAwake, copy->Find("Body/Mesh"));
    // "Other" comes later in the tree than the root's Probe. This holds only if the whole tree is
    // built and its references remapped before the first Awake runs; waking each component as it
    // is made would expose an unfinished reference.
    EXPECT_EQ(p->partnerAtAwake, copy->Find("Other")->GetComponent<Probe>());
    // A disabled component still wakes, and sees its references too.
    const Probe* other = copy->Find("Other")->GetComponent<Probe>();
    EXPECT_EQ(other->awakeCount, 1);
    EXPECT_EQ(other->targetAtAwake, copy);
    EXPECT_EQ(other->partnerAtAwake, p);
}

TEST_F(TemplateTest, UnregisteredComponentsAreSkippedAndReferencesToThemBecomeNull) {
    Scene scene;
    Node* source = scene.CreateNode("Source");
    Node* child = scene.CreateNode("Child", source);
    Probe* p = source->AddComponent<Probe>();
    // The reference points inside the copied tree, but at a component that will have no
    // counterpart in the copy.
    p->any = child->AddComponent<Unlisted>();
    p->partner = child->AddComponent<Probe>();
    p->target = child;

    Node* copy = Instantiate(*source);
    ASSERT_NE(copy, nullptr);
    // The message carries the node's full path, so the skipped component can be found in a large
    // tree.
    EXPECT_TRUE(Logged(*sink, LogLevel::Error, {"unregistered", "Unlisted", "Source/Child"}));
    Node* copiedChild = copy->Find("Child");
    EXPECT_EQ(copiedChild->GetComponent<Unlisted>(), nullptr);
    // Unlike a reference to something outside the tree, this one is not kept: it would tie the
    // copy to a component inside its source.
    EXPECT_EQ(copy->GetComponent<Probe>()->any, nullptr);
    // Only the unregistered component is lost. Its node and the Probe beside it are copied, and
    // references to them are remapped as usual.
    EXPECT_EQ(copy->GetComponent<Probe>()->target, copiedChild);
    EXPECT_EQ(copy->GetComponent<Probe>()->partner, copiedChild->GetComponent<Probe>());
}

TEST_F(TemplateTest, LocalPoseIsKeptUnderTheNewParentOrSetFromAWorldPose) {
    Scene scene;
    Node* parent = scene.CreateNode("Parent");
    // The parent is both moved and turned, so local and world values differ and mixing them up
    // would fail the checks below.
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 90, 0});

    Node* kept = Instantiate(Item(), parent);
    EXPECT_EQ(kept->Parent(), parent);
    // The local position stays (1, 2, 3), so the copy's world position depends on the parent.
    EXPECT_EQ(kept->LocalPosition(), Item().Root().LocalPosition());

    const Vec3 where{3, 4, 5};
    const Quat facing = Quat::Euler(0, 45, 0);
    // This overload takes a world pose, which has to be converted to the parent's space. With the
    // parent turned 90 degrees about Y and a wanted facing of 45, the local turn comes out as 45 -
    // 90 = -45 degrees.
    Node* placed = Instantiate(Item(), where, facing, parent);
    // Converting to local space and back rounds, so the pose is checked within a tolerance. The
    // scale is not part of the given pose and still comes from the template.
    EXPECT_LT(Vec3::Distance(placed->Position(), where), 1e-4f);
    EXPECT_LT(Quat::Angle(placed->Rotation(), facing), 0.01f);
    EXPECT_EQ(placed->LocalScale(), Item().Root().LocalScale());
}

TEST_F(TemplateTest, APrototypeParentOrAMismatchedSceneIsRefused) {
    Scene scene;
    Scene elsewhere;
    Node* live = scene.CreateNode("Live");
    // A prototype is not live, so it cannot be the parent of a live copy.
    auto prototype = NodeFactory::CreatePrototype("Proto");
    EXPECT_EQ(Instantiate(Item(), prototype.get()), nullptr);
    // The parent already fixes the scene. Naming a different one is a contradiction, and the call
    // returns null without choosing either.
    EXPECT_EQ(Instantiate(Item(), live, &elsewhere), nullptr);
    // A refused call must leave nothing behind: no child under either parent and no root in the
    // other scene.
    EXPECT_EQ(prototype->ChildCount(), 0u);
    EXPECT_EQ(elsewhere.RootCount(), 0u);
    EXPECT_EQ(live->ChildCount(), 0u);
    EXPECT_TRUE(Logged(*sink, LogLevel::Error, {"Instantiate", "Proto"}));
}

// One row of the table below: a label for the trace, the input, and the level and text of the
// message it must cause.
struct BadContent {
    const char* what;
    const char* json;
    LogLevel level;
    const char* message;
    bool loads;  // the template is still built (the fault only costs a part of it)
};

TEST_F(TemplateTest, BadContentIsLoggedWithItsPathAndNeverBreaksTheLoad) {
    // The first three rows leave no usable root, so no template results; in the others only the
    // faulty part is dropped. Warnings are expected for unknown keys and for references that find
    // nothing, errors for the rest. Two details: 1e12 is a valid JSON number but too large for a
    // 32-bit int, whose maximum is 2147483647, and "element 1" counts from zero, so it means the
    // "x" after the valid first point.
    const BadContent cases[] = {
        {"malformed", R"({"name": "R", )", LogLevel::Error, "malformed JSON", false},
        {"not an object", R"([1, 2])", LogLevel::Error, "must be a JSON object", false},
        {"root without name", R"({"layer": 3})", LogLevel::Error, "root node has no name", false},
        {"child without name", R"({"name": "R", "children": [{"layer": 1}]})", LogLevel::Error, "child node has no name",
         true},
        {"unknown class", R"({"name": "R", "components": [{"class": "Nope"}]})", LogLevel::Error,
         "unknown component class 'Nope'", true},
        {"unknown field", R"({"name": "R", "components": [{"class": "Probe", "sped": 1}]})", LogLevel::Warning,
         "Probe.sped: unknown field", true},
        {"wrong field type", R"({"name": "R", "components": [{"class": "Probe", "speed": "fast"}]})", LogLevel::Error,
         "Probe.speed: expected a number, got string \"fast\"", true},
        {"int out of range", R"({"name": "R", "components": [{"class": "Probe", "count": 1e12}]})", LogLevel::Error,
         "Probe.count: expected an integer", true},
        {"bad colour", R"({"name": "R", "components": [{"class": "Probe", "tint": "#GG0000"}]})", LogLevel::Error,
         "Probe.tint: expected a colour", true},
        {"bad list element", R"({"name": "R", "components": [{"class": "Probe", "path": [[1, 2, 3], "x"]}]})",
         LogLevel::Error, "Probe.path: element 1", true},
        {"unknown enum", R"({"name": "R", "components": [{"class": "Probe", "shape": "Circle"}]})", LogLevel::Error,
         "Probe.shape: expected one of \"Box\", \"House\", \"Tree\"", true},
        {"unresolved path", R"({"name": "R", "components": [{"class": "Probe", "target": "Missing/Node"}]})",
         LogLevel::Warning, "Probe.target: no node at path 'Missing/Node'", true},
        {"reference of wrong type", R"({"name": "R", "components": [{"class": "Probe", "target": 5}]})",
         LogLevel::Error, "Probe.target: expected a relative path or null", true},
        {"no such component there",
         R"({"name": "R", "components": [{"class": "Probe", "partner": "Kid"}], "children": [{"name": "Kid"}]})",
         LogLevel::Warning, "Probe.partner: no component of the field's type on the node at 'Kid'", true},
        {"unknown node key", R"({"name": "R", "colour": 1})", LogLevel::Warning, "unknown key 'colour'", true},
        {"bad scale", R"({"name": "R", "scale": "big"})", LogLevel::Error, "'scale': expected a number or [x, y, z]",
         true},
        {"bad position", R"({"name": "R", "position": [1, "2", 3]})", LogLevel::Error, "'position': expected [x, y, z]",
         true},
        {"components not a list", R"({"name": "R", "components": {"class": "Probe"}})", LogLevel::Error,
         "'components': expected a list", true},
        {"nested without a source", R"({"name": "R", "children": [{"template": "Prefab/X"}]})", LogLevel::Error,
         "nested template 'Prefab/X' could not be placed", true},
    };
    for (const BadContent& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a message from an earlier row could satisfy a later one.
        sink->Clear();
        // No source for nested templates is passed, which is what makes the last row fail to place
        // its child.
        const auto loaded = Template::FromJson(c.json, "Prefab/Test/Bad");
        EXPECT_EQ(loaded != nullptr, c.loads);
        EXPECT_TRUE(Logged(*sink, c.level, {"Prefab/Test/Bad", c.message}))
            << (sink->Entries().empty() ? "nothing logged" : sink->Entries().front().message);
        if (!loaded) continue;
        EXPECT_EQ(loaded->Root().Name(), "R");
        // Rows about nodes have no Probe, so the checks on defaults apply only where one was
        // created.
        if (const Probe* p = loaded->Root().GetComponent<Probe>()) {
            // Whatever was wrong, the defaults stay.
            EXPECT_EQ(p->speed, 0);
            EXPECT_EQ(p->count, 0);
            EXPECT_EQ(p->tint, Color());
            // In the bad list row the first point was valid, yet the list must stay empty: a list
            // is taken whole or not at all.
            EXPECT_TRUE(p->path.empty());
            EXPECT_EQ(p->shape, Shape::Box);
            EXPECT_EQ(p->target, nullptr);
            EXPECT_EQ(p->partner, nullptr);
        }
    }
}

TEST_F(TemplateTest, TemplatesAreCachedAndFailuresAreLoggedOnce) {
    Resources& resources = Resources::Instance();
    const Template* item = resources.LoadTemplate("Prefab/Test/Item");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->SourcePath(), "Prefab/Test/Item");
    EXPECT_EQ(resources.LoadTemplate("Prefab/Test/Item"), item);
    // Paths are normalized before the lookup, so "./" and a doubled slash lead to the same cache
    // entry.
    EXPECT_EQ(resources.LoadTemplate("./Prefab//Test/Item"), item);

    // Failures are remembered like successes: three rounds of requests return null each time but
    // log only one line per path.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(resources.LoadTemplate("Prefab/Test/Missing"), nullptr);
        EXPECT_EQ(resources.LoadTemplate("Prefab/Test/Broken"), nullptr);
    }
    EXPECT_EQ(sink->Count("Prefab/Test/Missing"), 1u);
    EXPECT_EQ(sink->Count("Prefab/Test/Broken: malformed JSON"), 1u);

    // The pointer `item` is not used after this point, since the cache that supplied it has been
    // emptied.
    resources.ClearCache();
    sink->Clear();
    EXPECT_EQ(resources.LoadTemplate("Prefab/Test/Missing"), nullptr);
    EXPECT_EQ(sink->Count("Prefab/Test/Missing"), 1u) << "a cleared cache tries again";
    EXPECT_NE(resources.LoadTemplate("Prefab/Test/Item"), nullptr);
}

TEST_F(TemplateTest, NestedTemplatesArePlacedWithTheEntrysOverrides) {
    const Template* holder = Resources::Instance().LoadTemplate("Prefab/Test/Holder");
    ASSERT_NE(holder, nullptr);
    const Node& root = holder->Root();
    ASSERT_EQ(root.ChildCount(), 2u);
    // This entry overrides the name and position. The second child overrides neither and so keeps
    // "Item" and (1, 2, 3), without a clone suffix.
    const Node& slot = *root.Child(0);
    EXPECT_EQ(slot.Name(), "Slot");
    EXPECT_EQ(slot.LocalPosition(), Vec3(5, 0, 0));
    EXPECT_EQ(slot.LocalRotation(), Item().Root().LocalRotation()) << "what the entry leaves out comes from the template";
    EXPECT_EQ(slot.Layer(), 8);
    // Two children, Body and Other, come from Item; the entry's own child "Extra" is added after
    // them, at index 2.
    ASSERT_EQ(slot.ChildCount(), 3u);
    EXPECT_EQ(slot.Child(2)->Name(), "Extra");
    EXPECT_EQ(root.Child(1)->Name(), "Item");
    EXPECT_EQ(root.Child(1)->LocalPosition(), Vec3(1, 2, 3));

    // The nested trees are copies with their own references; the holder's references reach into them.
    const Probe* nested = slot.GetComponent<Probe>();
    ASSERT_NE(nested, nullptr);
    // The fields match although the nodes have different names and parents, because PathOf
    // measures from each Probe's own node.
    ExpectSameFields(*Item().Root().GetComponent<Probe>(), *nested);
    ExpectReferencesInside(slot);
    ExpectReferencesInside(*root.Child(1));
    const Probe* own = root.GetComponent<Probe>();
    // The holder's paths can lead into a nested tree, so they have to be resolved after the nested
    // templates are in place.
    EXPECT_EQ(own->target, slot.Find("Body"));
    EXPECT_EQ(own->partner, nested);
    EXPECT_TRUE(sink->Entries().empty()) << sink->Entries().front().message;
}

TEST_F(TemplateTest, ANestedTemplateCycleIsLoggedAndCut) {
    const Template* a = Resources::Instance().LoadTemplate("Prefab/Test/CycleA");
    // The cycle does not fail the outer load: A is still usable, and only the entry that would
    // repeat it is cut.
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(Logged(*sink, LogLevel::Error,
                       {"template cycle: Prefab/Test/CycleA -> Prefab/Test/CycleB -> Prefab/Test/CycleA"}));
    // A holds a copy of B, whose own nested entry became an empty placeholder.
    const Node* b = a->Root().Find("B");
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->ChildCount(), 1u);
    // The placeholder keeps a name but has no children, which shows that the nesting stopped
    // there.
    EXPECT_EQ(b->Child(0)->Name(), "CycleA");
    EXPECT_EQ(b->Child(0)->ChildCount(), 0u);
}

TEST_F(TemplateTest, RegistrationIsIdempotentAndConflictsAreRefused) {
    const ComponentType* probe = ComponentRegistry::Instance().Find("Probe");
    ASSERT_NE(probe, nullptr);
    // Probe registers 19 fields. If a repeated registration appended them again, the count would
    // grow to 38.
    const size_t fields = probe->FieldCount();
    RegisterTestComponents();
    // The same pointer must come back, so code that holds a ComponentType stays valid after a
    // repeated registration.
    EXPECT_EQ(ComponentRegistry::Instance().Find("Probe"), probe);
    EXPECT_EQ(probe->FieldCount(), fields);
    EXPECT_TRUE(sink->Entries().empty());

    // The two conflicts differ: first a taken name with another type, then a registered type with
    // another name. A refused Register still returns something that accepts Field, so a chained
    // call needs no check in between.
    ComponentRegistry::Instance().Register<Marker>("Probe").Field("id", &Marker::id);
    ComponentRegistry::Instance().Register<Marker>("OtherMarker");
    // The first registration wins: "Probe" still stands for Probe, and the second name for Marker
    // was not added.
    EXPECT_EQ(ComponentRegistry::Instance().Find("Probe")->Type(), std::type_index(typeid(Probe)));
    EXPECT_EQ(ComponentRegistry::Instance().Find("OtherMarker"), nullptr);
    EXPECT_TRUE(Logged(*sink, LogLevel::Error, {"'Probe' is already the name of", "Probe"}));
    EXPECT_TRUE(Logged(*sink, LogLevel::Error, {"Marker", "is already registered as 'Marker'"}));

    // These components are not attached to a node; the name is looked up by type alone, and an
    // unregistered type gives an empty string.
    Probe live;
    Unlisted unlisted;
    EXPECT_EQ(ComponentRegistry::Instance().TypeNameOf(live), "Probe");
    EXPECT_EQ(ComponentRegistry::Instance().TypeNameOf(unlisted), "");
}

}  // namespace
