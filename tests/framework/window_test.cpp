/*
 * Drives the window manager and its windows through real engine frames and checks in which order
 * they open, animate, mask, group and close. The FwWindow template overrides the window hooks to
 * append their names to one shared list, so a test can compare the whole sequence, even across
 * several windows. Tests usually load a window, edit its Info, open or close it through the
 * manager, run some frames and then compare the list, the node and the captured log. A second
 * fixture uses the same tools on the game's own tip box, checking its text, its timing and its
 * close animation.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FrameLoop.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Singleton.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "framework/bus/Send.h"
#include "framework/data/RefDataMgr.h"
#include "framework/settings/SettingsMgr.h"
#include "framework/ui/BaseWindowWrapper.h"
#include "framework/ui/UIRootTwoD.h"
#include "framework/ui/WindowInfo.h"
#include "framework/ui/WindowMgr.h"
#include "framework/ui/ZarvoMsgTipWindow.h"
#include "support/FreshEngineTest.h"

namespace {

using framework::BaseWindow;
using framework::OpenAnimType;
using framework::Send;
using framework::SendType;
using framework::UIRootTwoD;
using framework::WindowMgr;
using framework::WindowType;
using framework::ZarvoMsgTipWindow;

// What the test windows went through, in order, as "FwWindowA.OnOpen".
struct StepLog : engine::Singleton<StepLog> {
    // As an engine singleton the list goes away with the other singletons on a reset, so a
    // restarted test case begins with an empty record.
    std::vector<std::string> steps;
};

std::vector<std::string>& Steps() { return StepLog::Instance().steps; }

// Records every step and listens to one bus message while open.
template <class Self>
class FwWindow : public framework::BaseWindowWrapper<Self> {
public:
    using Base = framework::BaseWindowWrapper<Self>;

    void InitCtrl() override { Note("InitCtrl"); }
    void InitBtn() override { Note("InitBtn"); }
    void OnPreOpen() override { Note("OnPreOpen"); }
    void InitMsg() override {
        // Registered before the window shows.
        Note(this->node().ActiveSelf() ? "InitMsg(active)" : "InitMsg");
        Send::RegisterMsg(SendType::LangChange, framework::Handler(this, &FwWindow::OnLang));
    }
    void OnOpen() override { Note("OnOpen"); }
    void ClearMsg() override {
        Note("ClearMsg");
        // Has to build the handler from the same object and method as InitMsg did, or the bus
        // would have nothing to match it with.
        Send::UnregisterMsg(SendType::LangChange, framework::Handler(this, &FwWindow::OnLang));
    }
    void OnPreClose() override { Note("OnPreClose"); }
    void OnClose() override {
        Note("OnClose");
        Base::OnClose();
    }
    // Recorded before the base class acts, so it comes ahead of ClearMsg. Closing by type through
    // the manager does not pass through here, while a group close and a tap outside do; the
    // expected sequences tell those ways apart by this entry.
    void CloseWindow() override {
        Note("CloseWindow");
        Base::CloseWindow();
    }

    // Counts the language messages that were delivered, which shows whether the handler is
    // registered at a given moment.
    int messages = 0;

private:
    // The window's own name goes in front, so steps of several windows can share one list and
    // still be told apart.
    void Note(std::string_view step) { Steps().push_back(std::string(Self::kName) + "." + std::string(step)); }
    void OnLang(const framework::MsgArgs&) { ++messages; }
};

class FwWindowA : public FwWindow<FwWindowA> {
public:
    // The name serves to open the window by text and to mark its steps, and it has to fit the
    // template, which is called Win_ followed by this name.
    static constexpr std::string_view kName = "FwWindowA";
};
// Authored on the modal layer.
class FwWindowB : public FwWindow<FwWindowB> {
public:
    static constexpr std::string_view kName = "FwWindowB";
};
// Authored to close on a tap beside its content.
class FwWindowC : public FwWindow<FwWindowC> {
public:
    static constexpr std::string_view kName = "FwWindowC";
};

// Builds the expected entries for one window: "FwWindowA" with "OnOpen" gives "FwWindowA.OnOpen".
std::vector<std::string> Named(std::string_view window, std::initializer_list<std::string_view> steps) {
    std::vector<std::string> out;
    for (std::string_view step : steps) out.push_back(std::string(window) + "." + std::string(step));
    return out;
}

// Looks for one exact entry wherever it stands in the list, for checks where only the presence of
// a step matters.
bool Has(std::string_view step) {
    for (const std::string& s : Steps()) {
        if (s == step) return true;
    }
    return false;
}

class WindowTest : public engine::test::FreshEngineTest {
protected:
    void SetUp() override {
        FreshEngineTest::SetUp();
        Prepare(TORNADO_TEST_ASSET_DIR);
    }

    void Prepare(const std::string& assets) {
        engine::Resources::Instance().SetRoot(assets);
        sink = engine::Log::Instance().Capture();
    }

    // Gives each round of a loop new managers and windows. Window pointers from before the call
    // must not be used afterwards, and since the asset root and the log capture belong to the old
    // singletons they are set up again.
    void Restart() {
        engine::SingletonRegistry::ResetAll();
        Prepare(TORNADO_TEST_ASSET_DIR);
    }

    static WindowMgr& mgr() { return WindowMgr::Instance(); }

    // Whole frames of the engine, so scene updates, routines and tweens all run.
    static void Run(float seconds, float dt = 0.05f) {
        // The small margin absorbs the rounding error of the summed float steps: 0.2 seconds at
        // 0.05 are meant to be four frames, and without the margin a sum just under 0.2 would add
        // a fifth.
        for (float t = 0; t < seconds - 1e-4f; t += dt) engine::FrameLoop(engine::SceneManager::Instance().Active()).Step(dt);
    }

    template <class T>
    static T* Loaded() {
        // Asking for the instance loads the window but does not open it. The check here does not
        // stop the test, so callers assert on the pointer before using it.
        T* window = T::Instance();
        EXPECT_NE(window, nullptr) << T::kName;
        return window;
    }

    std::shared_ptr<engine::MemoryLogSink> sink;
};

TEST_F(WindowTest, OpenAndCloseRunTheStepsInOrderForEveryAnimationEvenWhilePaused) {
    struct Case {
        OpenAnimType type;
        bool animated;
    };
    // None and Custom finish within the call itself. Custom has no animation of its own and logs a
    // message saying so, which is counted below.
    const Case cases[] = {
        {OpenAnimType::None, false},  {OpenAnimType::Position, true},      {OpenAnimType::Scale, true},
        {OpenAnimType::Alpha, true},  {OpenAnimType::ScaleAndAlpha, true}, {OpenAnimType::Custom, false},
    };
    const engine::Vec3 openPos{0, 40, 0};
    const engine::Vec3 defaultPos{0, -900, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Each type starts from a fresh engine, so a position, scale or alpha left by the previous
        // round cannot help or spoil this one.
        Restart();
        engine::Time::Instance().SetTimeScale(0);  // windows animate in real time
        FwWindowA* window = Loaded<FwWindowA>();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(Steps(), Named("FwWindowA", {"InitCtrl", "InitBtn"}));
        framework::WindowInfo& info = *window->Info();
        // Set after loading and before opening, because the animation is chosen from Info when the
        // window opens or closes.
        info.openAnimType = info.closeAnimType = c.type;
        info.openPos = openPos;
        info.defaultPos = defaultPos;
        engine::Node& node = window->node();
        Steps().clear();

        mgr().OpenWindow<FwWindowA>();
        EXPECT_TRUE(window->HasOpen());
        EXPECT_TRUE(node.ActiveSelf());
        EXPECT_TRUE(mgr().IsWindowOpen("FwWindowA"));
        if (c.animated) {
            // The node is already visible and the bus handlers are registered while the window
            // animates in; only OnOpen is held back.
            EXPECT_EQ(Steps(), Named("FwWindowA", {"OnPreOpen", "InitMsg"}));
            Run(0.2f);
            EXPECT_FALSE(Has("FwWindowA.OnOpen")) << "OnOpen waits for the animation";
            // The first 0.2 seconds fall short of the animation's length, and 0.4 in total are
            // enough to finish it.
            Run(0.2f);
        }
        EXPECT_EQ(Steps(), Named("FwWindowA", {"OnPreOpen", "InitMsg", "OnOpen"}));
        EXPECT_EQ(sink->Count("未实现"), c.type == OpenAnimType::Custom ? 1u : 0u);
        // Only the position animation moves the window, and it ends at openPos. The other types
        // leave it at the origin.
        EXPECT_EQ(node.LocalPosition(), c.type == OpenAnimType::Position ? openPos : engine::Vec3{});
        EXPECT_EQ(node.LocalScale(), engine::Vec3::One());
        EXPECT_FLOAT_EQ(window->Group()->alpha, 1);

        Steps().clear();
        mgr().CloseWindow<FwWindowA>();
        // The manager counts the window as closed at once, before any animation has run.
        // Visibility and OnClose follow later, so HasOpen does not tell whether the node can still
        // be seen.
        EXPECT_FALSE(window->HasOpen());
        EXPECT_TRUE(mgr().OpenList().empty());
        if (c.animated) {
            EXPECT_EQ(Steps(), Named("FwWindowA", {"ClearMsg", "OnPreClose"}));
            EXPECT_TRUE(node.ActiveSelf()) << "visible while it animates out";
            Run(0.4f);
        }
        EXPECT_EQ(Steps(), Named("FwWindowA", {"ClearMsg", "OnPreClose", "OnClose"}));
        EXPECT_FALSE(node.ActiveSelf());
        // The closed window keeps the end values of its animation: moved to defaultPos, shrunk to
        // zero or fully transparent. The next opening therefore has to bring them back, and
        // ScaleAndAlpha leaves two of them behind.
        if (c.type == OpenAnimType::Position) {
            EXPECT_EQ(node.LocalPosition(), defaultPos);
        }
        if (c.type == OpenAnimType::Scale || c.type == OpenAnimType::ScaleAndAlpha) {
            EXPECT_EQ(node.LocalScale(), engine::Vec3::Zero());
        }
        if (c.type == OpenAnimType::Alpha || c.type == OpenAnimType::ScaleAndAlpha) {
            EXPECT_FLOAT_EQ(window->Group()->alpha, 0);
        }
    }
}

TEST_F(WindowTest, AScaleCloseShrinksForItsTimeWithTheBusHandlersAlreadyGone) {
    FwWindowA* window = Loaded<FwWindowA>();
    ASSERT_NE(window, nullptr);
    window->Info()->closeAnimType = OpenAnimType::Scale;
    window->Info()->animTime = 0.5f;
    mgr().OpenWindow<FwWindowA>();
    Send::SendMsg(SendType::LangChange);
    // One message right after opening proves that the handler is in place, so the unchanged count
    // after the close means it was removed.
    EXPECT_EQ(window->messages, 1);

    mgr().CloseWindow<FwWindowA>();
    Send::SendMsg(SendType::LangChange);
    EXPECT_EQ(window->messages, 1) << "handlers are removed before the animation starts";
    // 0.3 of 0.5 seconds leaves the scale between 1 and 0 with the node still active. Another 0.3
    // passes the end, and only then does OnClose run.
    Run(0.3f);
    EXPECT_TRUE(window->node().ActiveSelf());
    EXPECT_GT(window->node().LocalScale().x, 0);
    EXPECT_LT(window->node().LocalScale().x, 1);
    EXPECT_FALSE(Has("FwWindowA.OnClose"));
    Run(0.3f);
    EXPECT_FALSE(window->node().ActiveSelf());
    EXPECT_TRUE(Has("FwWindowA.OnClose"));
}

TEST_F(WindowTest, ReopeningDuringTheCloseAnimationCancelsTheClose) {
    FwWindowA* window = Loaded<FwWindowA>();
    ASSERT_NE(window, nullptr);
    window->Info()->openAnimType = window->Info()->closeAnimType = OpenAnimType::Scale;
    window->Info()->mask = true;
    mgr().OpenWindow<FwWindowA>();
    Run(0.4f);
    mgr().CloseWindow<FwWindowA>();
    // Stops partway through the close, so that its completion is still pending when the window is
    // opened again.
    Run(0.1f);
    mgr().OpenWindow<FwWindowA>();
    // Long enough for the new opening to end and for a close that was not cancelled to have
    // finished as well.
    Run(0.6f);
    EXPECT_FALSE(Has("FwWindowA.OnClose")) << "the interrupted close must not hide the reopened window";
    EXPECT_TRUE(window->node().ActiveSelf());
    EXPECT_EQ(window->node().LocalScale(), engine::Vec3::One());
    ASSERT_NE(window->Mask(), nullptr);
    EXPECT_TRUE(window->Mask()->Node()->ActiveSelf());
    // One mask view in total: reopening must not leave the mask of the interrupted close behind as
    // a second one.
    EXPECT_EQ(mgr().MaskItemViews().size(), 1u);
}

TEST_F(WindowTest, OpeningAGroupMemberClosesTheOthersOfItsGroupFirst) {
    FwWindowA* a = Loaded<FwWindowA>();
    FwWindowB* b = Loaded<FwWindowB>();
    FwWindowC* c = Loaded<FwWindowC>();
    ASSERT_TRUE(a && b && c);
    // A and B share group 3, while C is in group 2 and has to stay open when B replaces A.
    a->Info()->group = 3;
    b->Info()->group = 3;
    c->Info()->group = 2;
    b->Info()->windowType = WindowType::Normal;  // one canvas, to see the drawing order
    mgr().OpenWindow<FwWindowA>();
    mgr().OpenWindow<FwWindowC>();
    Steps().clear();

    mgr().OpenWindow<FwWindowB>();
    // A goes through its whole close, started by its own CloseWindow, before B takes its first
    // step. No frame is run in between, so OnClose appears here because A closes without an
    // animation.
    EXPECT_EQ(Steps(), (std::vector<std::string>{"FwWindowA.CloseWindow", "FwWindowA.ClearMsg", "FwWindowA.OnPreClose",
                                                 "FwWindowA.OnClose", "FwWindowB.OnPreOpen", "FwWindowB.InitMsg",
                                                 "FwWindowB.OnOpen"}));
    // The list is in order of opening: A is gone, C keeps its place and B is added at the end.
    EXPECT_EQ(mgr().OpenList(), (std::vector<std::string>{"FwWindowC", "FwWindowB"}));
    EXPECT_FALSE(a->HasOpen());
    EXPECT_TRUE(c->HasOpen());
}

TEST_F(WindowTest, ClosingAGroupClosesEveryOpenMember) {
    FwWindowA* a = Loaded<FwWindowA>();
    FwWindowB* b = Loaded<FwWindowB>();
    FwWindowC* c = Loaded<FwWindowC>();
    ASSERT_TRUE(a && b && c);
    mgr().OpenWindow<FwWindowA>();
    mgr().OpenWindow<FwWindowB>();
    mgr().OpenWindow<FwWindowC>();
    // Set only after all three are open, since opening B into A's group would have closed A. As
    // neighbours they also test the walk through the list: closing A moves B into its place, where
    // a loop that steps on would miss it.
    a->Info()->group = b->Info()->group = 5;  // neighbours in the open list

    mgr().CloseGroupWindow(5);
    EXPECT_FALSE(a->HasOpen());
    EXPECT_FALSE(b->HasOpen());
    EXPECT_EQ(mgr().OpenList(), (std::vector<std::string>{"FwWindowC"}));
    // C was left in group 0, so this closes it and empties the list.
    mgr().CloseGroupWindow(0);
    EXPECT_TRUE(mgr().OpenList().empty()) << "0 is a group like any other here";
}

TEST_F(WindowTest, MaskedWindowsEachGetAMaskRightBehindThemAndFreedMasksAreReused) {
    FwWindowA* a = Loaded<FwWindowA>();
    FwWindowB* b = Loaded<FwWindowB>();
    FwWindowC* c = Loaded<FwWindowC>();
    ASSERT_TRUE(a && b && c);
    for (BaseWindow* w : {static_cast<BaseWindow*>(a), static_cast<BaseWindow*>(b), static_cast<BaseWindow*>(c)}) {
        w->Info()->mask = true;
        // On one layer the windows and their masks share a parent, which makes the sibling indexes
        // below comparable.
        w->Info()->windowType = WindowType::Normal;
    }
    mgr().OpenWindow<FwWindowA>();
    mgr().OpenWindow<FwWindowB>();
    ASSERT_TRUE(a->Mask() && b->Mask());
    EXPECT_NE(a->Mask(), b->Mask());
    for (BaseWindow* w : {static_cast<BaseWindow*>(a), static_cast<BaseWindow*>(b)}) {
        engine::Node* mask = w->Mask()->Node();
        EXPECT_EQ(mask->Name(), "Mask");
        EXPECT_TRUE(mask->ActiveSelf());
        EXPECT_EQ(mask->Parent(), w->node().Parent());
        // Siblings with a lower index are drawn first, so index + 1 means that the mask lies
        // directly under its own window and above the one before it.
        EXPECT_EQ(mask->SiblingIndex() + 1, w->node().SiblingIndex()) << "directly behind its window";
    }

    // The pointer stays usable after the close because the view is kept for reuse: it is switched
    // off, its state goes back to None, and A lets go of it.
    const framework::MaskItemView* freed = a->Mask();
    mgr().CloseWindow<FwWindowA>();
    EXPECT_EQ(a->Mask(), nullptr);
    EXPECT_FALSE(freed->Node()->ActiveSelf());
    EXPECT_EQ(freed->State, framework::UIMaskState::None);

    mgr().OpenWindow<FwWindowC>();
    EXPECT_EQ(c->Mask(), freed);
    // Three windows have used a mask, yet only two views exist, since C took over the one that A
    // gave back.
    EXPECT_EQ(mgr().MaskItemViews().size(), 2u);
    EXPECT_EQ(c->Mask()->Node()->SiblingIndex() + 1, c->node().SiblingIndex());
}

TEST_F(WindowTest, AMissingTemplateIsReportedOnceAndLaterOpensFail) {
    mgr().OpenWindow("FwMissing");
    EXPECT_TRUE(sink->Contains("Failed UIPrb_Local from ui/Win_FwMissing"));
    EXPECT_TRUE(sink->Contains(engine::LogLevel::Error, "无法获得窗口FwMissing资源！"));
    EXPECT_EQ(sink->Count("open window fail window is null FwMissing"), 1u);
    mgr().OpenWindow("FwMissing");
    mgr().CloseWindow("FwMissing");
    // The failed load is remembered, so the resource error appears once. The message about the
    // null window comes with each request instead: two opens and one close make three.
    EXPECT_EQ(sink->Count("无法获得窗口FwMissing资源！"), 1u);
    EXPECT_EQ(sink->Count("open window fail window is null FwMissing"), 3u);
    EXPECT_TRUE(mgr().OpenList().empty());
}

TEST_F(WindowTest, ATemplateWithoutAWindowComponentIsPlacedButNeverOpens) {
    EXPECT_EQ(mgr().GetWindow("FwNoScript"), nullptr);
    EXPECT_TRUE(sink->Contains(engine::LogLevel::Error, "预制上没有挂对应的脚本:FwNoScript"));
    // The template is placed before its window component is looked for, so the inactive node stays
    // on the layer even though there is no window to return.
    engine::Node* placed = UIRootTwoD::Instance().Panel(WindowType::System)->Find("Win_FwNoScript");
    ASSERT_NE(placed, nullptr);
    EXPECT_FALSE(placed->ActiveSelf());

    mgr().OpenWindow("FwNoScript");
    EXPECT_TRUE(sink->Contains("open window fail window is null FwNoScript"));
    EXPECT_EQ(sink->Count("预制上没有挂对应的脚本:FwNoScript"), 1u);
    // A further open attempt does not place a second copy, and the error about the component is
    // not repeated either.
    EXPECT_EQ(UIRootTwoD::Instance().Panel(WindowType::System)->ChildCount(), 1u) << "loaded once";
}

TEST_F(WindowTest, ATapBesideTheContentClosesThroughCloseWindow) {
    FwWindowC* window = Loaded<FwWindowC>();
    ASSERT_NE(window, nullptr);
    engine::Node* catcher = window->EmptyClose();
    ASSERT_NE(catcher, nullptr);
    EXPECT_EQ(catcher->Name(), "EmptyClose");
    // At index 0 the catcher lies under the content, so a tap on the content does not reach it and
    // only a tap beside it closes the window.
    EXPECT_EQ(catcher->SiblingIndex(), 0) << "drawn behind the content";
    EXPECT_EQ(Loaded<FwWindowA>()->EmptyClose(), nullptr);
    mgr().OpenWindow<FwWindowC>();
    Steps().clear();

    // Pressing and releasing at the same point makes a tap, and the frame after it lets the UI
    // handle the input before the result is checked.
    auto tap = [](engine::Vec2 at) {
        engine::Input::Instance().PointerDown(at);
        engine::Input::Instance().PointerUp(at);
        Run(0.05f);
    };
    const int width = engine::Services::Instance().System().ScreenWidth();
    const int height = engine::Services::Instance().System().ScreenHeight();
    tap({width / 2.0f, height / 2.0f});  // on the content
    EXPECT_TRUE(window->HasOpen());
    tap({40, 40});
    EXPECT_FALSE(window->HasOpen());
    // CloseWindow stands first, so the tap closes the window through its own method and an
    // override there takes part.
    EXPECT_EQ(Steps(), Named("FwWindowC", {"CloseWindow", "ClearMsg", "OnPreClose", "OnClose"}));
}

TEST_F(WindowTest, TheBackKeyClosesTheTopWindowThatATapOutsideWouldClose) {
    mgr().OpenWindow<FwWindowC>();
    mgr().OpenWindow<FwWindowA>();  // opened later, but not closable by a tap outside
    Run(1.0f);
    // A lies on top but cannot be closed by a tap outside, so the search goes past it to C. The
    // result tells whether a window was closed.
    EXPECT_TRUE(mgr().CloseTopClosable());
    Run(1.0f);
    EXPECT_FALSE(mgr().IsWindowOpen("FwWindowC"));
    EXPECT_TRUE(mgr().IsWindowOpen("FwWindowA"));
    EXPECT_FALSE(mgr().CloseTopClosable()) << "nothing left that the back key may close";
}

TEST_F(WindowTest, WindowsSitOnTheirLayerUnderTheUiRoot) {
    // Must come before the first window is loaded, because that creates the UI root, which takes
    // its target frame rate from the system.
    engine::Services::Instance().QuietSystemService().refreshRate = 30;
    FwWindowB* modal = Loaded<FwWindowB>();
    FwWindowA* normal = Loaded<FwWindowA>();
    ASSERT_TRUE(modal && normal);
    UIRootTwoD& root = UIRootTwoD::Instance();
    EXPECT_EQ(root.node().Name(), "UIRootTwoD");
    EXPECT_EQ(root.TargetFrameRate(), 30);
    for (size_t layer = 0; layer < UIRootTwoD::kPanelNames.size(); ++layer) {
        EXPECT_NE(root.node().Find(UIRootTwoD::kPanelNames[layer]), nullptr) << UIRootTwoD::kPanelNames[layer];
    }
    EXPECT_EQ(modal->node().Parent(), root.Panel(WindowType::Modal));
    EXPECT_EQ(normal->node().Parent(), root.Panel(WindowType::Normal));
    EXPECT_EQ(modal->node().Name(), "Win_FwWindowB");
    // Loading places the window on its layer but leaves it inactive, and IsOpen for that layer
    // stays false until the window is opened.
    EXPECT_FALSE(modal->node().ActiveSelf()) << "loading does not open";

    EXPECT_FALSE(mgr().IsOpen(WindowType::Modal));
    mgr().OpenWindow<FwWindowB>();
    EXPECT_TRUE(mgr().IsOpen(WindowType::Modal));
    EXPECT_FALSE(mgr().IsOpen(WindowType::Normal));
}

TEST_F(WindowTest, RepeatedOpensAndClosesAreNoOpsAndClosingNeverLoads) {
    // Closing a window that was never loaded must not load it. FindWindow only looks among the
    // loaded ones, whereas GetWindow and Instance would load it and spoil the check.
    mgr().CloseWindow<FwWindowA>();
    EXPECT_EQ(mgr().FindWindow("FwWindowA"), nullptr);
    EXPECT_TRUE(Steps().empty());

    mgr().OpenWindow<FwWindowA>();
    mgr().OpenWindow<FwWindowA>();
    EXPECT_EQ(mgr().OpenList(), (std::vector<std::string>{"FwWindowA"}));
    mgr().CloseWindow<FwWindowA>();
    mgr().CloseWindow<FwWindowA>();
    mgr().OpenWindow<FwWindowA>();
    // InitCtrl and InitBtn run once per load, not once per opening. The second open and the second
    // close in a row add no steps, and the last open starts again at OnPreOpen.
    EXPECT_EQ(Steps(), Named("FwWindowA", {"InitCtrl", "InitBtn", "OnPreOpen", "InitMsg", "OnOpen", "ClearMsg",
                                           "OnPreClose", "OnClose", "OnPreOpen", "InitMsg", "OnOpen"}));
    EXPECT_EQ(FwWindowA::Instance(), mgr().GetWindow("FwWindowA"));
}

TEST_F(WindowTest, ClearForgetsAndRemovesEveryWindow) {
    FwWindowA* window = Loaded<FwWindowA>();
    ASSERT_NE(window, nullptr);
    window->Info()->mask = true;
    mgr().OpenWindow<FwWindowA>();
    // Weak references are taken before Clear because the window pointer must not be used after it;
    // they show whether the nodes are really gone.
    engine::WeakRef<engine::Node> node = window->node().Weak();
    engine::WeakRef<engine::Node> mask = window->Mask()->Node()->Weak();

    mgr().Clear();
    // One frame passes before the nodes are checked, which leaves time for removal that waits for
    // the end of a frame.
    Run(0.05f);
    EXPECT_TRUE(mgr().OpenList().empty());
    EXPECT_TRUE(node.Expired());
    EXPECT_TRUE(mask.Expired());
    // The window was still open when it was removed, so its bus handler had to go as well; left
    // behind, it would call into a destroyed object.
    EXPECT_EQ(Send::Instance().HandlerCount(SendType::LangChange), 0u);
    FwWindowA* fresh = FwWindowA::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->HasOpen());
}

// The tip box, from the game's own content.
class TipWindowTest : public WindowTest {
protected:
    void SetUp() override {
        // Calls the engine fixture directly and skips WindowTest's own SetUp, so that the root is
        // set once, to the game's assets.
        FreshEngineTest::SetUp();
        Prepare(std::string(TORNADO_TEST_ASSET_DIR) + "/../../assets");
    }

    // Looks the window up first, since asking for the instance would load it, and a check for the
    // tip must not create one.
    ZarvoMsgTipWindow* Tip() { return mgr().FindWindow("ZarvoMsgTipWindow") ? ZarvoMsgTipWindow::Instance() : nullptr; }
    std::string TitleText() { return Tip() && Tip()->Title() ? Tip()->Title()->text : std::string(); }
    // Only for use once a tip has been shown; it does not check that the window is there.
    engine::Animator* Anim() { return Tip()->node().Find("Root/imgBG")->GetComponent<engine::Animator>(); }
};

TEST_F(TipWindowTest, TheTipFormatsItsKeyAndClosesItselfAfterItsTime) {
    ZarvoMsgTipWindow::ShowTip("Get {0} Diamond!", 50);
    ASSERT_NE(Tip(), nullptr);
    // Loading and showing the tip from the game's content must not log a warning or anything more
    // severe.
    for (const auto& entry : sink->Entries()) {
        EXPECT_LT(entry.level, engine::LogLevel::Warning) << entry.message;
    }
    EXPECT_EQ(TitleText(), "Get 50 Diamond!");
    EXPECT_TRUE(Tip()->HasOpen());
    EXPECT_EQ(Tip()->node().Parent(), UIRootTwoD::Instance().Panel(WindowType::Tips));
    ASSERT_TRUE(Anim()->HasController());

    // The tip stays for about 1.5 seconds: it is not yet closing after 1.4 and is closing after
    // 1.55. The animator enters its Close state by the next frame, and the window counts as open
    // until that animation has ended.
    Run(1.4f);
    EXPECT_FALSE(Tip()->IsClosing());
    EXPECT_FALSE(Anim()->IsInState("Close"));
    Run(0.15f);
    EXPECT_TRUE(Tip()->IsClosing());
    Run(0.05f);
    EXPECT_TRUE(Anim()->IsInState("Close"));
    EXPECT_TRUE(Tip()->HasOpen()) << "the close animation plays first";
    Run(0.5f);
    EXPECT_FALSE(Tip()->HasOpen());
    EXPECT_FALSE(Tip()->node().ActiveSelf());

    // The same window is shown again, so its counter has to return to 0 and its animator to the
    // Open state, or the new tip would carry on from the old close.
    ZarvoMsgTipWindow::ShowNoAdTip();
    EXPECT_EQ(TitleText(), "No Ad Ready!");
    EXPECT_TRUE(Tip()->HasOpen());
    EXPECT_FLOAT_EQ(Tip()->CurTime(), 0);
    EXPECT_EQ(Anim()->CurrentState(), "Open") << "restarted";
}

TEST_F(TipWindowTest, ANewTipReplacesTheTextWithoutExtendingTheTime) {
    ZarvoMsgTipWindow::ShowTip("Waiting to refresh!");
    Run(1.0f);
    ZarvoMsgTipWindow::ShowTip("Get {0} Cash!", 2.5);
    EXPECT_EQ(TitleText(), "Get 2.5 Cash!");
    // The counter goes on from 1.0 and is not reset. Another 0.55 makes 1.55, past the limit; with
    // a new start the tip would still be far from closing.
    EXPECT_NEAR(Tip()->CurTime(), 1.0f, 0.01f);
    Run(0.55f);
    EXPECT_TRUE(Tip()->IsClosing());
    Run(0.55f);
    EXPECT_FALSE(Tip()->HasOpen());
}

TEST_F(TipWindowTest, TheTitleFollowsTheLanguage) {
    framework::RefDataMgr::Instance().LoadTable("language");
    ZarvoMsgTipWindow::ShowTip("Get {0} Diamond!", 7);
    EXPECT_EQ(TitleText(), "Get 7 Diamond!");
    // The tip is not shown again after the switch, yet its text changes and still contains the 7,
    // so the open window has to keep both the key and its argument for formatting.
    framework::SettingsMgr::Instance().SetCurLang(framework::SettingsMgr::kChineseSimplified);
    EXPECT_EQ(TitleText(), "获得7钻石！");
}

TEST_F(TipWindowTest, TheCloseButtonStartsTheCloseOnTheNextFrameEvenWhilePaused) {
    // Game time stands still for the whole test, so the counter, the button and the close
    // animation all have to work on real time.
    engine::Time::Instance().SetTimeScale(0);
    ZarvoMsgTipWindow::ShowTip("Not much diamonds");
    Run(0.1f);
    EXPECT_NEAR(Tip()->CurTime(), 0.1f, 0.01f) << "counts real time";
    auto* button = Tip()->node().Find("Root/btnClose")->GetComponent<engine::ui::Button>();
    ASSERT_TRUE(button->Click());
    Run(0.05f);
    EXPECT_TRUE(Tip()->IsClosing());
    button->Click();  // ignored while the close runs
    // The window is still open here and closed after another 0.3 seconds, so the second click
    // neither cuts the close animation short nor keeps the window open.
    Run(0.3f);
    EXPECT_TRUE(Tip()->HasOpen());
    Run(0.3f);
    EXPECT_FALSE(Tip()->HasOpen());
}

}  // namespace
