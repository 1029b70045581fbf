/*
 * Checks the vector, quaternion, angle, smoothing, colour and rect helpers with tables of inputs
 * and hand-worked results. Rotations are compared by their effect on the axes or by wrapped angle
 * differences, because one rotation can be written in several ways. The smoothing tests run many
 * small steps and carry the velocity from call to call. None of the tests shares state with
 * another, so cases can be added freely.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quat.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {
namespace {

constexpr float kEps = 1e-4f;

// The tolerance applies to each component separately, not to the distance between the vectors.
void ExpectNear(Vec3 actual, Vec3 expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// Compared by what they do to the axes, so q and -q count as one rotation.
void ExpectSameRotation(Quat a, Quat b) {
    // A rotation is fully fixed by where it sends the three axes.
    for (const Vec3 axis : {Vec3::Right(), Vec3::Up(), Vec3::Forward()}) ExpectNear(a * axis, b * axis);
}

TEST(MathQuat, EulerTurnsAxesAsAYUpLeftHandedWorld) {
    struct Case {
        Vec3 euler, vector, expected;
    };
    const Case cases[] = {
        {{0, 90, 0}, Vec3::Forward(), Vec3::Right()},
        {{0, -90, 0}, Vec3::Forward(), Vec3::Left()},
        {{90, 0, 0}, Vec3::Forward(), Vec3::Down()},
        {{-90, 0, 0}, Vec3::Forward(), Vec3::Up()},
        {{0, 0, 90}, Vec3::Right(), Vec3::Up()},
        {{0, 90, 0}, Vec3::Right(), Vec3::Back()},
        // Z first, then X, then Y: right -> up (z), up -> forward (x), forward -> right (y).
        {{90, 90, 90}, Vec3::Right(), Vec3::Right()},
        {{90, 0, 90}, Vec3::Right(), Vec3::Forward()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        ExpectNear(Quat::Euler(c.euler) * c.vector, c.expected);
    }
    // The rightmost factor acts first, so this product spells out roll, then pitch, then yaw.
    ExpectSameRotation(Quat::Euler(30, 40, 50), Quat::AngleAxis(40, Vec3::Up()) * Quat::AngleAxis(30, Vec3::Right()) *
                                                    Quat::AngleAxis(50, Vec3::Forward()));
}

TEST(MathQuat, EulerAnglesRoundTripInto0To360) {
    // Pitch stays strictly between -90 and 90 here. Beyond that the same rotation has another
    // triple with a pitch inside the range, and the angles would not come back one by one.
    const Vec3 cases[] = {{0, 0, 0},     {30, 40, 50},   {-30, 200, -10}, {89, 10, 20},   {-89, 350, 359},
                          {45, -135, 90}, {89.9f, 20, 30}, {-89.9f, 200, 300}, {10, 720, -370}, {0, 180, 0},    {60, 0, 180}, {-5, -5, -5}};
    for (const Vec3 e : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << e.x << "," << e.y << "," << e.z);
        const Vec3 back = Quat::Euler(e).EulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
            // Comparing the wrapped difference lets -30 match 330, 720 match 0 and -370 match 350.
            // The tolerance is wider than kEps because float error in the angles grows as the
            // pitch nears 90.
            EXPECT_NEAR(math::DeltaAngle(back[i], e[i]), 0.0f, 0.02f);
        }
    }
}

TEST(MathQuat, EulerAnglesOfStraightUpOrDownStillDescribeTheRotation) {
    // At a pitch of 90, yaw and roll turn about the same line and just their difference counts:
    // {90, 10, 20} is the same rotation as {90, 350, 0}. The angles may therefore come back
    // changed, so the rotations are compared.
    for (const Vec3 e : {Vec3{90, 30, 0}, Vec3{-90, 0, 40}, Vec3{90, 10, 20}, Vec3{89.8f, 20, 170},
                         Vec3{-89.99f, 300, 120}, Vec3{89.999f, 45, 90}}) {
        SCOPED_TRACE(testing::Message() << "euler " << e.x << "," << e.y << "," << e.z);
        ExpectSameRotation(Quat::Euler(Quat::Euler(e).EulerAngles()), Quat::Euler(e));
    }
}

TEST(MathQuat, LookRotationPointsForwardAndKeepsUpUpright) {
    // The directions need not have unit length; the result is compared with the normalized one.
    for (const Vec3 dir : {Vec3{0, 0, 1}, Vec3{1, 0, 0}, Vec3{0, 0, -1}, Vec3{1, 2, 3}, Vec3{-4, -1, 0.5f}}) {
        const Quat q = Quat::LookRotation(dir);
        ExpectNear(q * Vec3::Forward(), dir.Normalized());
        EXPECT_NEAR((q * Vec3::Right()).y, 0.0f, kEps);  // no roll
        // Without this an upside-down view would pass, since its right axis is level too.
        EXPECT_GT((q * Vec3::Up()).y, 0.0f);
    }
    // Looking straight along `up` still gives a valid rotation.
    ExpectNear(Quat::LookRotation(Vec3::Up()) * Vec3::Forward(), Vec3::Up());
    // A zero vector has no direction, so the answer is no turn at all.
    ExpectSameRotation(Quat::LookRotation(Vec3::Zero()), Quat::Identity());
}

TEST(MathQuat, SlerpHitsEndpointsAndHalfway) {
    // The two are 120 degrees apart, so halfway lies at 10 + 60 = 70.
    const Quat a = Quat::Euler(0, 10, 0), b = Quat::Euler(0, 130, 0);
    ExpectSameRotation(Quat::Slerp(a, b, 0), a);
    ExpectSameRotation(Quat::Slerp(a, b, 1), b);
    ExpectSameRotation(Quat::Slerp(a, b, 0.5f), Quat::Euler(0, 70, 0));
    // The short way round even when the quaternions lie in opposite hemispheres.
    const Quat negB{-b.x, -b.y, -b.z, -b.w};
    // Negating a quaternion keeps the rotation but flips the sign of the dot product. Blending
    // without correcting for that would go the 240 degree way and pass through 250.
    ExpectSameRotation(Quat::Slerp(a, negB, 0.5f), Quat::Euler(0, 70, 0));
    EXPECT_NEAR(Quat::Angle(a, b), 120.0f, 0.01f);
}

TEST(MathVec3, AngleAndSignedAngle) {
    struct Case {
        Vec3 from, to;
        float angle, signedAboutUp;
    };
    // Lengths don't matter: (2, 0, 0) against (1, 0, 1) is 45 degrees, and negative because
    // turning from right towards forward runs against a positive yaw. A zero vector gives 0, not
    // NaN.
    const Case cases[] = {
        {Vec3::Forward(), Vec3::Right(), 90, 90},
        {Vec3::Forward(), Vec3::Left(), 90, -90},
        {Vec3::Forward(), Vec3::Back(), 180, 180},
        {Vec3{2, 0, 0}, Vec3{1, 0, 1}, 45, -45},
        {Vec3{1, 2, 3}, Vec3{1, 2, 3}, 0, 0},
        {Vec3::Zero(), Vec3::Right(), 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Vec3::Angle(c.from, c.to), c.angle, 0.01f);
        EXPECT_NEAR(std::fabs(Vec3::SignedAngle(c.from, c.to, Vec3::Up())), std::fabs(c.signedAboutUp), 0.01f);
        if (c.signedAboutUp != 180) {  // a half turn may be signed either way
            EXPECT_NEAR(Vec3::SignedAngle(c.from, c.to, Vec3::Up()), c.signedAboutUp, 0.01f);
        }
    }
}

TEST(MathUtil, RepeatAndDeltaAngle) {
    struct RepeatCase {
        float t, length, expected;
    };
    // The last case is the tricky one: -1e-7 + 360 rounds to exactly 360 in a float, which would
    // break the rule that the result stays below the length.
    for (const RepeatCase c : {RepeatCase{370, 360, 10}, {-10, 360, 350}, {720, 360, 0}, {0.5f, 1, 0.5f}, {-1e-7f, 360, 0}}) {
        SCOPED_TRACE(testing::Message() << "Repeat(" << c.t << ", " << c.length << ")");
        const float r = math::Repeat(c.t, c.length);
        EXPECT_NEAR(r, c.expected, 1e-3f);
        EXPECT_GE(r, 0.0f);
        EXPECT_LT(r, c.length);
    }
    // A zero length would mean dividing by zero, so both functions return 0.
    EXPECT_EQ(math::Repeat(5, 0), 0.0f);
    EXPECT_EQ(math::PingPong(5, 0), 0.0f);
    struct DeltaCase {
        float current, target, expected;
    };
    // Results lie above -180 and up to 180 inclusive, which is why a half turn comes out as +180
    // for targets 180, 540 and -180 alike.
    for (const DeltaCase c : {DeltaCase{350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {0, 540, 180}, {-720, 30, 30},
                              {90, 90, 0}, {0, -180, 180}}) {
        SCOPED_TRACE(testing::Message() << "DeltaAngle(" << c.current << ", " << c.target << ")");
        EXPECT_NEAR(math::DeltaAngle(c.current, c.target), c.expected, 1e-3f);
    }
}

TEST(MathUtil, SmoothDampArrivesWithoutOvershoot) {
    constexpr float dt = 1.0f / 60.0f;
    for (const float target : {10.0f, -3.0f}) {
        const float smoothTime = 0.3f;
        float current = 0, velocity = 0;
        float previous = current;
        for (int step = 1; step <= 600; ++step) {
            current = math::SmoothDamp(current, target, velocity, smoothTime, dt);
            // Moves monotonically towards the target and never passes it.
            EXPECT_LE(std::fabs(target - current), std::fabs(target - previous) + 1e-6f);
            // Starting from 0, the remaining distance keeps the target's sign until it is passed.
            // For -3 both factors are negative on the way, so the product turns negative only on
            // an overshoot.
            EXPECT_GE((target - current) * target, -1e-6f);
            previous = current;
            // One smooth time of 0.3 s is 18 steps of 1/60 s, so this is step 72, or 1.2 s.
            if (step == 4 * 18) {  // four smooth times
                EXPECT_NEAR(current, target, 0.01f * std::fabs(target));
            }
        }
        EXPECT_NEAR(current, target, 1e-3f);
    }
}

TEST(MathUtil, SmoothDampRespectsMaxSpeedAndVectorsToo) {
    constexpr float dt = 1.0f / 60.0f;
    float current = 0, velocity = 0;
    // The target is far enough away that the speed limit, not the smoothing, decides how far it
    // gets.
    for (int step = 0; step < 60; ++step) current = math::SmoothDamp(current, 100, velocity, 0.1f, dt, 5.0f);
    EXPECT_LE(current, 5.0f + 1e-3f);  // one second at 5 units per second at most

    Vec3 pos, vel;
    const Vec3 goal{3, -4, 12};
    for (int step = 0; step < 600; ++step) pos = math::SmoothDamp(pos, goal, vel, 0.25f, dt);
    ExpectNear(pos, goal, 1e-3f);
}

TEST(MathUtil, SmoothDampAngleTakesTheShortWayRound) {
    constexpr float dt = 1.0f / 60.0f;
    float angle = 350, velocity = 0;
    for (int step = 0; step < 300; ++step) {
        angle = math::SmoothDampAngle(angle, 10, velocity, 0.2f, dt);
        // The angle may run past 360 on its way from 350 to 10, so it is wrapped before testing
        // that it stays in the 20 degree arc across zero.
        const float wrapped = math::Repeat(angle, 360);
        EXPECT_TRUE(wrapped >= 349.99f || wrapped <= 10.01f) << "went the long way, at " << wrapped;
    }
    EXPECT_NEAR(math::DeltaAngle(angle, 10), 0.0f, 0.01f);
}

TEST(MathColor, ParseHtml) {
    struct Case {
        const char* text;
        std::optional<Color> expected;
    };
    // Three digits stand for doubled ones, so "#f00" is "#ff0000", and eight digits end in alpha:
    // 80 is 128 / 255. Names ignore case. Hex needs its "#", and a leading space is not skipped.
    const Case cases[] = {
        {"#FFF", Color(1, 1, 1, 1)},
        {"#f00", Color(1, 0, 0, 1)},
        {"#FF000080", Color(1, 0, 0, 128 / 255.0f)},
        {"#E8A33D", Color(0xE8 / 255.0f, 0xA3 / 255.0f, 0x3D / 255.0f, 1)},
        {"#0000ff", Color(0, 0, 1, 1)},
        {"red", Color(1, 0, 0, 1)},
        {"WHITE", Color(1, 1, 1, 1)},
        {"orange", Color(1, 0xA5 / 255.0f, 0, 1)},
        {"", std::nullopt},
        {"#", std::nullopt},
        {"#12345", std::nullopt},
        {"#GG0000", std::nullopt},
        {"#FFFFFFFFF", std::nullopt},
        {"FFFFFF", std::nullopt},
        {" #FFF", std::nullopt},
        {"notacolour", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = Color::ParseHtml(c.text);
        // Has to stop the test on a mismatch, because both values are dereferenced below.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        if (!parsed) continue;
        EXPECT_NEAR(parsed->r, c.expected->r, 1e-6f);
        EXPECT_NEAR(parsed->g, c.expected->g, 1e-6f);
        EXPECT_NEAR(parsed->b, c.expected->b, 1e-6f);
        EXPECT_NEAR(parsed->a, c.expected->a, 1e-6f);
    }
    // The text comes back without "#", and without alpha unless asked for.
    EXPECT_EQ(Color::ParseHtml("#E8A33D")->ToHtml(), "E8A33D");
    EXPECT_EQ(Color::ParseHtml("#E8A33D80")->ToHtml(true), "E8A33D80");
}

TEST(MathRect, ContainsIncludesMinEdgesAndExcludesMaxEdges) {
    const Rect r{10, 20, 30, 40};
    struct Case {
        Vec2 p;
        bool inside;
    };
    // The rect covers x from 10 up to but not including 40, and y from 20 up to but not including
    // 60.
    for (const Case c : {Case{{10, 20}, true}, {{25, 40}, true}, {{39.99f, 59.99f}, true}, {{40, 30}, false},
                         {{20, 60}, false}, {{9.99f, 30}, false}, {{20, 19.99f}, false}}) {
        EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << "," << c.p.y;
    }
    // Cells that share an edge never both claim a point on it.
    const Rect right{40, 20, 30, 40};
    EXPECT_NE(r.Contains({40, 30}), right.Contains({40, 30}));
}

}  // namespace
}  // namespace engine
