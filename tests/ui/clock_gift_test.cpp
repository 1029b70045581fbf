#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/Random.h"
#include "framework/bus/Send.h"
#include "framework/data/RefTipGift.h"
#include "ui/UiScreensFixture.h"
#include "ui/gifts/TipGiftInfo.h"
#include "ui/gifts/TipMgr.h"

namespace {

using framework::SendType;
using framework::TipGiftType;

// The moments of play at which gifts were offered; each is freed at once so the column never
// fills.
struct ClockGiftOffers {
    void Listen() { framework::Send::RegisterMsg(SendType::ShowTip, framework::Handler(this, &ClockGiftOffers::On)); }
    void On(const framework::MsgArgs& args) {
        auto* gift = dynamic_cast<ui::TipGiftInfo*>(args.Object<ui::TipInfo>(0));
        ASSERT_NE(gift, nullptr);
        (gift->GiftType() == TipGiftType::Cash ? gifts : treasures).push_back(now);
        gift->Recycle();
    }
    double now = 0;
    std::vector<double> gifts;
    std::vector<double> treasures;
};

// The gift timers count frames of play: the device clock set back or forward by days between
// frames moves no gift earlier or later.
class ClockGiftTest : public ui::test::UiScreensTest {
protected:
    void SetUp() override {
        UiScreensTest::SetUp();
        engine::Random::Instance().Seed(3);
        for (const auto& [index, type] : {std::pair{1, TipGiftType::Cash}, std::pair{2, TipGiftType::GoldProduct}}) {
            framework::RefTipGift row;
            row.Index = index;
            row.TipGiftType = type;
            framework::RefCache<framework::RefTipGift>::Instance().map.Store(index, row);
        }
        StartWorlds();
        SetFloor(1, 1);
        ui::TipMgr::Instance().Init();
        offers.Listen();
    }
    static int64_t& Clock() { return engine::Services::Instance().QuietSystemService().utcNow; }

    ClockGiftOffers offers;
};

TEST_F(ClockGiftTest, ClockJumpsBetweenFramesMoveNoGift) {
    const int64_t jumps[] = {-86400, 7 * 86400, -3600, 365 * 86400, -400 * 86400};
    for (int step = 1; step <= 720; ++step) {
        Clock() += jumps[step % 5];
        offers.now += 0.5;
        ui::TipMgr::Instance().Update(0.5f);
    }
    ASSERT_FALSE(offers.gifts.empty());
    EXPECT_EQ(offers.gifts.front(), 130.0) << "the first gift after 130 s of play";
    EXPECT_EQ(offers.treasures, (std::vector<double>{180, 360}));
}

}  // namespace
