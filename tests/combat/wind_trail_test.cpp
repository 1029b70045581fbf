/*
 * Checks how wind trails are shaped, configured, flown and aimed. The path tests call GetWindPath
 * directly with a row and a random source, and need no city. The flight tests put a row into the
 * table, take a pooled trail, start it with SetData and step frames until it is back in the pool.
 * AddWindTrail returns a reference to the row, so a field changed through it counts in the calls
 * that follow.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "combat/CombatFixture.h"
#include "combat/trails/WindTrailProxy.h"
#include "combat/trails/WindTrailTarget.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Node.h"
#include "framework/pool/ObjectPool.h"

namespace combat::test {
namespace {

using engine::Vec3;

class WindTrailTest : public CombatTest {
protected:
    // Needs a path with at least one point; the size check in the test comes before it.
    static float LowestY(const std::vector<Vec3>& path) {
        float y = path.front().y;
        for (const Vec3& p : path) y = std::min(y, p.y);
        return y;
    }
    static void ExpectSamePoint(Vec3 actual, Vec3 expected) {
        EXPECT_FLOAT_EQ(actual.x, expected.x);
        EXPECT_FLOAT_EQ(actual.y, expected.y);
        EXPECT_FLOAT_EQ(actual.z, expected.z);
    }
};

TEST_F(WindTrailTest, ThePathRunsFromStartToEndAndNeverBelowTheLowerEnd) {
    framework::RefWindTrail& row = AddWindTrail(1);
    row.DownArcOffsetMin = 3;  // a deep dip that the clamp has to catch
    row.DownArcOffsetMax = 6;
    engine::Random random;
    // A fixed seed makes the draws the same on each run, so a failure can be repeated.
    random.Seed(7);
    // A start below the end, a start above it, a vertical path and two equal points. The last two
    // have no horizontal direction to work from.
    const Vec3 ends[][2] = {{{10, 1, 0}, {0, 4, 0}}, {{12, 6, 3}, {0, 2, -1}}, {{0, 0, 0}, {0, 8, 0}}, {{5, 2, 5}, {5, 2, 5}}};
    for (const auto& [start, end] : ends) {
        for (int draw = 0; draw < 50; ++draw) {
            const auto path = WindTrailProxy::GetWindPath(start, end, row, random);
            ASSERT_EQ(path.size(), 13u);
            ExpectSamePoint(path.front(), start);
            ExpectSamePoint(path.back(), end);
            // In the first pair the lower end is at 1, so a dip of 3 to 6 would go under it
            // without the clamp. The 1e-4 allows for rounding.
            EXPECT_GE(LowestY(path), std::min(start.y, end.y) - 1e-4f);
        }
    }
}

TEST_F(WindTrailTest, AStartAboveTheTargetIsLoweredToIt) {
    // A start at 9 comes down to the target's 4, while a start at 1 is already lower and stays.
    const Vec3 lowered = WindTrailProxy::ClampStartHeight({10, 9, 0}, {0, 4, 0});
    EXPECT_FLOAT_EQ(lowered.y, 4.0f);
    EXPECT_FLOAT_EQ(WindTrailProxy::ClampStartHeight({10, 1, 0}, {0, 4, 0}).y, 1.0f);
}

TEST_F(WindTrailTest, ControlRatesAreClampedAndDegenerateDirectionsFallBack) {
    framework::RefWindTrail& row = AddWindTrail(1);
    row.ControlRate1 = -0.5f;
    row.ControlRate2 = 1.7f;
    // An equal minimum and maximum leave nothing to chance, so the result does not depend on the
    // draw.
    row.DownArcOffsetMin = row.DownArcOffsetMax = 0;
    row.SideOffsetMin = row.SideOffsetMax = 0;
    row.HeightOffsetMin = row.HeightOffsetMax = 0;
    engine::Random random;
    // With the rates clamped to 0 and 1 and no offsets the control points sit on the ends, so
    // the curve's midpoint is the straight line's.
    const auto path = WindTrailProxy::GetWindPath({0, 0, 0}, {12, 0, 0}, row, random);
    // Index 6 is the middle of the 13 points, and half of 12 is 6. Rates left at -0.5 and 1.7
    // would not lie evenly about the middle.
    EXPECT_NEAR(path[6].x, 6.0f, 1e-4f);
    // start = end: direction (0, 0, 1), side (-1, 0, 0); straight up: side (1, 0, 0).
    row.SideOffsetMin = row.SideOffsetMax = 2;
    row.OuterArcMul = 1;
    row.SideAngleMul = 1;
    row.ControlRate2 = 0.5f;
    for (int draw = 0; draw < 10; ++draw) {
        const auto same = WindTrailProxy::GetWindPath({1, 1, 1}, {1, 1, 1}, row, random);
        EXPECT_NEAR(same[6].z, 1.0f, 1e-4f);  // the swing is along x only
        const auto up = WindTrailProxy::GetWindPath({0, 0, 0}, {0, 10, 0}, row, random);
        EXPECT_NEAR(up[6].z, 0.0f, 1e-4f);
        // The swing may go to either side, so only its size is checked.
        EXPECT_GT(std::abs(up[6].x), 0.1f);
    }
}

TEST_F(WindTrailTest, TheNearestRowServesALevelWithoutOneAndTheFirstOfTwoWins) {
    AddWindTrail(1).TrailTime = 0.1f;
    AddWindTrail(3).TrailTime = 0.3f;
    AddWindTrail(5).TrailTime = 0.5f;
    // Level 4 is one step from both 3 and 5, and the tie goes to row 3. Level 9 is past the table
    // and takes row 5, its closest.
    city->level = 4;
    const framework::RefWindTrail* row = WindTrailProxy::GetWindTrailParam();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Level, 3);
    city->level = 9;
    EXPECT_EQ(WindTrailProxy::GetWindTrailParam()->Level, 5);
    city->level = 5;
    EXPECT_EQ(WindTrailProxy::GetWindTrailParam()->Level, 5);
}

TEST_F(WindTrailTest, ATrailTravelsArrivesAndReturnsToThePoolWithItsAuthoredLook) {
    StartCity(1);
    AddWindTrail(1);
    framework::ObjectPool::Instance().Init();
    engine::Node* trail = framework::ObjectPool::Instance().Get("Particle", "WindTrail", city->root, false);
    ASSERT_NE(trail, nullptr);
    auto* proxy = trail->GetComponent<WindTrailProxy>();
    ASSERT_NE(proxy, nullptr);
    // Has to run before m_trail is read on the next line.
    proxy->Awake();
    // Kept because SetData replaces the time with the row's 0.3, and the pool must get the
    // original back.
    const float authoredTime = proxy->m_trail->time;
    proxy->SetData({20, 0, 0}, {0, 2, 0});  // 20.1 units at 20 per second
    EXPECT_FLOAT_EQ(proxy->m_trail->time, 0.3f);
    EXPECT_EQ(proxy->m_trail->widthKeys.size(), static_cast<size_t>(WindTrailProxy::WIDTH_SAMPLES));
    // 22 frames make 1.1 s, a little over the flight of about 1.005 s. The ten frames after that
    // add 0.5 s for the fade.
    for (int frame = 0; frame < 22; ++frame) Frame(0.05f);
    EXPECT_NEAR(trail->Position().y, 2.0f, 1e-3f);
    EXPECT_TRUE(trail->ActiveSelf());  // the tail fades for RecycleDelay
    for (int frame = 0; frame < 10; ++frame) Frame(0.05f);
    EXPECT_FALSE(trail->ActiveSelf());
    EXPECT_FLOAT_EQ(proxy->m_trail->time, authoredTime);
}

TEST_F(WindTrailTest, AnInvalidRowSendsTheTrailStraightBack) {
    StartCity(1);
    // A speed of zero gives no finite travel time, so the row cannot be used.
    AddWindTrail(1).MoveSpeed = 0;
    framework::ObjectPool::Instance().Init();
    engine::Node* trail = framework::ObjectPool::Instance().Get("Particle", "WindTrail", city->root, false);
    ASSERT_NE(trail, nullptr);
    trail->GetComponent<WindTrailProxy>()->SetData({5, 0, 0}, {0, 1, 0});
    EXPECT_FALSE(trail->ActiveSelf());
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "WindTrail param is invalid. Level:1"));
}

TEST_F(WindTrailTest, TargetsLieOnTheSideFacingTheEnemy) {
    TornadoBody body;
    body.position = {0, 0, 0};
    body.height = 10;
    body.radius = 2;
    for (int draw = 0; draw < 50; ++draw) {
        const Vec3 p = WindTrailTarget::GetRandomCylinderSurfacePos(body, {30, 0, 0});
        // The enemy lies along +x, so points within 35 degrees of that axis have x of at least 2
        // cos 35. The extra 0.1 degree leaves room for rounding and puts the limit near 1.64.
        EXPECT_GT(p.x, 2 * std::cos(35.1f * 3.14159265f / 180));
        // The heights run from 18 to 72 percent of the body: 1.8 to 7.2 for a height of 10.
        EXPECT_GE(p.y, 1.8f - 1e-4f);
        EXPECT_LE(p.y, 7.2f + 1e-4f);
    }
    // The two points differ in height alone, which leaves no horizontal direction, and the
    // fallback is (0, 0, 1).
    EXPECT_FLOAT_EQ(WindTrailTarget::GetHorizontalDir({1, 0, 1}, {1, 5, 1}).z, 1.0f);
}

}  // namespace
}  // namespace combat::test
