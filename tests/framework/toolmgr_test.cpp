/*
 * Checks the ToolMgr and Util helpers together with the number and text formatting beneath them.
 * The shared fixture points the resource root at small test assets, loads the units table and
 * starts capturing the log, so a test can check a result and the message that goes with it. Most
 * value checks sit in a local table walked by a loop, which streams the input into the failure
 * text. Where a test needs other conditions it changes the engine's singletons after SetUp: it
 * seeds the generator, reloads the units from the game's assets, steps the tweens by hand or
 * resizes the reported screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Services.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "framework/core/NumberText.h"
#include "framework/core/TextFormat.h"
#include "framework/data/RefDataMgr.h"
#include "framework/save/SaveText.h"
#include "framework/tools/ToolMgr.h"
#include "framework/tools/Util.h"
#include "support/FreshEngineTest.h"
#include "support/TestAssets.h"

namespace framework {
namespace {

namespace fs = std::filesystem;
using engine::Node;
using engine::Vec2;
using engine::Vec3;

using tornado::test::kGameAssets;
// NaN never compares equal to itself, so the tests below compare the text it produces and not the
// value.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Suffixes K, M and B: three rows, so the third one is past the last suffix shown.
class ToolMgrTest : public engine::test::FreshEngineTest {
protected:
    // The order matters: the base class prepares the engine, the root decides which units table is
    // read, and the capture starts last, so messages logged while the table loads come before it.
    void SetUp() override {
        FreshEngineTest::SetUp();
        engine::Resources::Instance().SetRoot(tornado::test::kLanguageTestAssets);
        RefDataMgr::Instance().LoadTable("units");
        log = engine::Log::Instance().Capture();
    }

    // Tests search this sink for messages and clear it between table rows where a message from an
    // earlier row could answer for a later one.
    std::shared_ptr<engine::MemoryLogSink> log;
};

// --- Number texts ---

using NumberTextTest = ToolMgrTest;

// Rounding works on the decimal digits of the number, not on its exact binary value. 1.005 is
// stored slightly below 1.005, so rounding the stored value would give 1.00, while the expected
// text is 1.01.
TEST_F(NumberTextTest, FixedFormatsRoundTheDecimalDigitsHalfAwayFromZero) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // Three rules meet in this table. A half moves away from zero, so 2.5 gives 3 and -2.5 gives
    // -3. A result made of zeros loses its minus sign, as -0.4 does. Beyond 15 significant digits
    // zeros are written, so 123456789012345678 ends in 346000.
    const Case cases[] = {
        {0, 0, "0"},          {0.5, 0, "1"},        {1.5, 0, "2"},       {2.5, 0, "3"},
        {-2.5, 0, "-3"},      {-0.4, 0, "0"},       {-0.0, 2, "0.00"},   {-0.001, 2, "0.00"},
        {0.125, 2, "0.13"},   {-0.125, 2, "-0.13"}, {1.005, 2, "1.01"},  {0.285, 2, "0.29"},
        {9.995, 2, "10.00"},  {0.45, 1, "0.5"},     {0.05, 1, "0.1"},    {0.049, 1, "0.0"},
        {999.99, 0, "1000"},  {999.4, 0, "999"},    {1.5, 2, "1.50"},    {12.3456, 1, "12.3"},
        {1e-20, 2, "0.00"},   {1e20, 0, "100000000000000000000"},
        {123456789012345678.0, 0, "123456789012346000"},
        {kNaN, 0, "NaN"},     {kInf, 2, "Infinity"}, {-kInf, 0, "-Infinity"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numbertext::FormatFixed(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
    }
}

TEST_F(NumberTextTest, GeneralFormatMatchesTheSavedNumberTexts) {
    // The expected text comes from the other formatter and not from a literal, so this loop ties
    // the two together: a change to the digits or the exponent form of one has to be made in the
    // other too.
    for (double value : {0.0, 1.5, -2.25, 0.1, 1.0 / 3, 1e15, 1e14, 123456789012345.0, 0.0001, 0.00001, 1e-7,
                         1.7797162206578303e308, -1e300, kNaN, kInf, -kInf}) {
        EXPECT_EQ(numbertext::FormatGeneral(value, 15), FormatGeneralDouble(value)) << value;
    }
    // Floats get seven digits. 0.1f widened to double is 0.10000000149..., and seven digits bring
    // it back to 0.1. 12345678 has eight digits, so it is rounded to 1.234568 and needs an
    // exponent.
    EXPECT_EQ(numbertext::FormatGeneral(0.1f, 7), "0.1");
    EXPECT_EQ(numbertext::FormatGeneral(1.0f / 3, 7), "0.3333333");
    EXPECT_EQ(numbertext::FormatGeneral(12345678.0f, 7), "1.234568E+07");
}

TEST_F(NumberTextTest, TruncationReadsTheDecimalDigitsNotTheBinaryValue) {
    EXPECT_EQ(numbertext::TruncateDecimals(1.15, 2), 1.15);  // 1.1499999999999999 * 100 floors to 114
    // Digits are cut, never rounded up: 999.999 keeps 999.99 and does not become 1000, and 1.009
    // loses its 9 and becomes 1.
    EXPECT_EQ(numbertext::TruncateDecimals(999.999, 2), 999.99);
    EXPECT_EQ(numbertext::TruncateDecimals(1.009, 2), 1.0);
    EXPECT_EQ(numbertext::TruncateDecimals(0.004, 2), 0.0);
    EXPECT_EQ(numbertext::FirstDecimalDigit(123.1), 1);  // 123.1 - 123 is 0.0999...
    EXPECT_EQ(numbertext::FirstDecimalDigit(100.0), 0);
    // The digit is read and not rounded, so 0.05 answers 0 although one decimal place would show
    // 0.1.
    EXPECT_EQ(numbertext::FirstDecimalDigit(0.05), 0);
}

// --- Big numbers ---

TEST_F(ToolMgrTest, ACNumAbbreviatesAmounts) {
    struct Case {
        double num;
        const char* text;
    };
    // From 1000 on, the amount is divided by 1000 until it falls below 1000, and two places are
    // cut off: 1234567 becomes 1234.567, then 1.234567, shown as 1.23M. Places that are both zero
    // are dropped, so 1009 is 1K, but 1500 keeps 1.50K. Below 1000 the amount is rounded to a
    // whole number instead, which is how 999.99 becomes 1000 without a suffix. Negative amounts
    // are not abbreviated.
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {0.5, "1"},
        {2.5, "3"},
        {999, "999"},
        {999.99, "1000"},
        {-5, "-5"},
        {-0.4, "0"},
        {-123456, "-123456"},
        {1000, "1K"},
        {1009, "1K"},
        {1150, "1.15K"},
        {1234, "1.23K"},
        {1500, "1.50K"},
        {2000, "2K"},
        {10000, "10K"},
        {123456, "123.45K"},
        {999999, "999.99K"},
        {999999.9999999999, "999.99K"},  // just short of 1000K: the suffix waits for 1000 itself
        {1000000, "1M"},
        {1234567, "1.23M"},
        {999999999, "999.99M"},
        {999999999.9999999, "999.99M"},
        {1e9, "1"},        // past the last suffix: divided, but shown without one
        {999999999999.9999, "999.99"},
        {2.5e12, "2.50"},  // ... however far
        {kNaN, "NaN"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(ToolMgr::ACNum(c.num), c.text) << c.num;
}

TEST_F(ToolMgrTest, ACNumKeepsOnePlaceWithGetFloatAndOtherThresholds) {
    // The flag affects only amounts below the threshold, which then show one rounded place: 999.96
    // becomes 1000.0. At 1500 the usual two-place form with a suffix is back.
    EXPECT_EQ(ToolMgr::ACNum(12.34, true), "12.3");
    EXPECT_EQ(ToolMgr::ACNum(0.05, true), "0.1");
    EXPECT_EQ(ToolMgr::ACNum(999.96, true), "1000.0");
    EXPECT_EQ(ToolMgr::ACNum(1500, true), "1.50K");
    // The last argument is the number of digits allowed before dividing. With 4 the limit is
    // 10000: 9999 stays whole, 12345 is divided once to 12.345 and cut to 12.34K, and 12345678 is
    // divided twice.
    EXPECT_EQ(ToolMgr::ACNum(9999, false, 4), "9999");
    EXPECT_EQ(ToolMgr::ACNum(12345, false, 4), "12.34K");
    EXPECT_EQ(ToolMgr::ACNum(12345678, false, 4), "12.34M");
    // One division leaves 9999.999999999, which is still under 10000, so there is no second
    // division and the places are cut to 9999.99 in K.
    EXPECT_EQ(ToolMgr::ACNum(9999999.999999999, false, 4), "9999.99K");
    // A threshold below 1 never stops the division by itself; it still ends.
    EXPECT_EQ(ToolMgr::ACNum(5, false, -400), "0");
}

TEST_F(ToolMgrTest, ACNumReachesTheLargestAmountsWithTheShippedSuffixes) {
    // SetUp has already loaded the small table, so the root has to change before the same table is
    // loaded again; the longer suffix list then replaces the three rows.
    engine::Resources::Instance().SetRoot(kGameAssets);
    RefDataMgr::Instance().LoadTable("units");
    // 1e15 is 1000 to the fifth power and so takes the fifth suffix, aa. 5.5e33 needs eleven
    // divisions and lands six further on, at ag.
    EXPECT_EQ(ToolMgr::ACNum(1e15), "1aa");
    EXPECT_EQ(ToolMgr::ACNum(5.5e33), "5.50ag");
    EXPECT_EQ(ToolMgr::ACNum(1.7797162206578303e308), "177.97dt");
    // The largest double is about 1.79769e308. After 102 divisions 179.769 is left, cut to 179.76,
    // so the suffix list has to reach at least that far.
    EXPECT_EQ(ToolMgr::ACNum(std::numeric_limits<double>::max()), "179.76dt");
}

TEST_F(ToolMgrTest, ACNumOldRoundsToOnePlaceFromAHundredAndDropsZeros) {
    struct Case {
        double num;
        const char* text;
    };
    // Unlike ACNum, this variant rounds: 1205 is 1.205 and becomes 1.21K. From 100 upwards a
    // single place is kept, so 123456 gives 123.5K. Trailing zeros go, which turns 1.50 into 1.5.
    // Rounding does not carry into the next suffix: 999950 is 999.95, rounds to 1000.0 and stays
    // 1000K instead of becoming 1M.
    const Case cases[] = {
        {999, "999"},      {0.5, "1"},          {kNaN, "NaN"},       {1000, "1K"},       {1010, "1.01K"},
        {1205, "1.21K"},   {1230, "1.23K"},     {1500, "1.5K"},      {2000, "2K"},       {10000, "10K"},
        {100000, "100K"},  {100100, "100.1K"},  {123100, "123.1K"},  {123456, "123.5K"}, {999950, "1000K"},
        {2500000, "2.5M"}, {1e9, "1"},
    };
    for (const Case& c : cases) EXPECT_EQ(ToolMgr::ACNum_Old(c.num), c.text) << c.num;
}

TEST_F(ToolMgrTest, GetUnitNamesOnlyTheRowsBelowTheRowCount) {
    // The index counts divisions by 1000, so 0 belongs to an undivided amount. The upper bound is
    // strict: with three rows, index 3 is not named, which is why 1e9 shows as a bare 1 above. An
    // index outside the range is an ordinary answer and logs no error.
    EXPECT_EQ(ToolMgr::GetUnit(-1), "");
    EXPECT_EQ(ToolMgr::GetUnit(0), "");
    EXPECT_EQ(ToolMgr::GetUnit(1), "K");
    EXPECT_EQ(ToolMgr::GetUnit(2), "M");
    EXPECT_EQ(ToolMgr::GetUnit(3), "");
    EXPECT_FALSE(log->Contains(engine::LogLevel::Error, ""));
}

// --- Time text ---

TEST_F(ToolMgrTest, GetTimeDescWritesMinutesAndSeconds) {
    struct Case {
        float second;
        bool containZero;
        const char* text;
    };
    // Seconds are cut to whole ones, so 75.9 gives 01:15, and the text stops at 99:59, which is
    // 5999 seconds. Only an exact zero without containZero gives dashes; 0.5 already counts as a
    // time and shows 00:00. Negative times and NaN also show 00:00.
    const Case cases[] = {
        {0, false, "--:--"},    {0, true, "00:00"},     {75.9f, true, "01:15"},   {75.9f, false, "01:15"},
        {0.5f, false, "00:00"}, {59.99f, true, "00:59"}, {60, true, "01:00"},     {600, true, "10:00"},
        {3599, true, "59:59"},  {5999.9f, true, "99:59"}, {6000, true, "99:59"},  {1e9f, true, "99:59"},
        {-0.5f, true, "00:00"}, {-75, true, "00:00"},
        {std::numeric_limits<float>::quiet_NaN(), false, "00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(ToolMgr::GetTimeDesc(c.second, c.containZero), c.text) << c.second;
}

TEST_F(ToolMgrTest, GetTimeDescTextsOutliveTheSharedBuffer) {
    const std::string first = ToolMgr::GetTimeDesc(75, true);
    const std::string second = ToolMgr::GetTimeDesc(3599, true);
    EXPECT_EQ(first, "01:15");
    EXPECT_EQ(second, "59:59");
}

// --- Random draws ---

class ToolMgrRandomTest : public ToolMgrTest {
protected:
    // The seed follows the base SetUp so that it applies to the fresh engine's generator. With a
    // fixed seed the draws repeat from run to run, and the statistical limits below cannot pass
    // one time and fail the next.
    void SetUp() override {
        ToolMgrTest::SetUp();
        engine::Random::Instance().Seed(1);
    }
};

TEST_F(ToolMgrRandomTest, RangesKeepTheirEnds) {
    std::set<int> exclusive, inclusive, top;
    for (int i = 0; i < 2000; ++i) {
        // Range leaves out its upper end, except that equal ends answer that one value.
        // RangeWithMax can return both of its ends.
        EXPECT_EQ(ToolMgr::Range(3, 3), 3);
        EXPECT_EQ(ToolMgr::RangeWithMax(3, 3), 3);
        exclusive.insert(ToolMgr::Range(0, 3));
        inclusive.insert(ToolMgr::RangeWithMax(1, 3));
        // The upper end is the largest int, so an inclusive draw that simply added 1 to it in int
        // would overflow.
        top.insert(ToolMgr::RangeWithMax(INT_MAX - 1, INT_MAX));
        const float f = ToolMgr::GetRandomFloat(-2.0f, 5.0f);
        EXPECT_GE(f, -2.0f);
        EXPECT_LE(f, 5.0f);
    }
    // With 2000 draws over three values, a value that can come up is practically certain to
    // appear, so comparing whole sets shows missing ends as well as values out of range.
    EXPECT_EQ(exclusive, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(inclusive, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(top, (std::set<int>{INT_MAX - 1, INT_MAX}));
    // With the bounds the wrong way round the first argument comes back.
    EXPECT_EQ(ToolMgr::RangeWithMax(5, 2), 5);
}

TEST_F(ToolMgrRandomTest, DrawsComeFromTheGamesSeededGenerator) {
    std::vector<int> ours, engines;
    for (int i = 0; i < 8; ++i) ours.push_back(ToolMgr::Range(0, 1000));
    // Seeding again with the value from SetUp replays the sequence. The two runs match only if
    // ToolMgr takes one draw per call from the engine's generator and nothing else draws in
    // between.
    engine::Random::Instance().Seed(1);
    for (int i = 0; i < 8; ++i) engines.push_back(engine::Random::Instance().Range(0, 1000));
    EXPECT_EQ(ours, engines);

    int heads = 0;
    for (int i = 0; i < 2000; ++i) heads += ToolMgr::RangeTrueOrFalse() ? 1 : 0;
    // About 1000 heads are expected with a standard deviation near 22, so a margin of 100 on
    // either side leaves plenty of room for a fair coin.
    EXPECT_GT(heads, 900);
    EXPECT_LT(heads, 1100);
}

TEST_F(ToolMgrRandomTest, RandomWithWeightFollowsTheWeights) {
    const std::vector<char> list{'a', 'b', 'c'};
    std::map<char, int> counts;
    // The weights add up to 4, so 'a' is expected in a quarter of the 4000 draws, about 1000
    // times, and 'c' in the rest. A weight of 0 must keep 'b' out altogether. The result is an
    // optional that may be dereferenced here because the list is not empty.
    for (int i = 0; i < 4000; ++i) counts[*ToolMgr::RandomWithWeight(list, {1, 0, 3})]++;
    EXPECT_EQ(counts['b'], 0);
    EXPECT_GT(counts['a'], 850);
    EXPECT_LT(counts['a'], 1150);
    EXPECT_EQ(counts['a'] + counts['c'], 4000);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(ToolMgr::RandomWithWeight(list, {0, 5, 0}), 'b');
    EXPECT_FALSE(log->Contains(engine::LogLevel::Error, ""));
}

TEST_F(ToolMgrRandomTest, RandomWithWeightAnswersOddListsWithoutDrawing) {
    // An empty list has no element to give, so the answer is an empty optional together with an
    // error.
    EXPECT_EQ(ToolMgr::RandomWithWeight(std::vector<int>{}, {}), std::nullopt);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "getrandom list is null"));

    EXPECT_EQ(ToolMgr::RandomWithWeight(std::vector<int>{7}, {}), 7);  // one element needs no weights
    // This has to be checked before the next call, which logs that very message; the log is not
    // cleared in this test.
    EXPECT_FALSE(log->Contains("list and weight count is unique"));

    // Three elements with two weights, and below that weights that add up to 0, cannot be drawn by
    // weight. Both fall back to the first element and log their own error, so a caller still gets
    // a valid element.
    EXPECT_EQ(ToolMgr::RandomWithWeight(std::vector<int>{7, 8, 9}, {1, 1}), 7);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "list and weight count is unique"));

    EXPECT_EQ(ToolMgr::RandomWithWeight(std::vector<int>{7, 8}, {0, 0}), 7);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "weights add up to 0"));
}

TEST_F(ToolMgrRandomTest, RandomAndRemoveTakesEachElementOnce) {
    std::vector<int> list{1, 2, 3, 4, 5};
    std::set<int> taken;
    const std::optional<int> first = ToolMgr::RandomAndRemove(list);
    ASSERT_TRUE(first);
    taken.insert(*first);
    // The list is changed in place. What remains of a sorted list must still be sorted, so removal
    // closes the gap and must not move the last element into it.
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
    EXPECT_EQ(list.size(), 4u);
    while (!list.empty()) taken.insert(*ToolMgr::RandomAndRemove(list));
    // Five removals gave five different values: had one been returned twice, the set would be
    // smaller than the original list.
    EXPECT_EQ(taken, (std::set<int>{1, 2, 3, 4, 5}));

    EXPECT_EQ(ToolMgr::RandomAndRemove(list), std::nullopt);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "getrandom list is null"));
}

// --- Text and colour ---

TEST_F(ToolMgrTest, HexToColorParsesHtmlColoursAndFallsBackToWhite) {
    const engine::Color blue = ToolMgr::HexToColor("#53C9FF");
    // Each pair of hex digits is one channel divided by 255. Six digits leave out the alpha, which
    // then is fully opaque.
    EXPECT_FLOAT_EQ(blue.r, 0x53 / 255.0f);
    EXPECT_FLOAT_EQ(blue.g, 0xC9 / 255.0f);
    EXPECT_FLOAT_EQ(blue.b, 1.0f);
    EXPECT_FLOAT_EQ(blue.a, 1.0f);
    // A fourth pair is the alpha: 0x80 is 128, so about 0.502.
    EXPECT_FLOAT_EQ(ToolMgr::HexToColor("#FF000080").a, 128 / 255.0f);
    EXPECT_FALSE(log->Contains(engine::LogLevel::Error, ""));

    // A digit that is not hex, a missing #, no text and an odd number of digits all fail in the
    // same way: the caller gets white and the error quotes the input.
    for (const char* bad : {"#GG0000", "53C9FF", "", "#12345"}) {
        EXPECT_EQ(ToolMgr::HexToColor(bad), engine::Color::White()) << bad;
        EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Hex " + std::string(bad) + " To Color Failed!")) << bad;
    }
}

TEST_F(ToolMgrTest, StringToIntReadsWholeNumbersOnly) {
    struct Case {
        const char* text;
        int32_t value;
        bool ok;
    };
    // The whole text has to be one number, although a sign and surrounding spaces are accepted.
    // 2147483648 is one more than an int32 can hold and gives 0 rather than wrapping round. As
    // failure returns 0, only the log tells it apart from a parsed zero.
    const Case cases[] = {
        {"42", 42, true},   {" -7 ", -7, true},  {"+5", 5, true},      {"2147483647", INT32_MAX, true},
        {"-2147483648", INT32_MIN, true},        {"2147483648", 0, false}, {"abc", 0, false},
        {"", 0, false},     {"1.5", 0, false},   {"12abc", 0, false},
    };
    for (const Case& c : cases) {
        // Without this, the message of the first failing row would satisfy the check for the
        // failing rows after it.
        log->Clear();
        EXPECT_EQ(ToolMgr::StringToInt(c.text), c.value) << c.text;
        EXPECT_EQ(log->Contains(engine::LogLevel::Error, "转换失败"), !c.ok) << c.text;
    }
}

// --- Text format ---

TEST_F(ToolMgrTest, FormatTextFillsPlacesAndKeepsWhatItCannotRead) {
    struct Case {
        const char* format;
        FormatArgs args;
        const char* text;
        bool logged;
    };
    // Doubled braces stand for literal ones, so "{{{0}}}" reads as a literal brace, place 0 and a
    // literal brace. A place that cannot be filled stays in the text as written and logs an error,
    // while the rest is still processed: "{0} and {1}" with one argument gives "a and {1}". Widths
    // and number formats such as {0,5} and {0:F2} count as unreadable too.
    const Case cases[] = {
        {"Gold {0}", {12}, "Gold 12", false},
        {"{1} of {0}", {"a", "b"}, "b of a", false},
        {"{0}{0}", {"x"}, "xx", false},
        {"{{0}}", {"x"}, "{0}", false},
        {"{{{0}}}", {"x"}, "{x}", false},
        {"no places", {}, "no places", false},
        {"{0}", {std::string("text")}, "text", false},
        {"{2}", {"a"}, "{2}", true},
        {"{0} and {1}", {"a"}, "a and {1}", true},
        {"{0", {"a"}, "{0", true},
        {"a}b", {}, "a}b", true},
        {"{x}", {"a"}, "{x}", true},
        {"{}", {"a"}, "{}", true},
        {"{-1}", {"a"}, "{-1}", true},
        {"{0:F2}", {1.5}, "{0:F2}", true},
        {"{0,5}", {1.5}, "{0,5}", true},
        {"{ {0}", {"a"}, "{ a", true},
        {"{1000000}", {"a"}, "{1000000}", true},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so that a logged error can only come from the format under test.
        log->Clear();
        EXPECT_EQ(FormatText(c.format, c.args), c.text) << c.format;
        EXPECT_EQ(log->Contains(engine::LogLevel::Error, "FormatText"), c.logged) << c.format;
    }
}

TEST_F(ToolMgrTest, FormatArgumentsTakeTheCulturesDefaultTexts) {
    struct Case {
        FormatArg arg;
        const char* text;
    };
    // An argument has to remember whether it was a float or a double: a double shows up to 15
    // digits and a float up to 7, so a third gives fifteen threes or seven. Treated as a double,
    // 0.1f would show its binary remainder. Booleans are written with a capital letter.
    const Case cases[] = {
        {1.5, "1.5"},          {-2.5, "-2.5"},         {0.1, "0.1"},        {1.0 / 3, "0.333333333333333"},
        {1e20, "1E+20"},       {0.0001, "0.0001"},     {0.00001, "1E-05"},  {kNaN, "NaN"},
        {0.1f, "0.1"},         {1.0f / 3, "0.3333333"}, {42, "42"},         {-7L, "-7"},
        {INT64_MAX, "9223372036854775807"},            {true, "True"},      {false, "False"},
        {'x', "x"},            {"text", "text"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.arg.Text(), c.text);
}

// --- Timing and effects ---

TEST_F(ToolMgrTest, TimerCallsOnceAfterItsTimeUnlessKilled) {
    auto& tweens = engine::TweenManager::Instance();
    int calls = 0;
    const engine::TweenHandle timer = ToolMgr::Timer(1.0f, [&] { ++calls; });
    EXPECT_TRUE(timer.IsActive());
    tweens.Step(0.0f, 5.0f);  // a paused game: real time passes, game time does not
    // Only the first value, game time, counts towards the timer: 0.6 is short of 1.0, and the next
    // 0.5 brings it to 1.1 and fires it once.
    tweens.Step(0.6f, 0.6f);
    EXPECT_EQ(calls, 0);
    tweens.Step(0.5f, 0.5f);
    EXPECT_EQ(calls, 1);
    // More time after the call must not fire it again; the handle reports the finished timer as
    // inactive.
    tweens.Step(2.0f, 2.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(timer.IsActive());

    int cancelled = 0;
    const engine::TweenHandle other = ToolMgr::Timer(0.5f, [&] { ++cancelled; });
    tweens.Step(0.3f, 0.3f);
    // Killed at 0.3 of 0.5, so the following step of 1.0 passes the moment at which the callback
    // would have run.
    other.Kill();
    tweens.Step(1.0f, 1.0f);
    EXPECT_EQ(cancelled, 0);
}

TEST_F(ToolMgrTest, SpringPopsTheScaleAndComesBack) {
    engine::Scene scene;
    Node* node = scene.CreateNode("Star");
    node->SetLocalScale(2.0f);
    auto& tweens = engine::TweenManager::Instance();
    ToolMgr::Spring(node, 2.0f, 0.2f);
    tweens.Step(0.1f, 0.1f);
    // At 0.1 the scale stands at its peak, 2.4, a fifth above the 2.0 passed in.
    EXPECT_NEAR(node->LocalScale().x, 2.4f, 1e-5f);
    EXPECT_EQ(node->LocalScale().x, node->LocalScale().z);
    float peakSeen = 0;
    // Ten steps of 0.03 add another 0.3, enough to finish. Sampling each one shows that the way
    // back never rises above the peak again, which looking at the final scale alone would miss.
    for (int i = 0; i < 10; ++i) {
        tweens.Step(0.03f, 0.03f);
        peakSeen = std::max(peakSeen, node->LocalScale().y);
    }
    EXPECT_LE(peakSeen, 2.4f + 1e-5f);
    EXPECT_EQ(node->LocalScale(), Vec3(2, 2, 2));
    // Finished tweens have to leave the manager; one left behind could still reach for a node of
    // this local scene after the test.
    EXPECT_EQ(tweens.ActiveCount(), 0u);

    ToolMgr::Spring(nullptr, 1.0f, 0.2f);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Spring"));
}

// --- Scene helpers ---

TEST_F(ToolMgrTest, ChildLookupsWalkDepthFirstWithInactiveNodes) {
    engine::Scene scene;
    Node* root = scene.CreateNode("Root");
    Node* a = root->CreateChild("a");
    Node* a1 = a->CreateChild("a1");
    Node* a2 = a->CreateChild("a2");
    Node* a21 = a2->CreateChild("a21");
    Node* b = root->CreateChild("b");
    Node* b1 = b->CreateChild("b1");
    // b is switched off after b1 was added to it, yet both are expected in the lists below.
    b->SetActive(false);

    // Each node comes before its own children, and a whole branch is finished before the next
    // sibling starts. The starting node itself is not listed.
    EXPECT_EQ(ToolMgr::FindAllChild(root), (std::vector<Node*>{a, a1, a2, a21, b, b1}));
    EXPECT_EQ(ToolMgr::FindAllFirstChild(root), (std::vector<Node*>{a, b}));
    EXPECT_EQ(ToolMgr::FindAllChild(a2), (std::vector<Node*>{a21}));
    EXPECT_TRUE(ToolMgr::FindAllChild(b1).empty());
    EXPECT_TRUE(ToolMgr::FindAllFirstChild(nullptr).empty());
}

TEST_F(ToolMgrTest, PointerOverUiNeedsTheEventSystemAndAHitTarget) {
    // The helper is given only a point and no scene, so the canvas has to be in the active scene
    // to be found.
    engine::Scene& scene = engine::SceneManager::Instance().Active();
    Node* canvas = scene.CreateNode("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    Node* button = canvas->CreateChild("Button");
    auto* rect = button->AddComponent<engine::ui::RectTransform>();
    // With anchors and pivot at the origin corner and a size of 100, the button covers 0 to 100 on
    // both axes. So (50, 50) lies inside it, and (900, 1500) lies outside it but still on the
    // screen.
    rect->SetAnchors({0, 0}, {0, 0});
    rect->pivot = {0, 0};
    rect->sizeDelta = {100, 100};
    button->AddComponent<engine::ui::Image>();

    EXPECT_FALSE(ToolMgr::IsPointerOverUI({50, 50}));  // no event system yet
    // Asking for the instance is enough to create the event system; the same point gives a
    // different answer before and after.
    engine::ui::UiEventSystem::Instance();
    EXPECT_TRUE(ToolMgr::IsPointerOverUI({50, 50}));
    EXPECT_FALSE(ToolMgr::IsPointerOverUI({900, 1500}));
}

TEST_F(ToolMgrTest, ScreenToUiCentresTheReferenceSpace) {
    // The quiet system reports a 1080 x 1920 screen.
    EXPECT_EQ(ToolMgr::windowScale, Vec2(750, 1334));
    // The width is fixed at 750 and the height follows the shape of the screen: 750 / 1080 * 1920
    // is about 1333.33, not the 1334 of the reference size.
    EXPECT_NEAR(ToolMgr::CurWindowScaleY(), 750.0f / 1080 * 1920, 1e-3f);
    // The origin moves to the middle of the screen, so the corners lie at half the width and half
    // the measured height: 375 and 666.67.
    const Vec2 low = ToolMgr::ScreenToUI({0, 0});
    EXPECT_NEAR(low.x, -375, 1e-3f);
    EXPECT_NEAR(low.y, -666.6667f, 1e-3f);
    const Vec2 centre = ToolMgr::ScreenToUI({540, 960});
    EXPECT_NEAR(centre.x, 0, 1e-3f);
    EXPECT_NEAR(centre.y, 0, 1e-3f);
    const Vec2 high = ToolMgr::ScreenToUI({1080, 1920});
    EXPECT_NEAR(high.x, 375, 1e-3f);
    EXPECT_NEAR(high.y, 666.6667f, 1e-3f);
}

TEST_F(ToolMgrTest, WindowScaleIsMeasuredOnceAndSurvivesABrokenScreen) {
    auto& system = engine::Services::Instance().QuietSystemService();
    system.screenWidth = 1000;
    system.screenHeight = 1000;
    EXPECT_FLOAT_EQ(ToolMgr::CurWindowScaleY(), 750.0f);
    // Measured anew, this would give 2250. The kept value stays at 750 until Reset drops it.
    system.screenHeight = 3000;  // measured at first use only
    EXPECT_FLOAT_EQ(ToolMgr::CurWindowScaleY(), 750.0f);

    ToolMgr::Reset();
    // A width of 0 cannot be divided by. The height falls back to the reference 1334, and
    // ScreenToUI answers the centre and logs an error.
    system.screenWidth = 0;
    EXPECT_FLOAT_EQ(ToolMgr::CurWindowScaleY(), 1334.0f);
    EXPECT_EQ(ToolMgr::ScreenToUI({10, 10}), Vec2(0, 0));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "ScreenToUI"));
}

TEST_F(ToolMgrTest, SignedAngleBetweenRunsUpToAFullTurn) {
    struct Case {
        Vec3 a, b;
        float degrees;
    };
    const Vec3 fwd = Vec3::Forward();
    // Results run above 0 and up to 360, so equal directions give a full turn instead of 0, and so
    // does a vector without length. Length otherwise does not matter. A turn to the left is
    // counted the long way round: 270, not -90.
    const Case cases[] = {
        {fwd, fwd, 360},
        {fwd * 3, fwd, 360},
        {Vec3::Zero(), fwd, 360},
        {fwd, Vec3::Right(), 90},
        {fwd * 5, Vec3::Right() * 0.1f, 90},
        {fwd, Vec3::Left(), 270},
        {fwd, Vec3::Back(), 180},
        {fwd, {1, 0, 1}, 45},
        {fwd, {-1, 0, 1}, 315},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ToolMgr::SignedAngleBetween(c.a, c.b, Vec3::Up()), c.degrees, 1e-3f)
            << c.b.x << "," << c.b.y << "," << c.b.z;
    }
    // Reversing the axis reverses the sense of the turn, so 90 becomes 360 - 90.
    EXPECT_NEAR(ToolMgr::SignedAngleBetween(fwd, Vec3::Right(), Vec3::Down()), 270, 1e-3f);
}

// --- Util ---

class EnableCounter : public engine::Component {
public:
    // Counting the callbacks shows whether a node was really switched, which its final state alone
    // cannot tell.
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
    int enables = 0;
    int disables = 0;
};

TEST_F(ToolMgrTest, UtilFindsAddsAndSwitchesNodes) {
    engine::Scene scene;
    Node* root = scene.CreateNode("Root");
    Node* label = root->CreateChild("Panel")->CreateChild("Label");
    auto* counter = Util::AddMissingComponent<EnableCounter>(label);
    // A second call returns the component already there, so callers can ask repeatedly without
    // stacking copies.
    EXPECT_EQ(Util::AddMissingComponent<EnableCounter>(label), counter);
    EXPECT_EQ(label->GetComponents<EnableCounter>().size(), 1u);

    EXPECT_EQ(Util::GetChildControl<EnableCounter>(root, "Panel/Label"), counter);
    // A missing path answers null with a warning that names the path. A node that exists without
    // the wanted component answers null as well.
    EXPECT_EQ(Util::GetChildControl<EnableCounter>(root, "Panel/Nothing"), nullptr);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "Panel/Nothing"));
    EXPECT_EQ(Util::GetChildControl<engine::ui::Image>(root, "Panel/Label"), nullptr);

    Util::SetScale(label, 1.5f);
    EXPECT_EQ(label->LocalScale(), Vec3(1.5f, 1.5f, 1.5f));

    // Taken as a baseline because the counter may already have been enabled when it was added to
    // the node.
    const int enables = counter->enables;
    // Only real changes may reach the component: switching on what is already on and switching off
    // twice leave one disable in total, and the last call adds exactly one enable.
    Util::SetExpandActive(label, true);
    Util::SetExpandActive(label, false);
    Util::SetExpandActive(label, false);
    EXPECT_FALSE(label->ActiveSelf());
    EXPECT_EQ(counter->disables, 1);
    Util::SetExpandActive(label, true);
    EXPECT_EQ(counter->enables, enables + 1);
}

TEST_F(ToolMgrTest, BindControlsFillsNodesAndComponentsAndNamesWhatIsMissing) {
    engine::Scene scene;
    Node* root = scene.CreateNode("Win");
    Node* panel = root->CreateChild("Root")->CreateChild("Panel");
    auto* counter = panel->CreateChild("Label")->AddComponent<EnableCounter>();
    Node* boundPanel = nullptr;
    EnableCounter* boundLabel = nullptr;
    Node* boundGone = root;  // a stale value is overwritten, not kept
    EnableCounter* boundWrongKind = counter;
    // Each entry pairs a path with a reference to the variable to fill, and the variable's type
    // decides what is looked up: a Node pointer takes the node itself, a component pointer takes
    // that component on the node.
    Util::BindControls(*root, {
                                  {"Root/Panel", boundPanel},
                                  {"Root/Panel/Label", boundLabel},
                                  {"Root/Gone", boundGone},
                                  {"Root/Panel", boundWrongKind},
                              });
    EXPECT_EQ(boundPanel, panel);
    EXPECT_EQ(boundLabel, counter);
    EXPECT_EQ(boundGone, nullptr);
    // Root/Panel exists, but the counter sits on its child Label. Lookup does not search further
    // down, and the old pointer is replaced by null.
    EXPECT_EQ(boundWrongKind, nullptr);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "Root/Gone (no such child)"));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "Root/Panel (no such component)"));
    EXPECT_EQ(log->Count("Util: no"), 2u) << "each missing control is named once";
}

TEST_F(ToolMgrTest, UtilSetSpriteShowsTheSpriteOrNone) {
    engine::Scene scene;
    Node* icon = scene.CreateNode("Icon");
    auto* rect = icon->AddComponent<engine::ui::RectTransform>();
    auto* image = icon->AddComponent<engine::ui::Image>();

    Util::SetSprite(image, "Coin", "FwLangIcons", false);
    EXPECT_EQ(image->atlas, "FwLangIcons");
    EXPECT_EQ(image->sprite, "Coin");
    EXPECT_EQ(rect->Size(), Vec2(100, 100));
    // The last argument resizes the rect to the sprite's own 70 by 58; with false it kept its 100
    // by 100.
    Util::SetSprite(image, "Coin", "FwLangIcons", true);
    EXPECT_EQ(rect->Size(), Vec2(70, 58));

    Util::SetSprite(image, "Nope", "FwLangIcons", true);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Sprite is null FwLangIcons/Nope"));
    // When the sprite cannot be found the name is cleared, so the previous picture does not
    // linger, and the size stays as it was even though resizing was requested.
    EXPECT_EQ(image->sprite, "");
    EXPECT_EQ(rect->Size(), Vec2(70, 58));
    Util::SetSprite(image, "Coin", "NoSuchAtlas");
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Sprite is null NoSuchAtlas/Coin"));
}

TEST_F(ToolMgrTest, UtilTryDoubleParseReadsTheCulturesNumbers) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // Commas are accepted as group separators, so "1,234.5" is 1234.5. Text left over after the
    // number, as in "1,5x", makes the whole parse fail.
    const Case cases[] = {
        {"1.5", true, 1.5}, {" -2 ", true, -2},  {"1,234.5", true, 1234.5}, {"1e3", true, 1000},
        {"abc", false, 0},  {"", false, 0},      {"1,5x", false, 0},
    };
    for (const Case& c : cases) {
        // Starting at 99 shows that a failed parse also writes the output, setting it to 0.
        double value = 99;
        EXPECT_EQ(Util::TryDoubleParse(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST_F(ToolMgrTest, UtilListenersComeAndGo) {
    engine::Scene scene;
    auto* trigger = scene.CreateNode("Joystick")->AddComponent<engine::ui::EventTrigger>();
    int downs = 0;
    const int id = Util::AddListener(trigger, engine::ui::PointerEventType::PointerDown,
                                     [&](const engine::ui::PointerEventData&) { ++downs; });
    // 0 is what a failed registration returns, so a real id must differ from it.
    EXPECT_NE(id, 0);
    trigger->Send(engine::ui::PointerEventType::PointerDown, {});
    // Listeners belong to one event type: releasing the pointer must not reach a listener for
    // pressing it.
    trigger->Send(engine::ui::PointerEventType::PointerUp, {});
    EXPECT_EQ(downs, 1);
    EXPECT_TRUE(Util::RemoveListener(trigger, engine::ui::PointerEventType::PointerDown, id));
    trigger->Send(engine::ui::PointerEventType::PointerDown, {});
    EXPECT_EQ(downs, 1);

    // Without a trigger nothing is registered or removed; the calls answer 0 and false.
    EXPECT_EQ(Util::AddListener(nullptr, engine::ui::PointerEventType::Drag, [](const auto&) {}), 0);
    EXPECT_FALSE(Util::RemoveListener(nullptr, engine::ui::PointerEventType::Drag, id));
}

}  // namespace
}  // namespace framework
