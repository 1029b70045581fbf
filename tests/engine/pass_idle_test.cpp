/*
 * Checks which components a scene steps in each pass when some are idle, disabled or on inactive
 * nodes, and in what order they run. Components write a line to a shared journal as they are
 * stepped, and the tests compare that journal with the expected list. A component can also run an
 * action in its update, which is how changes in the middle of a pass are tried. Whether a
 * component has already been started matters, as one that has not joins a pass later.
 */
#include <gtest/gtest.h>

#include "support/FreshEngineTest.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace {

using engine::Component;
using engine::ScenePass;
using IdleJournal = std::vector<std::string>;

// Notes its updates; an optional action runs in its update (before the note).
class PassNoter : public Component {
public:
    // The journal is borrowed and has to outlive the component.
    PassNoter(IdleJournal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
    void Update(float) override {
        // Running the action first means a change it makes is in force before any later component
        // has its turn.
        if (action) action();
        journal_->push_back(label_ + ":Update");
    }
    void LateUpdate(float) override { journal_->push_back(label_ + ":Late"); }
    std::function<void()> action;

private:
    IdleJournal* journal_;
    std::string label_;
};

class PassIdleTest : public engine::test::FreshEngineTest {
protected:
    PassNoter* Add(const std::string& label) {
        return scene.CreateNode(label)->AddComponent<PassNoter>(&journal, label);
    }
    IdleJournal Updates() {
        // Clearing first leaves just the lines of this one pass in the result.
        journal.clear();
        scene.Update(1 / 60.0f);
        return journal;
    }
    // Declared before the scene so that it is destroyed after it: the scene's components hold a
    // pointer to it.
    IdleJournal journal;
    engine::Scene scene;
};

TEST_F(PassIdleTest, SkippedComponentsComeBackInTheOrderTheyWoke) {
    PassNoter* a = Add("a");
    PassNoter* b = Add("b");
    PassNoter* c = Add("c");
    // This pass also starts all three, so in the cases below they can return in the very next
    // pass.
    EXPECT_EQ(Updates(), (IdleJournal{"a:Update", "b:Update", "c:Update"}));

    struct Case {
        std::string what;
        std::function<void()> leave;
        std::function<void()> back;
        IdleJournal without;
    };
    // Each case undoes what it did, so the next one begins with all three running. Coming back
    // must restore the place in the order: b returns between a and c, not at the end.
    const std::vector<Case> cases = {
        {"idle in the update", [&] { b->SetPassIdle(ScenePass::Update, true); },
         [&] { b->SetPassIdle(ScenePass::Update, false); }, {"a:Update", "c:Update"}},
        {"disabled", [&] { a->SetEnabled(false); }, [&] { a->SetEnabled(true); }, {"b:Update", "c:Update"}},
        {"node inactive", [&] { a->node().SetActive(false); }, [&] { a->node().SetActive(true); },
         {"b:Update", "c:Update"}},
        {"idle and disabled", [&] {
             // Two reasons to be skipped at once, and both have to be lifted before c runs again.
             c->SetPassIdle(ScenePass::Update, true);
             c->SetEnabled(false);
         },
         [&] {
             c->SetEnabled(true);
             c->SetPassIdle(ScenePass::Update, false);
         },
         {"a:Update", "b:Update"}},
    };
    for (const Case& test : cases) {
        test.leave();
        EXPECT_EQ(Updates(), test.without) << test.what;
        test.back();
        EXPECT_EQ(Updates(), (IdleJournal{"a:Update", "b:Update", "c:Update"})) << test.what << ", then back";
    }
}

TEST_F(PassIdleTest, IdleInOnePassStillStepsInTheOthers) {
    PassNoter* a = Add("a");
    // The mark belongs to one pass, so LateUpdate still writes its line.
    a->SetPassIdle(ScenePass::Update, true);
    EXPECT_TRUE(a->IsPassIdle(ScenePass::Update));
    EXPECT_FALSE(a->IsPassIdle(ScenePass::LateUpdate));
    journal.clear();
    scene.Update(1 / 60.0f);
    scene.LateUpdate(1 / 60.0f);
    EXPECT_EQ(journal, (IdleJournal{"a:Late"}));
}

// What one component does to a later one in its update counts in the same pass, as it would if
// the later one were looked at anyway.
TEST_F(PassIdleTest, ChangesEarlierInThePassCountForLaterComponents) {
    PassNoter* a = Add("a");
    PassNoter* b = Add("b");
    PassNoter* c = Add("c");
    b->SetPassIdle(ScenePass::Update, true);
    c->SetEnabled(false);
    // Starts a and b, but not c, which is disabled. That difference shows in the next two passes.
    Updates();
    a->action = [&] {
        b->SetPassIdle(ScenePass::Update, false);
        c->SetEnabled(true);
    };
    EXPECT_EQ(Updates(), (IdleJournal{"a:Update", "b:Update"})) << "c was never started: it starts next pass";
    EXPECT_EQ(Updates(), (IdleJournal{"a:Update", "b:Update", "c:Update"}));
    // Now a switches both off before their turn, so they drop out of the same pass.
    a->action = [&] {
        b->SetPassIdle(ScenePass::Update, true);
        c->SetEnabled(false);
    };
    EXPECT_EQ(Updates(), (IdleJournal{"a:Update"}));
    a->action = [&] {
        b->SetPassIdle(ScenePass::Update, false);
        c->SetEnabled(true);
    };
    EXPECT_EQ(Updates(), (IdleJournal{"a:Update", "b:Update", "c:Update"})) << "a started component runs at once";
}

// An idle mark set before the component is in a scene holds from its first frame on.
TEST_F(PassIdleTest, AComponentMadeIdleStartsButDoesNotUpdate) {
    auto* node = scene.CreateNode("n");
    auto owned = std::make_unique<PassNoter>(&journal, "n");
    // Set while the component still belongs to no node.
    owned->SetPassIdle(ScenePass::Update, true);
    PassNoter* noter = static_cast<PassNoter*>(node->AddComponent(std::move(owned)));
    EXPECT_EQ(Updates(), IdleJournal{});
    // Being idle holds back updates, not the start.
    EXPECT_TRUE(noter->IsStarted());
    noter->SetPassIdle(ScenePass::Update, false);
    EXPECT_EQ(Updates(), (IdleJournal{"n:Update"}));
}

}  // namespace
