/*
 * Checks the engine's random number generator through its shared instance: exact sequences for
 * known seeds, the bounds of its draws and how evenly they spread. Draws advance the one
 * generator, so a result depends on the seed and on the calls made before it. Tests that pin a
 * sequence therefore seed first, while the others go on from the state of a new generator.
 */
#include <gtest/gtest.h>

#include "support/FreshEngineTest.h"

#include <array>
#include <cstdint>
#include <vector>

#include "engine/Random.h"
#include "engine/Singleton.h"

namespace engine {
namespace {

class RandomTest : public engine::test::FreshEngineTest {
protected:
    static Random& rng() { return Random::Instance(); }
};

// The published PCG32 reference output (seed 42, stream 54): proves the generator is PCG32 itself.
TEST_F(RandomTest, MatchesPcg32ReferenceOutput) {
    rng().Seed(42);
    for (uint32_t expected : {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu}) {
        EXPECT_EQ(rng().NextUInt(), expected);
    }
}

// Pinned so that any change of generator or of the mapping to ranges is noticed: saved replays and
// tuned tests depend on these sequences.
TEST_F(RandomTest, SeedOneGivesPinnedSequences) {
    rng().Seed(1);
    for (uint32_t expected : {0x9b6bdda9u, 0x0c31fc48u, 0xce97f8efu, 0x822c03d4u}) EXPECT_EQ(rng().NextUInt(), expected);
    rng().Seed(1);
    // The pinned values equal the raw draws modulo 100: 0x9b6bdda9 is 2607537577, which gives 77.
    for (int expected : {77, 40, 59, 44, 82, 47, 56, 97}) EXPECT_EQ(rng().Range(0, 100), expected);
    rng().Seed(1);
    for (float expected : {0.607114673f, 0.0476377048f, 0.807006419f, 0.508484125f}) EXPECT_FLOAT_EQ(rng().Value(), expected);
}

TEST_F(RandomTest, SameSeedSameSequenceAndDefaultSeedIsFixed) {
    // Mixes int, float and vector draws, so a call that used up a different share of the sequence
    // would shift all that follows. The ints become floats only to fit in one vector.
    auto draw = [&] {
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(static_cast<float>(rng().Range(-5, 5)));
            out.push_back(rng().Range(2.0f, 3.0f));
            out.push_back(rng().InsideUnitSphere().x);
        }
        return out;
    };
    const auto fresh = draw();  // a new generator starts from the default seed
    rng().Seed(Random::kDefaultSeed);
    EXPECT_EQ(draw(), fresh);
    rng().Seed(7);
    const auto seven = draw();
    rng().Seed(7);
    EXPECT_EQ(draw(), seven);
    EXPECT_NE(seven, fresh);
}

TEST_F(RandomTest, IntRangeStaysInsideAndDegenerateGivesMin) {
    struct Case {
        int min, max;
    };
    // max is exclusive, so {5, 6} can only give 5. The widest case spans 2^32 - 1 values, more
    // than max - min can hold as an int.
    for (const Case c : {Case{0, 1}, Case{-3, 4}, Case{5, 6}, Case{-2147483647 - 1, 2147483647}, Case{100, 103}}) {
        for (int i = 0; i < 2000; ++i) {
            const int v = rng().Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
        }
    }
    EXPECT_EQ(rng().Range(3, 3), 3);
    EXPECT_EQ(rng().Range(9, 2), 9);
}

TEST_F(RandomTest, FloatDrawsStayInside) {
    for (int i = 0; i < 5000; ++i) {
        // Float draws may reach both ends, unlike the int overload.
        const float v = rng().Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        const float r = rng().Range(-2.5f, 7.25f);
        ASSERT_GE(r, -2.5f);
        ASSERT_LE(r, 7.25f);
        ASSERT_LE(rng().InsideUnitCircle().SqrLength(), 1.0f);
        ASSERT_LE(rng().InsideUnitSphere().SqrLength(), 1.0f);
        ASSERT_NEAR(rng().OnUnitSphere().Length(), 1.0f, 1e-5f);
    }
    EXPECT_EQ(rng().Range(4.0f, 4.0f), 4.0f);
}

TEST_F(RandomTest, ChanceAtTheExtremesIsCertain) {
    for (int i = 0; i < 2000; ++i) {
        ASSERT_FALSE(rng().Chance(0.0f));
        ASSERT_FALSE(rng().Chance(-1.0f));
        ASSERT_TRUE(rng().Chance(1.0f));
    }
    int hits = 0;
    for (int i = 0; i < 10000; ++i) hits += rng().Chance(0.25f) ? 1 : 0;
    // The standard deviation is about 43 here, so 250 leaves almost six of them.
    EXPECT_NEAR(hits, 2500, 250);
}

TEST_F(RandomTest, IntRangeIsRoughlyUniform) {
    rng().Seed(1234);
    std::array<int, 10> counts{};
    // max is exclusive, so the index runs from 0 to 9 and fits the ten counters.
    for (int i = 0; i < 10000; ++i) ++counts[static_cast<size_t>(rng().Range(0, 10))];
    for (int c : counts) EXPECT_NEAR(c, 1000, 150);
}

TEST_F(RandomTest, CircleSamplesCoverAllQuadrants) {
    std::array<int, 4> quadrants{};
    for (int i = 0; i < 4000; ++i) {
        const Vec2 p = rng().InsideUnitCircle();
        // Bit 0 is the side of x and bit 1 the side of y: (-0.2, 0.5) counts in quadrant 2.
        ++quadrants[(p.x >= 0 ? 1u : 0u) + (p.y >= 0 ? 2u : 0u)];
    }
    for (int q : quadrants) EXPECT_NEAR(q, 1000, 150);
}

}  // namespace
}  // namespace engine
