/*
 * Checks the badge on a rationed video button, which shows the reward while videos are left and
 * the time until tomorrow once the day's count is used up. The tests put the count straight into
 * the save, then enable the badge or send it a bus message and look at which child nodes are
 * active. Order matters: writing the count tells the badge nothing, so it changes only when
 * enabled or when a message arrives. The last test covers the other way a badge is made, from
 * template data through the component registry.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "MonetisationFixture.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/template/FieldReadContext.h"
#include "framework/managers/TimeMgr.h"
#include "framework/bus/Send.h"
#include "framework/save/LocalSave.h"
#include "monetisation/MonetisationRegistration.h"
#include "monetisation/RewardPlusBtnProxy.h"

namespace monetisation::test {
namespace {

using framework::Send;
using framework::SendType;

// A rationed video button as the window layouts build it.
class RewardPlusBadgeTest : public MonetisationTest {
protected:
    // The button stays inactive while its children and the badge's type are put in place, so the
    // badge is first enabled when complete. Activating it earlier would let it look for parts that
    // are not there yet and use the wrong type's count. With withTime false the time label is left
    // out.
    RewardPlusBtnProxy* MakeBadge(AdType type, bool withTime = true) {
        engine::Node* button = engine::SceneManager::Instance().Active().CreateNode("btnResearchAD");
        button->SetActive(false);
        button->CreateChild("icon");
        button->CreateChild("txtCount");
        button->CreateChild("txtCount (1)");
        if (withTime) button->CreateChild("txtTime")->AddComponent<engine::ui::Text>();
        auto* badge = button->AddComponent<RewardPlusBtnProxy>();
        badge->type = type;
        button->SetActive(true);
        return badge;
    }
    static bool Shown(const engine::Node* part) { return part && part->ActiveSelf(); }
    // Needs a badge built with its time label; nothing here checks for a missing one.
    static std::string TimeText(const RewardPlusBtnProxy* badge) {
        return badge->TxtTime()->GetComponent<engine::ui::Text>()->text;
    }
    // Writes the full count under the type's save key without sending any message, so a badge
    // already on screen keeps its old look until something prompts it.
    static void UseUpTheDay(AdType type) {
        framework::LocalSave::SetInt(NotAdsMgr::RewardPlusKey(type), NotAdsMgr::MaxRewardPlusCount);
    }
    // Icon, both reward texts, the time.
    static std::vector<bool> Parts(const RewardPlusBtnProxy* badge) {
        return {Shown(badge->ImgAD()), Shown(badge->TxtDes()), Shown(badge->TxtDes2()), Shown(badge->TxtTime())};
    }
};

// Same order as Parts: icon, first text, second text, time. The two states are exact opposites, so
// a part left over from the other state fails the comparison.
const std::vector<bool> kVideosLeft = {true, true, true, false};
const std::vector<bool> kDayUsedUp = {false, false, false, true};

TEST_F(RewardPlusBadgeTest, TheBadgeTradesTheRewardForTheTimeUntilTomorrowOnceTheDayIsUsedUp) {
    Start();
    RewardPlusBtnProxy* badge = MakeBadge(AdType::UpgradeResearch);
    EXPECT_EQ(Parts(badge), kVideosLeft);

    UseUpTheDay(AdType::UpgradeResearch);
    // The one message does two jobs: it carries the text to show, and it makes the badge look at
    // the count again and swap its parts.
    Send::SendMsg(SendType::RefreshRewardPlusTime, std::string("03:59:59"));
    EXPECT_EQ(Parts(badge), kDayUsedUp);
    EXPECT_EQ(TimeText(badge), "03:59:59");

    Send::SendMsg(SendType::DayGoby);  // the counters clear and the badge hears it
    EXPECT_EQ(Parts(badge), kVideosLeft);
}

TEST_F(RewardPlusBadgeTest, EnablingShowsTheClocksTimeUntilTomorrowAndADisabledBadgeStopsListening) {
    Start();
    UseUpTheDay(AdType::Spin);
    // Built after the day is used up, so enabling alone must bring up the time; no message has
    // been sent.
    RewardPlusBtnProxy* badge = MakeBadge(AdType::Spin);
    EXPECT_EQ(Parts(badge), kDayUsedUp);
    EXPECT_EQ(TimeText(badge), framework::TimeMgr::Instance().GetNexDayIntervalDes());
    EXPECT_EQ(TimeText(badge).size(), 8u) << "hh:mm:ss";

    // Counted before and compared as a difference, because others may listen to this message too.
    // For the count change the badge was the only listener, so that number drops to zero.
    const size_t listeners = Send::Instance().HandlerCount(SendType::RefreshRewardPlusTime);
    badge->SetEnabled(false);
    EXPECT_EQ(Send::Instance().HandlerCount(SendType::RefreshRewardPlusTime), listeners - 1);
    EXPECT_EQ(Send::Instance().HandlerCount(SendType::RewadPlusCountChange), 0u);
    Send::SendMsg(SendType::RefreshRewardPlusTime, std::string("01:00:00"));
    EXPECT_NE(TimeText(badge), "01:00:00");

    // Another type's limit leaves this badge's reward showing.
    RewardPlusBtnProxy* other = MakeBadge(AdType::UpgradeResearch);
    EXPECT_EQ(Parts(other), kVideosLeft);
}

TEST_F(RewardPlusBadgeTest, AMissingPartIsNamedWithItsButtonAndTheRestStillWork) {
    Start();
    UseUpTheDay(AdType::Spin);
    RewardPlusBtnProxy* badge = MakeBadge(AdType::Spin, false);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "RewardPlusBtnProxy  is null : btnResearchAD"));
    EXPECT_EQ(badge->TxtTime(), nullptr);
    EXPECT_FALSE(Shown(badge->ImgAD()));
    Send::SendMsg(SendType::RefreshRewardPlusTime, std::string("02:00:00"));  // nothing to write to
}

TEST_F(RewardPlusBadgeTest, TemplatesNameTheBadgesTypeByItsAdvertName) {
    // The registry finds the type only after this registration.
    RegisterMonetisationComponents();
    const engine::ComponentType* type = engine::ComponentRegistry::Instance().Find("RewardPlusBtnProxy");
    ASSERT_NE(type, nullptr);
    const engine::ComponentField* field = type->FindField("type");
    ASSERT_NE(field, nullptr);
    // The component is made without a scene node and belongs to made; badge is only a view of it
    // and must not outlive it.
    std::unique_ptr<engine::Component> made = type->Create();
    auto* badge = dynamic_cast<RewardPlusBtnProxy*>(made.get());
    ASSERT_NE(badge, nullptr);
    engine::FieldReadContext context("test.prefab");
    // The template holds the advert's name as text, and reading the field turns it into the AdType
    // value.
    field->Read(*badge, nlohmann::json("UpgradeResearch"), context);
    EXPECT_EQ(badge->type, AdType::UpgradeResearch);
}

}  // namespace
}  // namespace monetisation::test
