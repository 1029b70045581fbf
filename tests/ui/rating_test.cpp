/*
 * Drives the rating prompt in two ways: by sending ShowRate with a floor and a level, and by
 * upgrading a real floor so that its own level-up sends the message. Whether the window is open
 * tells if the player was asked, and the request count of the quiet rating service tells if the
 * platform was.
 */
#include <gtest/gtest.h>

#include "UiScreensFixture.h"
#include "engine/ui/Button.h"
#include "framework/bus/Send.h"
#include "ui/rating/RateMgr.h"
#include "ui/rating/RateWindow.h"

namespace {

using ui::RateMgr;
using ui::RateWindow;

// The rating prompt over the game's layout, asked by the floors' level-ups.
class RatingTest : public ui::test::UiScreensTest {
protected:
    void SetUp() override {
        UiScreensTest::SetUp();
        StartWorlds();
        RateMgr::Instance().Init();
        Currency().SetGold(1e12);
    }
    static bool Asked() { return Windows().IsWindowOpen(RateWindow::kName); }
    static int Reviews() { return engine::Services::Instance().QuietRatingService().requests; }
    static RateWindow& Window() { return *RateWindow::Instance(); }
};

TEST_F(RatingTest, OnlyTheFirstFloorReachingLevelFifteenAsks) {
    struct Case {
        int floor;
        int level;
        bool asks;
    };
    // Floor 1 at level 16 is refused too, so the match is on exactly 15, not on 15 and above.
    const Case cases[] = {{1, 15, true}, {1, 14, false}, {1, 16, false}, {2, 15, false}, {11, 15, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "floor " << c.floor << " level " << c.level);
        framework::Send::SendMsg(framework::SendType::ShowRate, c.floor, c.level);
        EXPECT_EQ(Asked(), c.asks);
        Windows().CloseWindow(RateWindow::kName);
        Run(0.5f);
    }
}

TEST_F(RatingTest, TheLevelUpToFifteenAsksUnlessTheFloorWasPrestiged) {
    SetFloor(1, 14);
    Floor(1000, 1).Upgrade();
    ASSERT_EQ(Floor(1000, 1).Level(), 15);
    EXPECT_TRUE(Asked());
    Windows().CloseWindow(RateWindow::kName);
    Run(0.5f);

    // The same step from 14 to 15 as above; the prestige is what makes the difference.
    SetFloor(1, 14, true, 1);
    Floor(1000, 1).Upgrade();
    ASSERT_EQ(Floor(1000, 1).Level(), 15);
    EXPECT_FALSE(Asked()) << "a prestiged floor sends no ShowRate";

    SetFloor(2, 14);
    Floor(1000, 2).Upgrade();
    EXPECT_FALSE(Asked());
}

TEST_F(RatingTest, YesAsksThePlatformOnceAndNoOnlyCloses) {
    framework::Send::SendMsg(framework::SendType::ShowRate, 1, 15);
    Run(0.5f);
    Window().BtnYes()->Click();
    EXPECT_EQ(Reviews(), 1);
    EXPECT_FALSE(Asked());
    // The window instance can still be reached after closing, which lets a late second tap be
    // played.
    Window().BtnYes()->Click();
    EXPECT_EQ(Reviews(), 1) << "a closed window asks nothing more";

    framework::Send::SendMsg(framework::SendType::ShowRate, 1, 15);
    Run(0.5f);
    Window().BtnNo()->Click();
    EXPECT_EQ(Reviews(), 1);
    EXPECT_FALSE(Asked());
}

}  // namespace
