/*
 * Drives the mini-game's screens end to end: the button in the main window, the selection window,
 * the in-game screen and the result window. The fixture stores a small table of games, and Start
 * turns saved stars, a saved game count and bought floors into a running world. From there a test
 * acts the way a player or the arena would, through button clicks, bus messages, touch events or
 * the screen link, then advances simulated time and reads back texts, open windows, gold and
 * recorded messages. The managers, windows, save data and message bus are singletons, so state
 * carries over within a test unless SetUp runs again. Start has to come before the helpers that
 * open a screen or pick a game.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "engine/math/Color.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/PointerEventData.h"
#include "framework/bus/Send.h"
#include "framework/data/RefMiniGame.h"
#include "framework/data/RefTornadoGame.h"
#include "framework/flow/GameStateMgr.h"
#include "framework/flow/LoadingWindow.h"
#include "framework/pool/ObjectPool.h"
#include "framework/save/LocalSave.h"
#include "framework/tools/ToolMgr.h"
#include "framework/ui/ZarvoMsgTipWindow.h"
#include "minigame/TornadoGameMgr.h"
#include "minigame/TornadoGameViewMgr.h"
#include "minigame/TornadoScreenLink.h"
#include "ui/UiScreensFixture.h"
#include "ui/minigame/JoystickProxy.h"
#include "ui/minigame/OverWindow.h"
#include "ui/minigame/TornadoGameUI.h"
#include "ui/minigame/TornadoGameWindow.h"
#include "ui/minigame/TornadoWindow.h"

namespace {

using economy::test::MsgRecorder;
using framework::Send;
using framework::SendType;
using minigame::TornadoGameInfo;
using minigame::TornadoGameMgr;
using ui::OverWindow;
using ui::TornadoGameWindow;
using ui::TornadoWindow;

// The mini-game's screens over the game's own layouts: the first world with some floors
// bought, and six games opening at 1, 1, 3, 5, 7 and 9 floors, each 60 seconds long.
class MiniGameScreensTest : public ui::test::UiScreensTest {
protected:
    // Tests that loop over cases call this again by hand before each Start, so it has to work when
    // run repeatedly within one test. The table rows are stored under the same keys each time.
    void SetUp() override {
        UiScreensTest::SetUp();
        const int unlocks[] = {1, 1, 3, 5, 7, 9};
        for (int i = 0; i < 6; ++i) {
            framework::RefTornadoGame row;
            row.Index = i + 1;
            row.Name = "Game " + std::to_string(i + 1);
            row.Icon = "minigame_1";
            row.UnlockFloor = unlocks[i];
            row.Scene = "Scenes_" + std::to_string(i + 1);
            row.Time = 60;
            // The game row and its arena row share the key i + 1 and the same scene name. A test
            // can empty the arena table alone and still have games to offer.
            framework::RefCache<framework::RefTornadoGame>::Instance().map.Store(i + 1, row);
            framework::RefMiniGame arena;
            arena.Index = i + 1;
            arena.Scene = row.Scene;
            arena.UpgradeList = {5, 25, 45, 60, 80};
            arena.PlayerLevel = 1;
            framework::RefCache<framework::RefMiniGame>::Instance().map.Store(i + 1, arena);
        }
        // A fixed seed makes the random draws repeat from run to run, so a failure can be
        // reproduced.
        engine::Random::Instance().Seed(5);
    }

    // World 1000 with `floors` bought and no boss; stars and games as stored before start.
    TornadoGameMgr& Start(int floors, int stars = 0, int count = 0) {
        // The saved values and the floors are put in place before the two Init calls, so the
        // managers start from them. Setting them later would test a change during play instead of
        // a loaded game.
        framework::LocalSave::SetInt(TornadoGameMgr::STAR_KEY, stars);
        framework::LocalSave::SetInt(TornadoGameMgr::COUNT_KEY, count);
        StartWorlds();
        for (int key = 1; key <= floors; ++key) SetFloor(key, 1);
        TornadoGameMgr::Instance().Init();
        minigame::TornadoGameViewMgr::Instance().Init();
        return TornadoGameMgr::Instance();
    }
    // Opens the main window as a side effect, so whatever should decide the button's first look,
    // such as floors, stars or a boss, has to be set before this call.
    static ui::TornadoGameUI& Button() {
        ui::MainWindow* main = OpenMain();
        EXPECT_NE(main, nullptr);
        return *main->GetTornadoGameUI();
    }
    // An empty result means that no tip is open. The open check comes first because a closed
    // window may still hold its last title, which would otherwise pass for a new tip.
    static std::string TipText() {
        framework::ZarvoMsgTipWindow* tip = framework::ZarvoMsgTipWindow::Instance();
        return Windows().IsWindowOpen(framework::ZarvoMsgTipWindow::kName) && tip ? TextOf(tip->Title()) : std::string();
    }
    // A slot counts only when it is both shown and lit, so a lit slot hidden by a cheaper game's
    // shorter row is left out.
    static int LitSlots(const ui::TornadoGameUI& button) {
        int lit = 0;
        for (const auto& slot : button.Stars()) lit += slot->IsShown() && slot->IsLit() ? 1 : 0;
        return lit;
    }
    static int ShownSlots(const ui::TornadoGameUI& button) {
        int shown = 0;
        for (const auto& slot : button.Stars()) shown += slot->IsShown() ? 1 : 0;
        return shown;
    }
    // The in-game screen of a chosen game, as the loading screen leaves it.
    static TornadoWindow& StartGame(TornadoGameInfo* info) {
        // The message names the game before the window opens, the same order as in play, where
        // entering the game precedes its screen. Opening the window first would show it without
        // this game chosen.
        Send::SendMsg(SendType::EnterTornadoGame, info);
        Windows().OpenWindow(TornadoWindow::kName);
        TornadoWindow* window = TornadoWindow::Instance();
        EXPECT_NE(window, nullptr);
        return *window;
    }
    // Takes the first entry without looking, so the list must already be filled, which Start does
    // through the manager's Init.
    static TornadoGameInfo* AnyGame() { return TornadoGameMgr::Instance().GetMiniGameInfos().front(); }
    // Gives null both when the path leads nowhere and when the node there has no text, so a caller
    // can't tell the two apart.
    static engine::ui::Text* TextAt(engine::Component& window, std::string_view path) {
        engine::Node* node = window.node().Find(path);
        return node ? node->GetComponent<engine::ui::Text>() : nullptr;
    }
    // The press position is set equal to the current one, even for a drag. One event therefore
    // carries no distance of its own; the movement shows only against the position of the earlier
    // pointer-down event.
    static engine::ui::PointerEventData Touch(engine::Vec2 at) {
        engine::ui::PointerEventData data;
        data.position = at;
        data.pressPosition = at;
        return data;
    }
};

// --- the button in the main window ----------------------------------------------------------

TEST_F(MiniGameScreensTest, TwoStarsOfTheFirstGameLightBothSlotsAndAThirdStarFindsNoSlot) {
    // With no games played the row has two slots, and the two stored stars fill them.
    Start(5, 2, 0);
    ui::TornadoGameUI& button = Button();
    EXPECT_TRUE(button.ButtonShown());
    EXPECT_TRUE(button.StarRowShown());
    EXPECT_EQ(ShownSlots(button), 2);
    EXPECT_EQ(LitSlots(button), 2);
    EXPECT_TRUE(button.ActiveShown());

    // AddStar is sent directly while the row is already full. With no free slot, no flight may
    // start and no star object may be left behind in the pool.
    Send::SendMsg(SendType::AddStar, engine::Vec3{0, 0, 0});
    for (const auto& slot : button.Stars()) EXPECT_FALSE(slot->IsFlying());
    EXPECT_EQ(framework::ObjectPool::Instance().PooledCount("star(Clone)"), 0u);
}

TEST_F(MiniGameScreensTest, AStarFliesIntoTheFirstFreeSlotAndAFullRowActivatesTheButton) {
    // One game already played moves the price on to the second game: three slots, none of them
    // lit.
    TornadoGameMgr& games = Start(5, 0, 1);
    ui::TornadoGameUI& button = Button();
    EXPECT_EQ(ShownSlots(button), 3) << "the second game costs three";
    EXPECT_FALSE(button.ActiveShown());
    EXPECT_TRUE(button.FingerShown() == false) << "the hint waits for the active button";

    for (int star = 1; star <= 3; ++star) {
        Send::SendMsg(SendType::TryAddStar, engine::Vec3{1, 2, 0});
        // The manager counts the star at once, while the slot lights only when the flight ends.
        // Star 1 belongs to slot 0, so while star n is in the air there are n - 1 lit slots.
        ASSERT_EQ(games.Star(), star);
        EXPECT_TRUE(button.Stars()[static_cast<size_t>(star - 1)]->IsFlying());
        EXPECT_EQ(LitSlots(button), star - 1) << "lit on arrival, not before";
        // Long enough for the flight to finish before the slot is checked again.
        Run(1.1f);
        EXPECT_EQ(LitSlots(button), star);
    }
    EXPECT_TRUE(button.ActiveShown());
    EXPECT_TRUE(button.FingerShown()) << "first use: the finger points at the active button";

    button.OnActiveClick();
    EXPECT_TRUE(Windows().IsWindowOpen(TornadoGameWindow::kName));
    EXPECT_FALSE(button.FingerShown());
    // The default passed here is true, so reading false proves that the click stored the flag and
    // not merely that the key is absent.
    EXPECT_FALSE(framework::LocalSave::GetBool(ui::TornadoGameUI::kFirstMiniKey, true));
}

TEST_F(MiniGameScreensTest, TheButtonAndItsStarRowFollowTheFloorsAndTheBoss) {
    struct Case {
        int floors;
        bool boss;
        bool button;
        bool stars;
    };
    // The cases sit on both sides of each threshold: 2 and 3 floors for the button, 4 and 5 for
    // the star row. The last repeats the 5 floors with a boss, which hides both again.
    for (const Case c : {Case{2, false, false, false}, Case{3, false, true, false}, Case{4, false, true, false},
                         Case{5, false, true, true}, Case{5, true, false, false}}) {
        SetUp();  // a fresh game for every case
        Start(c.floors);
        // The boss is set before the main window opens, so this checks the state the button opens
        // with, not a change while it is visible.
        World(1000).SetHasBoss(c.boss);
        ui::TornadoGameUI& button = Button();
        EXPECT_EQ(button.ButtonShown(), c.button) << c.floors << " floors, boss " << c.boss;
        EXPECT_EQ(button.StarRowShown(), c.stars) << c.floors << " floors, boss " << c.boss;
    }
}

TEST_F(MiniGameScreensTest, TheGreyButtonTellsWhatIsMissing) {
    Start(4);
    ui::TornadoGameUI& button = Button();
    ASSERT_TRUE(button.ButtonShown());
    ASSERT_FALSE(button.StarRowShown());
    button.OnGrayClick();
    EXPECT_EQ(TipText(), "Floor 5 Unlock!");
    // Closing the first tip makes the next TipText call prove that a second tip was opened, since
    // a closed window reads as empty.
    Windows().CloseWindow(framework::ZarvoMsgTipWindow::kName);

    // The fifth floor removes the first obstacle but no stars are stored, so the same click must
    // now give the other reason.
    SetFloor(5, 1);
    button.RefreshButton();
    ASSERT_TRUE(button.StarRowShown());
    button.OnGrayClick();
    EXPECT_EQ(TipText(), "Lack of stars");
}

// --- the selection window -------------------------------------------------------------------

TEST_F(MiniGameScreensTest, TheSameThreeOffersComeBackUntilTheFloorsReachTheNextGame) {
    Start(5, 2);
    // Collects the games behind the cards as pointers. Comparing two such lists checks that the
    // very same games come back in the same order, not just similar ones.
    auto offers = [] {
        std::vector<TornadoGameInfo*> shown;
        for (const auto& card : TornadoGameWindow::Instance()->ItemViews()) shown.push_back(card->Info());
        return shown;
    };
    Windows().OpenWindow(TornadoGameWindow::kName);
    const std::vector<TornadoGameInfo*> first = offers();
    ASSERT_EQ(first.size(), 3u);
    // Five floors open the games at 1, 1, 3 and 5, so the next one is the game at 7. It takes the
    // middle card, which offers the video button in place of the plain one.
    EXPECT_TRUE(first[1]->isNextLevel);
    EXPECT_EQ(first[1]->refTornado->UnlockFloor, 7);
    const auto& cards = TornadoGameWindow::Instance()->ItemViews();
    EXPECT_FALSE(Shown(cards[1]->BtnSelect()));
    EXPECT_TRUE(Shown(cards[1]->BtnAD()));
    EXPECT_TRUE(Shown(cards[0]->BtnSelect()));

    for (int round = 0; round < 2; ++round) {
        Windows().CloseWindow(TornadoGameWindow::kName);
        Windows().OpenWindow(TornadoGameWindow::kName);
        EXPECT_EQ(offers(), first) << "reopening " << round;
    }

    // Seven floors reach the next-level card: the offer is stale and a new one is made.
    Windows().CloseWindow(TornadoGameWindow::kName);
    // Seven floors open the game at 7 that the middle card was advertising, so the next-level game
    // becomes the one at 9.
    SetFloor(6, 1);
    SetFloor(7, 1);
    Windows().OpenWindow(TornadoGameWindow::kName);
    const std::vector<TornadoGameInfo*> next = offers();
    ASSERT_EQ(next.size(), 3u);
    EXPECT_EQ(next[1]->refTornado->UnlockFloor, 9);

    // Another world has floors of its own: its cards are made for it.
    Windows().CloseWindow(TornadoGameWindow::kName);
    // Both the level and the state are set by hand here, because SetFloor takes no world. World
    // 1001 ends up with two floors, so the games at 1 and 1 are open and the one at 3 is next.
    for (int key : {11, 12}) {
        Floor(1001, key).SetLevel(1);
        Floor(1001, key).state = economy::FloorState::Unlock;
    }
    Worlds().SetCurrentWorldID(1001);
    Windows().OpenWindow(TornadoGameWindow::kName);
    EXPECT_EQ(TornadoGameWindow::Instance()->WorldID(), 1001);
    ASSERT_EQ(offers().size(), 3u);
    EXPECT_EQ(offers()[1]->refTornado->UnlockFloor, 3) << "two floors there: the game of three is next";
}

TEST_F(MiniGameScreensTest, WithoutAVideoTheVideoButtonsOnlyTellSo) {
    Start(5, 2);
    // Makes the advert service report that no rewarded video is ready, for both video buttons
    // tested below.
    engine::Services::Instance().QuietAdvertService().rewardedReady = false;
    Windows().OpenWindow(TornadoGameWindow::kName);
    TornadoGameWindow::Instance()->ItemViews()[1]->BtnAD()->Click();
    EXPECT_EQ(TipText(), framework::ZarvoMsgTipWindow::kNoAdKey);
    EXPECT_EQ(framework::GameStateMgr::Instance().curState, framework::GameState::None);
    // The tip is closed so that the same text, expected again from the result window, can only
    // come from a new tip.
    Windows().CloseWindow(framework::ZarvoMsgTipWindow::kName);

    StartGame(AnyGame()).OnExitClick();
    OverWindow* over = OverWindow::Instance();
    const double before = Currency().Gold();
    over->node().Find(OverWindow::kADGetPath)->GetComponent<engine::ui::Button>()->Click();
    EXPECT_EQ(TipText(), framework::ZarvoMsgTipWindow::kNoAdKey);
    // A refused video must not mark the reward as collected, or the plain button clicked next
    // would pay nothing.
    EXPECT_FALSE(over->collected);
    over->node().Find(OverWindow::kGetPath)->GetComponent<engine::ui::Button>()->Click();
    EXPECT_DOUBLE_EQ(Currency().Gold() - before, 100.0) << "the plain reward is still there";
}

TEST_F(MiniGameScreensTest, ChoosingAGameLoadsIntoTheMiniGameAndStartsItATenthOfASecondLater) {
    TornadoGameMgr& games = Start(5, 2);
    MsgRecorder seen;
    seen.Listen({SendType::ShowMiniGame, SendType::EnterTornadoGame, SendType::WorldChange});
    // The plain pass takes the first card and the video pass the middle one, which holds the
    // next-level game. The first entry uses up both stored stars, so the second pass also shows
    // that the video needs none.
    for (bool viaVideo : {false, true}) {
        Windows().OpenWindow(TornadoGameWindow::kName);
        TornadoGameWindow* window = TornadoGameWindow::Instance();
        ASSERT_EQ(window->ItemViews().size(), 3u);
        ui::TornadoGameItemView& card = *window->ItemViews()[viaVideo ? 1 : 0];
        // The game is read before the click because the click empties the card list. The card
        // reference must not be used after that.
        TornadoGameInfo* chosen = card.Info();
        ASSERT_EQ(chosen->isNextLevel, viaVideo);
        seen.log.clear();
        if (viaVideo) {
            card.BtnAD()->Click();
        } else {
            card.BtnSelect()->Click();
        }
        EXPECT_EQ(framework::GameStateMgr::Instance().curState, framework::GameState::Loading);
        EXPECT_FALSE(framework::LoadingWindow::Instance()->isMain) << "the loading ends in the mini-game";
        EXPECT_TRUE(window->ItemViews().empty());
        ASSERT_EQ(seen.Count(SendType::ShowMiniGame), 1u);
        EXPECT_EQ(seen.Last(SendType::ShowMiniGame)->numbers, std::vector<double>{0});
        // Right after the click only the loading has begun. The step of 0.11 s below goes just
        // past the tenth of a second after which the game is entered.
        EXPECT_EQ(seen.Count(SendType::EnterTornadoGame), 0u);
        StepTweens(0.11f);
        EXPECT_EQ(seen.Count(SendType::EnterTornadoGame), 1u);
        EXPECT_EQ(games.CurInfo(), chosen);
        EXPECT_EQ(games.Star(), 0);
        ASSERT_EQ(seen.Count(SendType::WorldChange), 1u);
        EXPECT_EQ(seen.Last(SendType::WorldChange)->numbers, std::vector<double>{0}) << "the city goes down";
        EXPECT_FALSE(Windows().IsWindowOpen(TornadoGameWindow::kName));
        // Puts the flag back, so that the next pass proves its own click cleared it.
        framework::LoadingWindow::Instance()->isMain = true;
    }
}

TEST_F(MiniGameScreensTest, AGameWithoutArenaSettingsLeavesThePlayerInTheCity) {
    Start(5, 2);
    // Only the arena table is emptied, and only after Start. The games themselves remain, so the
    // window still has cards to click.
    framework::RefCache<framework::RefMiniGame>::Reset();
    MsgRecorder seen;
    seen.Listen({SendType::ShowMiniGame, SendType::EnterTornadoGame});
    Windows().OpenWindow(TornadoGameWindow::kName);
    TornadoGameWindow* window = TornadoGameWindow::Instance();
    ASSERT_FALSE(window->ItemViews().empty());
    window->ItemViews()[0]->BtnSelect()->Click();
    // Twice the usual delay of a tenth of a second, so a game entered late would show up in the
    // recorder.
    StepTweens(0.2f);
    EXPECT_NE(framework::GameStateMgr::Instance().curState, framework::GameState::Loading);
    EXPECT_EQ(seen.log.size(), 0u);
    EXPECT_TRUE(Windows().IsWindowOpen(TornadoGameWindow::kName));
    EXPECT_TRUE(log->Contains("error RefMiniGame is Null!"));
}

// --- the in-game screen ---------------------------------------------------------------------

TEST_F(MiniGameScreensTest, TheCountdownTurnsRedBelowTenSecondsAndEndsTheGame) {
    Start(5, 2);
    TornadoWindow& window = StartGame(AnyGame());
    engine::ui::Text* countdown = TextAt(window, TornadoWindow::kCountdownPath);
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(TextOf(TextAt(window, TornadoWindow::kTimeLimitPath)), "01:00");
    EXPECT_EQ(countdown->color, framework::ToolMgr::HexToColor(TornadoWindow::GreenColor));
    // The game lasts 60 s, so 10.5 s remain. The text drops the fraction and shows 00:10, still
    // green. One second later 9.5 s remain, which reads 00:09 in red. The half seconds keep the
    // checks away from the exact boundary.
    Run(49.5f);
    EXPECT_EQ(TextOf(countdown), "00:10");
    EXPECT_EQ(countdown->color, framework::ToolMgr::HexToColor(TornadoWindow::GreenColor));
    Run(1.0f);
    EXPECT_EQ(TextOf(countdown), "00:09");
    EXPECT_EQ(countdown->color, framework::ToolMgr::HexToColor(TornadoWindow::RedColor));
    EXPECT_FALSE(Windows().IsWindowOpen(OverWindow::kName));
    // This takes the playing time to 60.5 s, past the limit, so the result must open without any
    // click.
    Run(10.0f);
    EXPECT_TRUE(Windows().IsWindowOpen(OverWindow::kName));
    EXPECT_EQ(OverWindow::Instance()->gain, 100.0) << "stage 1 earns the base reward";
}

TEST_F(MiniGameScreensTest, AClearedArenaEndsTheGameOnceASecondLaterOnlyWithTimeToSpare) {
    struct Case {
        float played;
        bool early;
    };
    // After 30 s there is plenty of time left and the early end is scheduled. After 58.5 s only
    // 1.5 s remain, so no early end is scheduled and the countdown finishes the game.
    for (const Case c : {Case{30, true}, Case{58.5f, false}}) {
        SetUp();  // a fresh game for every case
        Start(5, 2);
        TornadoWindow& window = StartGame(AnyGame());
        Run(c.played);
        minigame::TornadoScreenLink::Instance().Get().TryExitGame();
        // The repeated call must neither cancel a pending end nor schedule one where the first
        // call did not.
        minigame::TornadoScreenLink::Instance().Get().TryExitGame();
        EXPECT_EQ(window.ExitPending(), c.early) << "after " << c.played << " s";
        Run(1.0f);
        EXPECT_EQ(Windows().IsWindowOpen(OverWindow::kName), c.early) << "after " << c.played << " s";
        // By now the late case has played 61.5 s, so its result is open through the countdown. In
        // the early case the window must simply still be there.
        Run(2.0f);
        EXPECT_TRUE(Windows().IsWindowOpen(OverWindow::kName));
        EXPECT_TRUE(window.Ended());
    }
}

TEST_F(MiniGameScreensTest, ProgressShowsItsWholePercentage) {
    Start(5, 2);
    TornadoWindow& window = StartGame(AnyGame());
    struct Case {
        float progress;
        const char* text;
    };
    // The percentage is cut, not rounded: 0.999 gives 99%, so 100% appears only for a finished
    // arena. 0.95f is stored slightly below 0.95, so multiplying in double precision and then
    // cutting would give 94; the case guards against that.
    for (const Case c : {Case{0, "0%"}, Case{0.95f, "95%"}, Case{0.999f, "99%"}, Case{1, "100%"}}) {
        minigame::TornadoScreenLink::Instance().Get().RefreshFill(c.progress);
        EXPECT_EQ(TextOf(TextAt(window, TornadoWindow::kProgressTextPath)), c.text) << c.progress;
    }
    minigame::TornadoScreenLink::Instance().Get().RefreshFill(0.95f);
    window.OnExitClick();
    OverWindow* over = OverWindow::Instance();
    EXPECT_EQ(over->Percent(), 95);
    EXPECT_EQ(TextOf(TextAt(*over, OverWindow::kProgressTextPath)), "95%");

    // Closed, the screen is out of the arena's reach.
    Windows().CloseWindow(TornadoWindow::kName);
    // The link can still be called with the screen closed, but the value must not arrive: the
    // window keeps the 0.95 from before.
    minigame::TornadoScreenLink::Instance().Get().RefreshFill(0.5f);
    EXPECT_FLOAT_EQ(window.progress, 0.95f);
}

TEST_F(MiniGameScreensTest, TouchesOnTheScreenSteerThroughTheStick) {
    Start(5, 2);
    TornadoWindow& window = StartGame(AnyGame());
    Run(1.5f);
    engine::Node* guide = window.node().Find(TornadoWindow::kGuidePath);
    EXPECT_TRUE(Shown(guide)) << "the hint shows while the stick is hidden";
    MsgRecorder seen;
    std::vector<engine::Vec2> dirs;
    // The recorder is used for the order of the messages, while this listener keeps the direction
    // each one carries. It writes through a pointer into the test's own vector.
    struct Steer {
        std::vector<engine::Vec2>* dirs;
        void On(const framework::MsgArgs& args) { dirs->push_back(args.Vector2(0)); }
    } steer{&dirs};
    for (SendType type : {SendType::CtrlDown, SendType::CtrlDrag, SendType::CtrlUp}) {
        Send::RegisterMsg(type, framework::Handler(&steer, &Steer::On));
    }
    seen.Listen({SendType::CtrlDown, SendType::CtrlDrag, SendType::CtrlUp});
    auto* touch = window.node().Find(TornadoWindow::kTouchPath)->GetComponent<engine::ui::EventTrigger>();
    ASSERT_NE(touch, nullptr);
    // The press puts the stick under the finger, so the first direction is zero and the guide
    // gives way to the stick.
    touch->Send(engine::ui::PointerEventType::PointerDown, Touch({375, 400}));
    EXPECT_TRUE(Shown(window.Joystick()));
    EXPECT_FALSE(Shown(guide));
    // 500 units to the right is far beyond the knob's travel, so the answer is expected to stop at
    // (1, 0).
    touch->Send(engine::ui::PointerEventType::Drag, Touch({375 + 500, 400}));
    EXPECT_TRUE(window.IsDrag);
    touch->Send(engine::ui::PointerEventType::PointerUp, Touch({375 + 500, 400}));
    EXPECT_FALSE(window.IsDrag);
    EXPECT_EQ(seen.Types(), (std::vector<SendType>{SendType::CtrlDown, SendType::CtrlDrag, SendType::CtrlUp}));
    ASSERT_EQ(dirs.size(), 3u);
    EXPECT_EQ(dirs[0], engine::Vec2(0, 0));
    EXPECT_NEAR(dirs[1].x, 1, 1e-5) << "far to the right: full right";
    EXPECT_NEAR(dirs[1].y, 0, 1e-5);
    EXPECT_EQ(dirs[2], engine::Vec2(0, 0));
    // The same object and method pair as in the registration identifies the handler to remove. The
    // listener is a local variable, so leaving it registered would let a later message reach a
    // destroyed object.
    for (SendType type : {SendType::CtrlDown, SendType::CtrlDrag, SendType::CtrlUp}) {
        Send::UnregisterMsg(type, framework::Handler(&steer, &Steer::On));
    }
}

TEST_F(MiniGameScreensTest, TheStickNeverAnswersMoreThanFullTilt) {
    Start(5, 2);
    ui::JoystickProxy* stick = StartGame(AnyGame()).Joystick();
    ASSERT_NE(stick, nullptr);
    // How far the knob can move from the centre. Offsets are given in multiples of it, which keeps
    // the cases independent of the layout's sizes.
    const float travel = stick->CenterSize().x * stick->limitDir;
    ASSERT_GT(travel, 0);
    struct Case {
        engine::Vec2 offset;  // in knob travels
        engine::Vec2 dir;
    };
    // Offsets within one travel come back unchanged. Longer ones are scaled by their length: (3,
    // 4) has length 5 and becomes (0.6, 0.8). The pair (0.9, 0.9) is within 1 on each axis but
    // about 1.27 long, so it tells a limit on length from a limit per axis.
    for (const Case c : {Case{{0, 0}, {0, 0}}, Case{{0.5f, 0}, {0.5f, 0}}, Case{{0.3f, -0.4f}, {0.3f, -0.4f}},
                         Case{{3, 4}, {0.6f, 0.8f}}, Case{{-20, 0}, {-1, 0}}, Case{{0.9f, 0.9f}, {0.7071f, 0.7071f}}}) {
        const engine::Vec2 dir = stick->GetCenterDir(c.offset * travel);
        EXPECT_NEAR(dir.x, c.dir.x, 1e-4) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(dir.y, c.dir.y, 1e-4) << c.offset.x << "," << c.offset.y;
        EXPECT_LE(dir.Length(), 1.0f + 1e-5f);
        EXPECT_NEAR(stick->KnobPosition().x, dir.x * travel, 1e-3) << "the knob shows the answer";
    }
}

// --- the result window ----------------------------------------------------------------------

TEST_F(MiniGameScreensTest, TheRewardIsPaidOnceAndFourTimesOverAfterAVideo) {
    struct Case {
        bool video;
        int mul;
    };
    for (const Case c : {Case{false, 1}, Case{true, 4}}) {
        SetUp();  // a fresh game for every case
        Start(5, 2);
        StartGame(AnyGame()).OnExitClick();
        OverWindow* over = OverWindow::Instance();
        ASSERT_TRUE(over && over->HasOpen());
        MsgRecorder seen;
        seen.Listen({SendType::ExitTornadoGame, SendType::SetShowMiniGame});
        // Read after the game has ended but before any button is clicked, so the difference holds
        // just what the result window pays.
        const double before = Currency().Gold();
        engine::ui::Button* pay = over->node().Find(c.video ? OverWindow::kADGetPath : OverWindow::kGetPath)
                                      ->GetComponent<engine::ui::Button>();
        // The same button is clicked twice and then the plain one, so neither a double tap nor
        // taking both rewards may pay again. The total stays at 100, or 400 after the video.
        pay->Click();
        pay->Click();
        over->node().Find(OverWindow::kGetPath)->GetComponent<engine::ui::Button>()->Click();
        EXPECT_DOUBLE_EQ(Currency().Gold() - before, 100.0 * c.mul);
        EXPECT_EQ(seen.Count(SendType::ExitTornadoGame), 0u) << "the coins fly first";
        // The gold is paid at the click, while leaving waits for the coin animation. This step
        // goes past its end, after which the exit message must come before the one that concerns
        // showing the mini-game.
        StepTweens(1.05f);
        EXPECT_EQ(seen.Types(), (std::vector<SendType>{SendType::ExitTornadoGame, SendType::SetShowMiniGame}));
        EXPECT_FALSE(Windows().IsWindowOpen(TornadoWindow::kName));
        EXPECT_FALSE(Windows().IsWindowOpen(OverWindow::kName));
        EXPECT_DOUBLE_EQ(Currency().Gold() - before, 100.0 * c.mul) << "leaving pays nothing more";
    }
}

TEST_F(MiniGameScreensTest, AnEndedGameOpensItsResultOnlyOnce) {
    Start(5, 2);
    TornadoWindow& window = StartGame(AnyGame());
    window.OnExitClick();
    OverWindow* over = OverWindow::Instance();
    over->node().Find(OverWindow::kGetPath)->GetComponent<engine::ui::Button>()->Click();
    ASSERT_TRUE(over->collected);
    // A second end (the exit button tapped through, the countdown's end) offers nothing anew.
    window.OnExitClick();
    // Asks for a result with other numbers while the collected one is still open. If it were
    // taken, the gain would change and the reward could be collected a second time.
    OverWindow::OpenWin(500, 50);
    EXPECT_TRUE(over->collected);
    EXPECT_DOUBLE_EQ(over->gain, 100.0);
}

}  // namespace
