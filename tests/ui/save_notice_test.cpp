/*
 * Runs the save watcher against a real SQLite store on a disk whose write errors the tests switch
 * on and off. Each played frame changes a value, lets the commit succeed or fail, and gives the
 * watcher a frame to read the result. Three signs are then compared: the notice window, the marker
 * on the top bar and the tip that saving works again. The last test fills the notice window
 * directly, without the store.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "UiScreensFixture.h"
#include "engine/store/KeyValueStore.h"
#include "framework/flow/GameStateMgr.h"
#include "framework/ui/ZarvoMsgTipWindow.h"
#include "support/FaultyVfs.h"
#include "support/ScratchDir.h"
#include "ui/SaveNoticeMgr.h"
#include "ui/SaveNoticeWindow.h"
#include "ui/TopDataWindow.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;
using ui::SaveNoticeMgr;
using ui::SaveNoticeWindow;

// The watcher over the game's own layouts and a real save whose disk fills and empties.
class SaveNoticeTest : public ui::test::UiScreensTest {
protected:
    void SetUp() override {
        UiScreensTest::SetUp();
        dir_ = tornado::test::ScratchPath("tornado-save-notice");
        fs::remove_all(dir_);
        ASSERT_TRUE(Store().Open(dir_.string()));
        // The notice is held back while the game is loading, so the tests start in the main state.
        // The top bar is opened because the marker sits on it.
        framework::GameStateMgr::Instance().curState = framework::GameState::Main;
        Windows().OpenWindow<ui::TopDataWindow>();
        SaveNoticeMgr::Instance().Init();
    }
    void TearDown() override {
        UiScreensTest::TearDown();  // closes the store while the disk is still there
        fs::remove_all(dir_);
    }

    static KeyValueStore& Store() { return KeyValueStore::Instance(); }
    // A frame that changes a value, so its commit goes to the disk at the frame's end, and the
    // next frame, in which the watcher reads how that went.
    void PlayFrame() {
        // The number differs each time, so there is a real change to commit in each frame.
        Store().SetInt("frames", ++frames_);
        Run(0.1f);
    }
    static bool NoticeOpen() { return Windows().IsWindowOpen(SaveNoticeWindow::kName); }
    static bool TipOpen() { return Windows().IsWindowOpen(framework::ZarvoMsgTipWindow::kName); }
    // Also false when there is no top bar at all, so a true result proves both the bar and its
    // marker.
    static bool MarkerShown() {
        const ui::TopDataWindow* bar = ui::TopDataWindow::Instance();
        return bar && Shown(bar->node().Find(SaveNoticeMgr::kMarkerPath));
    }
    static std::string Reason() { return TextOf(SaveNoticeWindow::Instance()->TxtReason()); }

    // As a member it is built before SetUp opens the store and destroyed after TearDown has closed
    // it.
    tornado::test::FaultyVfs disk_;
    fs::path dir_;
    int frames_ = 0;
};

TEST_F(SaveNoticeTest, SavingShowsNothing) {
    for (int i = 0; i < 5; ++i) PlayFrame();
    EXPECT_FALSE(NoticeOpen());
    EXPECT_FALSE(TipOpen());
    EXPECT_FALSE(MarkerShown());
}

TEST_F(SaveNoticeTest, TheNoticeOpensOncePerStretchOfFailuresAndTheMarkerStaysThrough) {
    PlayFrame();
    disk_.writeError = SQLITE_FULL;
    PlayFrame();
    ASSERT_TRUE(NoticeOpen());
    EXPECT_EQ(Reason(), "Writing the save failed: database or disk is full");
    EXPECT_TRUE(MarkerShown());

    SaveNoticeWindow::Instance()->BtnOk()->Click();
    Run(0.5f);
    EXPECT_FALSE(NoticeOpen());
    // The error is still set, so these twenty frames belong to the stretch the player has already
    // acknowledged.
    for (int i = 0; i < 20; ++i) PlayFrame();
    EXPECT_FALSE(NoticeOpen()) << "every failing frame opened the notice again";
    EXPECT_TRUE(MarkerShown());

    disk_.writeError = SQLITE_OK;
    PlayFrame();
    EXPECT_TRUE(TipOpen());
    EXPECT_EQ(TextOf(framework::ZarvoMsgTipWindow::Instance()->Title()), SaveNoticeMgr::kSavingAgainKey);
    EXPECT_FALSE(MarkerShown());
    // One good commit also writes what piled up during the failing frames, so nothing is left
    // waiting.
    EXPECT_EQ(Store().PendingChanges(), 0u);

    // A new stretch of failures is news again.
    disk_.writeError = SQLITE_FULL;
    PlayFrame();
    EXPECT_TRUE(NoticeOpen());
}

TEST_F(SaveNoticeTest, AFailureBehindTheLoadingScreenIsToldOnceTheGameShows) {
    framework::GameStateMgr::Instance().curState = framework::GameState::Loading;
    disk_.writeError = SQLITE_FULL;
    PlayFrame();
    EXPECT_FALSE(NoticeOpen());
    EXPECT_TRUE(MarkerShown()) << "the marker tells at once, wherever the bar is";
    framework::GameStateMgr::Instance().curState = framework::GameState::Main;
    // The failure began during loading and still lasts; the notice owed since then opens now.
    PlayFrame();
    EXPECT_TRUE(NoticeOpen());
}

TEST_F(SaveNoticeTest, EachStateSaysWhyInItsOwnWords) {
    struct Case {
        engine::SaveState state;
        const char* reason;
        const char* line;
    };
    // The reason goes into the text for Failing alone: "Permission denied" is passed with NoFile
    // but does not appear in its line.
    const Case cases[] = {
        {engine::SaveState::NoFile, "Permission denied", "No save file can be made in this folder."},
        {engine::SaveState::ReadOnly, "", "The saved game is read-only."},
        {engine::SaveState::Failing, "disk I/O error", "Writing the save failed: disk I/O error"},
    };
    for (const Case& c : cases) {
        // The window is not closed between the cases, so Show must also replace the text of a
        // notice that is already open.
        SaveNoticeWindow::Show({c.state, c.reason});
        EXPECT_TRUE(NoticeOpen());
        EXPECT_EQ(Reason(), c.line);
    }
}

}  // namespace
