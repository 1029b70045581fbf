/*
 * Checks how LocalSave turns typed values into stored text and back, and what it returns when the
 * text is absent or unreadable. Most tests write through one side and look through the other: a
 * value set by LocalSave is compared with the raw text in KeyValueStore, or raw text is planted
 * there and read through LocalSave. The formatting and parsing functions are also called directly
 * with tables of edge cases. The exact texts matter because existing saves hold them, so changing
 * an expected string here means changing the save format.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/store/KeyValueStore.h"
#include "framework/save/DateTime.h"
#include "framework/save/LocalSave.h"
#include "framework/save/SaveText.h"
#include "support/FreshEngineTest.h"

namespace {

using framework::DateTime;
using framework::LocalSave;

constexpr double kInf = std::numeric_limits<double>::infinity();

class LocalSaveTest : public engine::test::FreshEngineTest {
protected:
    // The raw store under LocalSave, used to see the exact text written or to plant text that
    // LocalSave would not write.
    engine::KeyValueStore& store() { return engine::KeyValueStore::Instance(); }
};

// What the "en-US" general form of a double prints (the form saves written by earlier builds
// hold): 15 significant digits at most, exponents from 1E+15 up and 1E-05 down.
TEST_F(LocalSaveTest, DoubleGeneralFormTable) {
    struct Case {
        double value;
        const char* text;
    };
    // The power of ten chooses the form: 0.0001 is still written out, 0.00001 becomes 1E-05, and
    // 1E+15 is the first large value with an exponent. The exponent has at least two digits and a
    // sign, and trailing zeros are dropped.
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "0"},  // the culture prints no sign on a negative zero
        {1.0, "1"},
        {2.5, "2.5"},
        {-1.5, "-1.5"},
        {100.0, "100"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},  // 0.30000000000000004 has more than 15 digits
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {12345.678, "12345.678"},
        {1e14, "100000000000000"},
        {999999999999999.0, "999999999999999"},
        {999999999999999.9, "1E+15"},  // rounding to 15 digits carries into the exponent
        {1e15, "1E+15"},
        {1234567890123456.0, "1.23456789012346E+15"},
        {-1234567890123456.0, "-1.23456789012346E+15"},
        {123456789012345678901.0, "1.23456789012346E+20"},
        {1e100, "1E+100"},
        {0.0001, "0.0001"},
        {0.000123, "0.000123"},
        {0.00001, "1E-05"},
        {1.5e-7, "1.5E-07"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
        {1.7797162206578303e308, "1.77971622065783E+308"},
        // The longest forms: sign, 15 digits and the longest prefix or exponent.
        {-0.000123456789012345, "-0.000123456789012345"},
        {-1.23456789012345e-300, "-1.23456789012345E-300"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
    };
    // Each value is checked twice, once straight from the formatter and once as SetDouble leaves
    // it in the store, so the two cannot drift apart.
    for (const Case& c : cases) {
        EXPECT_EQ(framework::FormatGeneralDouble(c.value), c.text) << "value " << c.value;
        LocalSave::SetDouble("Gold", c.value);
        EXPECT_EQ(store().GetString("Gold"), c.text);
    }
}

TEST_F(LocalSaveTest, DoubleParseTable) {
    struct Case {
        const char* text;
        double value;
    };
    // Blanks around the number, a leading plus and a grouping comma are accepted. Too large an
    // exponent gives infinity and too small a one gives 0, while a zero mantissa stays 0 whatever
    // its exponent. The largest double prints as 1.79769313486232E+308, rounded up, and so reads
    // back as infinity.
    const Case accepted[] = {
        {"2.5", 2.5},
        {"1.23456789012346E+20", 1.23456789012346e20},
        {"1E-05", 1e-5},
        {"1e3", 1000.0},
        {" 42 ", 42.0},
        {"+3", 3.0},
        {"-0.75", -0.75},
        {".5", 0.5},
        {"5.", 5.0},
        {"1,234.5", 1234.5},
        {"1.77971622065783E+308", 1.77971622065783e308},
        {"1.79769313486232E+308", kInf},  // beyond the largest double
        {"1E+400", kInf},
        {"-1E+400", -kInf},
        {"1E-400", 0.0},
        {"0.0000E+99999", 0.0},
        {"Infinity", kInf},
        {"-Infinity", -kInf},
    };
    for (const Case& c : accepted) {
        const auto value = framework::ParseGeneralDouble(c.text);
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(*value, c.value) << c.text;
    }
    // NaN equals nothing, itself included, so it cannot stand in the table above. The fallback 0
    // makes a rejected text fail.
    EXPECT_TRUE(std::isnan(framework::ParseGeneralDouble("NaN").value_or(0)));
    // -0 compares equal to 0, so only the sign bit shows that the sign was kept. The fallback 1 is
    // positive and would fail.
    EXPECT_TRUE(std::signbit(framework::ParseGeneralDouble("-0").value_or(1)));

    // The whole text has to be a number. A leading comma, a blank between digits, a second sign
    // and an exponent without digits each reject it, as does anything left over, such as the f in
    // 1.5f.
    for (const char* text : {"", "   ", "abc", "1.2.3", "1,5e", "E5", ".", "-", "1e", "1e+", "2,5 €", "0x10", ",5",
                             "1 000", "--1", "+-1", "1.5f"}) {
        EXPECT_FALSE(framework::ParseGeneralDouble(text).has_value()) << '"' << text << '"';
    }
}

// Up to 15 significant digits come back exactly; more is cut on purpose.
TEST_F(LocalSaveTest, DoublesRoundTripThroughTheStore) {
    for (const double value : {0.0, 2.5, -7.25, 123456789012345.0, 1.23456789012345e20, 1e-5, 0.000123, 1e300}) {
        LocalSave::SetDouble("Gold", value);
        // The default -1 is not among the values, so a read that fell back to it would be noticed.
        EXPECT_EQ(LocalSave::GetDouble("Gold", -1.0), value) << store().GetString("Gold");
    }
    LocalSave::SetDouble("Gold", 0.1 + 0.2);
    // The sum is stored as 0.3, so the plain 0.3 comes back and not 0.30000000000000004.
    EXPECT_EQ(LocalSave::GetDouble("Gold"), 0.3);
    LocalSave::SetDouble("Gold", 1.7797162206578303e308);
    // The digits after the fifteenth are lost (…5783 in place of …578303), so the value returned
    // is slightly smaller.
    EXPECT_LT(LocalSave::GetDouble("Gold"), 1.7797162206578303e308);
}

TEST_F(LocalSaveTest, UnreadableDoubleIsLoggedAndReadsAsTheDefault) {
    // Read before the sink is attached; the error expected below comes from the unreadable text.
    EXPECT_EQ(LocalSave::GetDouble("Gold", 4.0), 4.0);  // absent: quietly the default
    auto sink = engine::Log::Instance().Capture();
    store().SetString("Gold", "lots");
    EXPECT_EQ(LocalSave::GetDouble("Gold", 4.0), 4.0);
    // The message names both the key and the text found, which is enough to trace a damaged entry.
    EXPECT_TRUE(sink->Contains(engine::LogLevel::Error, "\"Gold\" holds \"lots\""));
}

TEST_F(LocalSaveTest, WholeNumberFormTable) {
    struct Case {
        double value;
        const char* text;
    };
    // No exponent is ever used here, unlike the general form: 1e15 is written out in full. Digits
    // past the fifteenth turn into zeros, so 123456789012345678901 keeps 123456789012346 followed
    // by six zeros.
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {7.0, "7"},
        {-7.0, "-7"},
        {2.5, "3"},  // the custom format rounds halves away from zero
        {999999999999999.0, "999999999999999"},
        {1e15, "1000000000000000"},
        {1e20, "100000000000000000000"},
        {123456789012345678901.0, "123456789012346000000"},
    };
    for (const Case& c : cases) EXPECT_EQ(framework::FormatWholeNumber(c.value), c.text) << c.value;
}

TEST_F(LocalSaveTest, BoolIsTrueOnlyForOne) {
    struct Case {
        int stored;
        bool read;
    };
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        store().SetInt("OpenSound", c.stored);
        // The default is true, so a stored 2 or -1 reading as false shows that a present value is
        // judged by itself and does not fall back.
        EXPECT_EQ(LocalSave::GetBool("OpenSound", true), c.read) << c.stored;
    }
    EXPECT_TRUE(LocalSave::GetBool("absent", true));
    EXPECT_FALSE(LocalSave::GetBool("absent", false));

    LocalSave::SetBool("OpenMusic", true);
    // The fallback -5 is never written, which separates a stored 0 or 1 from a missing key.
    EXPECT_EQ(store().GetInt("OpenMusic", -5), 1);
    LocalSave::SetBool("OpenMusic", false);
    EXPECT_EQ(store().GetInt("OpenMusic", -5), 0);
}

TEST_F(LocalSaveTest, LongsAreDecimalText) {
    // The two limits show that the text carries all 64 bits; a detour through a double would lose
    // the last digits.
    for (const int64_t value : {int64_t{0}, int64_t{1'700'000'000}, std::numeric_limits<int64_t>::max(),
                                std::numeric_limits<int64_t>::min()}) {
        LocalSave::SetLong("OfflineDate", value);
        EXPECT_EQ(store().GetString("OfflineDate"), std::to_string(value));
        EXPECT_EQ(LocalSave::GetLong("OfflineDate", -1), value);
    }
    // Outer blanks and a single plus are allowed, whereas the doubled sign in the list below is
    // refused.
    EXPECT_EQ(framework::ParseInt64(" +12 "), 12);
    auto sink = engine::Log::Instance().Capture();
    // The last text is beyond the 64-bit range and counts as unreadable; it is neither clamped nor
    // wrapped.
    for (const char* bad : {"", "12abc", "1.5", "+-3", "99999999999999999999"}) {
        store().SetString("OfflineDate", bad);
        EXPECT_EQ(LocalSave::GetLong("OfflineDate", -1), -1) << bad;
    }
    EXPECT_TRUE(sink->Contains(engine::LogLevel::Error, "\"OfflineDate\" holds \"12abc\""));
}

TEST_F(LocalSaveTest, DateTextTable) {
    struct Case {
        DateTime date;
        const char* text;
    };
    // Hours run on the 12-hour clock: 0 is written as 12 AM, 12 as 12 PM and 13 as 1 PM. Month,
    // day and hour have no leading zero, while minutes and seconds always take two digits.
    const Case cases[] = {
        {{2026, 12, 18, 0, 0, 0}, "12/18/2026 12:00:00 AM"},
        {{2026, 12, 18, 12, 0, 0}, "12/18/2026 12:00:00 PM"},
        {{2026, 1, 2, 13, 5, 9}, "1/2/2026 1:05:09 PM"},
        {{2026, 1, 2, 9, 30, 0}, "1/2/2026 9:30:00 AM"},
        {{2024, 2, 29, 23, 59, 59}, "2/29/2024 11:59:59 PM"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.date.ToText(), c.text);
        LocalSave::SetDateTime("LAST_DATE_TIME", c.date);
        EXPECT_EQ(store().GetString("LAST_DATE_TIME"), c.text);
        EXPECT_EQ(LocalSave::GetDateTime("LAST_DATE_TIME"), c.date) << c.text;
    }
}

TEST_F(LocalSaveTest, DateParseAcceptsTheCultureFormsAndRejectsTheRest) {
    struct Case {
        const char* text;
        DateTime date;
    };
    // Leading zeros, the case of AM and PM, the seconds and the whole time part are optional.
    // Without a marker the hour is read on the 24-hour clock, so 13:05:09 and 1:05:09 PM give the
    // same date.
    const Case accepted[] = {
        {"01/02/2026 01:05:09 PM", {2026, 1, 2, 13, 5, 9}},
        {"1/2/2026 1:05:09 pm", {2026, 1, 2, 13, 5, 9}},
        {"1/2/2026 13:05:09", {2026, 1, 2, 13, 5, 9}},
        {"1/2/2026 0:00:00", {2026, 1, 2, 0, 0, 0}},
        {"1/2/2026 1:05 PM", {2026, 1, 2, 13, 5, 0}},
        {"1/2/2026", {2026, 1, 2, 0, 0, 0}},
        {"  12/31/1999 11:59:59 PM  ", {1999, 12, 31, 23, 59, 59}},
    };
    // An empty optional never equals a date, so a rejected text fails here without a separate
    // check.
    for (const Case& c : accepted) EXPECT_EQ(DateTime::Parse(c.text), c.date) << c.text;

    // With a marker the hour must lie between 1 and 12, which rules out 13 PM and 0 AM. Days are
    // checked against the month and year: 2/29 is refused for 2025 but valid in 2024. The year
    // needs all four digits.
    for (const char* text : {"", "2026-12-18", "18/12/2026", "2/30/2026", "2/29/2025", "1/2/26", "1/2/2026 13:00:00 PM",
                             "1/2/2026 0:00:00 AM", "1/2/2026 12:60:00 AM", "1/2/2026 12:00:00 XM",
                             "1/2/2026garbage", "1/2/2026 12:00:00 AM tomorrow", "1/2/2026 12:"}) {
        EXPECT_FALSE(DateTime::Parse(text).has_value()) << '"' << text << '"';
    }

    auto sink = engine::Log::Instance().Capture();
    store().SetString("LAST_DATE_TIME", "yesterday");
    EXPECT_FALSE(LocalSave::GetDateTime("LAST_DATE_TIME").has_value());
    EXPECT_TRUE(sink->Contains(engine::LogLevel::Error, "\"LAST_DATE_TIME\" holds \"yesterday\""));
    // Dates have no default argument, so absent and unreadable entries both come back empty; the
    // error in the log tells them apart.
    EXPECT_FALSE(LocalSave::GetDateTime("absent").has_value());
}

TEST_F(LocalSaveTest, WallClockArithmetic) {
    const DateTime leapDay{2024, 2, 28, 22, 0, 0};
    // 2024 is a leap year, so the day after 28 February is the 29th and March starts one day
    // later. The time of day does not move.
    EXPECT_EQ(leapDay.AddDays(1), (DateTime{2024, 2, 29, 22, 0, 0}));
    EXPECT_EQ(leapDay.AddDays(2), (DateTime{2024, 3, 1, 22, 0, 0}));
    EXPECT_EQ((DateTime{2027, 1, 1}).AddDays(-1), (DateTime{2026, 12, 31}));
    EXPECT_EQ(DateTime::FromWallSeconds(0), (DateTime{1970, 1, 1}));
    // Negative seconds must round down to the previous day: -1 is day -1 at 23:59:59, not a
    // negative time on 1 January.
    EXPECT_EQ(DateTime::FromWallSeconds(-1), (DateTime{1969, 12, 31, 23, 59, 59}));
    const DateTime noon{2026, 12, 18, 12, 34, 56};
    EXPECT_EQ(DateTime::FromWallSeconds(noon.WallSeconds()), noon);
    // Converts to UTC and back, so the test needs no particular time zone on the machine.
    EXPECT_EQ(DateTime::LocalFromUtc(noon.ToUtcSeconds()), noon);
}

TEST_F(LocalSaveTest, ListsAreTargetObjects) {
    EXPECT_TRUE(LocalSave::GetList<int>("UseItemID").empty());
    store().SetString("UseItemID", "");
    EXPECT_TRUE(LocalSave::GetList<int>("UseItemID").empty());

    LocalSave::SetList<int>("UseItemID", {3, 1, 2});
    // The list is wrapped in an object under "target" and keeps its order; it is not sorted.
    EXPECT_EQ(store().GetString("UseItemID"), R"({"target":[3,1,2]})");
    EXPECT_EQ(LocalSave::GetList<int>("UseItemID"), (std::vector<int>{3, 1, 2}));

    LocalSave::SetList<int>("UseItemID", {});
    // Clearing a list stores an empty array and does not remove the key.
    EXPECT_EQ(store().GetString("UseItemID"), R"({"target":[]})");
    EXPECT_TRUE(LocalSave::GetList<int>("UseItemID").empty());

    LocalSave::SetList<std::string>("Names", {"a", "简体中文", "\xff"});  // an invalid byte must not stop the write
    // EF BF BD is the UTF-8 form of U+FFFD, the replacement character, which takes the place of
    // the lone FF byte. The valid names beside it come back unchanged.
    EXPECT_EQ(LocalSave::GetList<std::string>("Names"), (std::vector<std::string>{"a", "简体中文", "\xEF\xBF\xBD"}));
}

TEST_F(LocalSaveTest, UnreadableListsAreLoggedAndEmpty) {
    // In turn: no JSON at all, JSON cut short, an array without its object, a missing "target", an
    // element of the wrong type, and a target that is not an array. One bad element empties the
    // whole list.
    for (const char* text : {"not json", R"({"target":[1,)", R"([1,2])", R"({"other":[1]})", R"({"target":["a"]})",
                             R"({"target":5})"}) {
        auto sink = engine::Log::Instance().Capture();
        store().SetString("UseItemID", text);
        EXPECT_TRUE(LocalSave::GetList<int>("UseItemID").empty()) << text;
        EXPECT_TRUE(sink->Contains(engine::LogLevel::Error, "\"UseItemID\"")) << text;
        // The next pass attaches its own sink, so an error logged for one text cannot satisfy the
        // check for another.
        engine::Log::Instance().ClearSinks();
    }
}

TEST_F(LocalSaveTest, MapsAreParallelArraysReadToTheShorterLength) {
    LocalSave::SetMap<std::string, int>("Grade", {{"a", 1}, {"b", 2}});
    // Key and value belong together by position, so both arrays must be written in the same order.
    EXPECT_EQ(store().GetString("Grade"), R"({"keys":["a","b"],"values":[1,2]})");
    EXPECT_EQ((LocalSave::GetMap<std::string, int>("Grade")), (std::map<std::string, int>{{"a", 1}, {"b", 2}}));

    store().SetString("Grade", R"({"keys":["a","b","c"],"values":[1,2]})");
    // The third key has no value and is dropped, without inventing a default for it.
    EXPECT_EQ((LocalSave::GetMap<std::string, int>("Grade")), (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
    store().SetString("Grade", R"({"keys":["a"],"values":[1,2,3]})");
    EXPECT_EQ((LocalSave::GetMap<std::string, int>("Grade")), (std::map<std::string, int>{{"a", 1}}));

    auto sink = engine::Log::Instance().Capture();
    store().SetString("Grade", R"({"keys":["a","a"],"values":[1,2]})");
    // The first value for a repeated key stays: a remains 1 and the later 2 is ignored, with a
    // warning rather than an error.
    EXPECT_EQ((LocalSave::GetMap<std::string, int>("Grade")), (std::map<std::string, int>{{"a", 1}}));
    EXPECT_TRUE(sink->Contains(engine::LogLevel::Warning, "repeats a key"));

    // A missing array is not treated as one of length zero: it is logged as an error, although the
    // result is an empty map as well.
    store().SetString("Grade", R"({"keys":["a"]})");
    EXPECT_TRUE((LocalSave::GetMap<std::string, int>("Grade")).empty());
    EXPECT_TRUE(sink->Contains(engine::LogLevel::Error, "\"Grade\""));
    EXPECT_TRUE((LocalSave::GetMap<int, int>("absent")).empty());
}

TEST_F(LocalSaveTest, KeysFromPartsCarryNoSeparators) {
    // The parts are joined as they are, so two neighbouring numbers would run together: 1 and 12
    // give the same text as 11 and 2. Text between the numbers keeps such keys apart.
    const std::string key = LocalSave::Key("World_", 1001, "Floor_", 12, "Level");
    EXPECT_EQ(key, "World_1001Floor_12Level");
    LocalSave::SetInt(key, 3);
    EXPECT_EQ(store().GetInt("World_1001Floor_12Level", 0), 3);
    EXPECT_EQ(LocalSave::Key("World_", 1000, "_", 0, "_", "BOSS_HP"), "World_1000_0_BOSS_HP");
    // Numbers carry no grouping commas, and the dash is the sign of -5, not a separator.
    EXPECT_EQ(LocalSave::Key("x", 1234567, int64_t{-5}), "x1234567-5");
}

TEST_F(LocalSaveTest, TypedAccessAndErasing) {
    EXPECT_EQ(LocalSave::GetInt("CountMinute", 9), 9);
    // Reading with a default does not create the key.
    EXPECT_FALSE(LocalSave::HasKey("CountMinute"));
    LocalSave::SetInt("CountMinute", 4);
    LocalSave::SetFloat("volume", 0.25f);
    LocalSave::SetString("name", "tornado");
    EXPECT_EQ(LocalSave::GetInt("CountMinute", 9), 4);
    // 0.25 has an exact binary form, so plain equality is enough.
    EXPECT_EQ(LocalSave::GetFloat("volume", 1.0f), 0.25f);
    EXPECT_EQ(LocalSave::GetString("name", "x"), "tornado");
    EXPECT_EQ(LocalSave::GetString("other", "x"), "x");
    LocalSave::DeleteAll();
    EXPECT_FALSE(LocalSave::HasKey("CountMinute"));
    EXPECT_FALSE(LocalSave::HasKey("name"));
}

TEST_F(LocalSaveTest, SaveAllWritesNow) {
    // The process id in the name keeps test runs at the same time out of each other's directory,
    // and the removal below clears what an earlier run with the same id may have left.
    const auto dir = std::filesystem::temp_directory_path() / ("localsave_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(store().Open(dir.string()));
    LocalSave::SetInt("CountMinute", 5);
    // A set value waits in memory first; without this check the zero after SaveAll could mean that
    // nothing had been pending.
    EXPECT_GT(store().PendingChanges(), 0u);
    LocalSave::SaveAll();
    EXPECT_EQ(store().PendingChanges(), 0u);
    // The store is closed before its directory is deleted, so it no longer works on files that are
    // being removed.
    store().Close();
    std::filesystem::remove_all(dir);
}

}  // namespace
