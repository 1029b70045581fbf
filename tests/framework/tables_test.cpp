#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/resources/Resources.h"
#include "framework/data/D2TableMgr.h"
#include "framework/data/LocalAssetMgr.h"
#include "framework/data/OrderedMap.h"
#include "framework/data/RefBoss.h"
#include "framework/data/RefDataMgr.h"
#include "framework/data/RefFloor.h"
#include "framework/data/RefLanguage.h"
#include "framework/data/RefMiniGame.h"
#include "framework/data/RefProduct.h"
#include "framework/data/RefShop.h"
#include "framework/data/RefSign.h"
#include "framework/data/RefSpin.h"
#include "framework/data/RefTask.h"
#include "framework/data/RefTipGift.h"
#include "framework/data/RefTornadoGame.h"
#include "framework/data/RefUnits.h"
#include "framework/data/RefUpgrade.h"
#include "framework/data/RefVedio.h"
#include "framework/data/RefWindTrail.h"
#include "framework/data/RefWorld.h"
#include "framework/data/TableParser.h"
#include "support/FreshEngineTest.h"
#include "support/TestAssets.h"

namespace framework {
namespace {

namespace fs = std::filesystem;
using engine::LogLevel;

// A small asset folder that holds just some of the tables; the InitBasic test depends on the
// others being absent.
const fs::path kTableTestAssets = fs::path(TORNADO_TEST_ASSET_DIR) / "refdata" / "fw_assets";
using tornado::test::kGameAssets;

class TablesTest : public engine::test::FreshEngineTest {
protected:
    void SetUp() override {
        FreshEngineTest::SetUp();
        log = engine::Log::Instance().Capture();
        engine::Resources::Instance().SetRoot(kTableTestAssets);
    }

    // Counts entries of level Error alone, so the start and end lines of a load do not disturb a
    // check for 0.
    size_t ErrorCount() const {
        size_t count = 0;
        for (const auto& entry : log->Entries()) count += entry.level == LogLevel::Error ? 1 : 0;
        return count;
    }

    // Joins the error texts for use in failure messages, so a failed count shows what was logged.
    std::string Errors() const {
        std::string text;
        for (const auto& entry : log->Entries()) {
            if (entry.level == LogLevel::Error) text += entry.message + "\n";
        }
        return text;
    }

    std::shared_ptr<engine::MemoryLogSink> log;
};

// --- Parser ----------------------------------------------------------------------------------

std::vector<std::string> Keys(const ParsedTable& table) {
    std::vector<std::string> keys;
    // The rows come in the order of the text, so comparing these keys checks the order too.
    for (const auto& [key, row] : table.rows) keys.push_back(key);
    return keys;
}

using TablesParser = TablesTest;

TEST_F(TablesParser, MalformedAndOddTextsGiveTheRowsAndErrorsExpected) {
    struct Case {
        const char* what;
        const char* text;
        std::vector<std::string> keys;
        const char* error;  // nullptr: no error at all
    };
    const Case cases[] = {
        {"no text", "", {}, nullptr},
        {"title only", "Floors", {}, nullptr},
        {"title and columns, no rows", "Floors\nA\tB\tC\n", {}, nullptr},
        {"blank field line: columns read as data", "title\n \nA\tB\n1\t2\n", {}, "ParseTable fieldCnt null(fieldLine: 2), name: fw"},
        {"lone key cell in three columns", "t\nA\tB\tC\n1\tx\ty\n2\n3\tz\n", {"1", "3"}, "这是一个空行,表:fw , 行:4"},
        {"empty lines are not counted", "t\nA\tB\tC\n\n\n2\n", {}, "这是一个空行,表:fw , 行:3"},
        {"white-space lines are counted", "t\nA\tB\tC\n \r\n\t\n2\n", {}, "这是一个空行,表:fw , 行:5"},
        {"one-column table keeps one-cell lines", "t\nA\n7\n8\n", {"7", "8"}, nullptr},
        {"repeated key keeps the first line", "t\nA\tB\n1\tfirst\n1\tsecond\n2\tthird\n", {"1", "2"},
         "ParseTable repeated key:1, name:fw, line:4"},
        {"key cell is not trimmed", "t\nA\tB\n 1\tx\n1\ty\n", {" 1", "1"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The sink lasts through the loop, so the errors of the previous case must go before
        // counting.
        log->Clear();
        const ParsedTable table = ParseTable("fw", c.text);
        EXPECT_EQ(Keys(table), c.keys);
        if (c.error) {
            EXPECT_TRUE(log->Contains(LogLevel::Error, c.error)) << Errors();
            // Exactly one error: the expected text alone could hide further complaints about the
            // same input.
            EXPECT_EQ(ErrorCount(), 1u) << Errors();
        } else {
            EXPECT_EQ(ErrorCount(), 0u) << Errors();
        }
    }
}

TEST_F(TablesParser, CellsAreTrimmedShortLinesPaddedExtraCellsDropped) {
    // The text mixes the odd cases: blanks and a carriage return around column names, a short row,
    // a row with two cells too many, and a last line with a key alone.
    const ParsedTable table =
        ParseTable("fw", "title\r\n A \tB\r\t C\r\n1\t  x y \t z\r\n2\tonly\r\n3\ta\tb\tc\textra\r\n 4 \r\n");
    ASSERT_TRUE(table.columns);
    EXPECT_EQ(*table.columns, (std::vector<std::string>{"A", "B", "C"}));
    ASSERT_EQ(Keys(table), (std::vector<std::string>{"1", "2", "3"}));
    // Trimming takes the blanks at both ends and leaves the one inside x y.
    EXPECT_EQ(table.rows[0].second.Cells(), (std::vector<std::string>{"1", "x y", "z"}));
    // The missing third cell is filled with an empty text, so a row has as many cells as the table
    // has columns.
    EXPECT_EQ(table.rows[1].second.Cells(), (std::vector<std::string>{"2", "only", ""}));
    EXPECT_EQ(table.rows[2].second.Cells(), (std::vector<std::string>{"3", "a", "b"}));
    EXPECT_EQ(*table.rows[0].second.Find("C"), "z");
    // An unknown column gives a null pointer, which keeps it apart from a cell that is present but
    // empty.
    EXPECT_EQ(table.rows[0].second.Find("D"), nullptr);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "这是一个空行,表:fw , 行:6")) << "the padded key alone is still one cell";
}

// --- Cell readers ----------------------------------------------------------------------------

// Reads one column with every reader, to compare what each makes of the same cell.
class FwProbe : public RefRecord<FwProbe, int32_t> {
public:
    // This name is what the column errors quote, as in the absent-column test below.
    static constexpr std::string_view kClassName = "FwProbe";
    // The column the key is read from; its type is the second template argument.
    static constexpr std::string_view kKeyName = "Id";

    // The starting values differ from what the readers give for an empty cell, so a reader that
    // left its field alone would be noticed.
    int32_t i = -1;
    int64_t l = -1;
    float f = -1;
    double d = -1;
    bool b = true;
    std::string s = "unset";
    std::vector<int32_t> list{-1};

    void LoadByLine(const TableRow& value, int rowLine) override {
        // Has to run first: the readers below get just a column name, so the row and its line
        // number must already be stored in the base.
        RefBase::LoadByLine(value, rowLine);
        i = GetInt("V");
        l = GetLong("V");
        f = GetFloat("V");
        d = GetDouble("V");
        b = GetBool("V");
        s = GetString("V");
        // The seventh reader on the same column, hence the 7 errors per row when the column is
        // absent.
        list = GetList<int32_t>("V");
    }
};

using TablesReaders = TablesTest;

TEST_F(TablesReaders, EachReaderMakesItsNeutralValueOfWhatItCannotRead) {
    struct Case {
        const char* cell;
        int32_t i;
        int64_t l;
        float f;
        double d;
        bool b;
        std::vector<int32_t> list;
        // True where the list reader logs a conversion error. The single-value readers give their
        // neutral value without logging in all of these cases.
        bool listError;
    };
    // Number limits decide several rows: 3000000000 is above the int32_t maximum of 2147483647, so
    // i is 0 while l holds it, and 1e39 is above the float maximum of about 3.4e38, so f is 0
    // while d holds it. Whole-number readers do not cut 1.5 to 1 but give 0. In lists a blank
    // element becomes 0, so 4 ; ;6 gives 4, 0, 6, while x in 4;x;6 is dropped and reported.
    const Case cases[] = {
        {"", 0, 0, 0.0f, 0.0, false, {}, false},
        {"42", 42, 42, 42.0f, 42.0, false, {42}, false},
        {"-7", -7, -7, -7.0f, -7.0, false, {-7}, false},
        {"+3", 3, 3, 3.0f, 3.0, false, {3}, false},
        {"abc", 0, 0, 0.0f, 0.0, false, {}, true},
        {"1.5", 0, 0, 1.5f, 1.5, false, {}, true},
        {"TRUE", 0, 0, 0.0f, 0.0, true, {}, true},
        {"fAlSe", 0, 0, 0.0f, 0.0, false, {}, true},
        {"3000000000", 0, 3000000000LL, 3e9f, 3e9, false, {}, true},
        {"1e3", 0, 0, 1000.0f, 1000.0, false, {}, true},
        {"1e39", 0, 0, 0.0f, 1e39, false, {}, true},
        {"nan", 0, 0, 0.0f, 0.0, false, {}, true},
        {"inf", 0, 0, 0.0f, 0.0, false, {}, true},
        {"1,5", 0, 0, 0.0f, 0.0, false, {}, true},
        {"3;5;8", 0, 0, 0.0f, 0.0, false, {3, 5, 8}, false},
        {"4 ; ;6", 0, 0, 0.0f, 0.0, false, {4, 0, 6}, false},
        {"4;x;6", 0, 0, 0.0f, 0.0, false, {4, 6}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("cell '") + c.cell + "'");
        // Drops the singletons, the log among them, so each case starts with empty records. The
        // sink must be captured again afterwards, or the checks would read one that no longer
        // receives messages.
        engine::SingletonRegistry::ResetAll();
        log = engine::Log::Instance().Capture();
        D2TableMgr::LoadByTable<FwProbe>("fw", std::string("t\nId\tV\n1\t") + c.cell + "\n");
        const FwProbe* row = FwProbe::cacheMap().Find(1);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->i, c.i);
        EXPECT_EQ(row->l, c.l);
        EXPECT_FLOAT_EQ(row->f, c.f);
        EXPECT_DOUBLE_EQ(row->d, c.d);
        EXPECT_EQ(row->b, c.b);
        // The text reader hands back the cell as it stands, even where every other reader fell
        // back to its neutral value.
        EXPECT_EQ(row->s, c.cell);
        EXPECT_EQ(row->list, c.list);
        EXPECT_EQ(log->Contains(LogLevel::Error, std::string("字符串转换失败,原字符串为") + c.cell), c.listError) << Errors();
        EXPECT_EQ(ErrorCount(), c.listError ? 1u : 0u) << "only a list element that does not parse is reported: " << Errors();
    }
}

TEST_F(TablesReaders, AnAbsentColumnIsLoggedByEveryReaderButKeepsTheRow) {
    // The table has a column W but no V. That is an error for each reader that asks for V, unlike
    // an empty cell, which is read in silence.
    D2TableMgr::LoadByTable<FwProbe>("fw", "t\nId\tW\n1\tx\n2\ty\n");
    const FwProbe* row = FwProbe::cacheMap().Find(2);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->i, 0);
    EXPECT_EQ(row->l, 0);
    EXPECT_EQ(row->f, 0.0f);
    EXPECT_EQ(row->d, 0.0);
    EXPECT_FALSE(row->b);
    EXPECT_EQ(row->s, "");
    EXPECT_TRUE(row->list.empty());
    EXPECT_EQ(log->Count("表\"FwProbe\"：第4行第V列数据填写错误: "), 7u) << Errors();
    EXPECT_EQ(log->Count("表\"FwProbe\"：第3行第V列数据填写错误: "), 7u) << Errors();
    // This is the text logged when a row is thrown away; an absent ordinary column must not lead
    // to that.
    EXPECT_FALSE(log->Contains("解析错误"));
    EXPECT_TRUE(log->Contains("LoadTable:<fw> end !!! cnt:2"));
}

TEST_F(TablesReaders, EnumerationsReadByNameAndAnUnknownNameSkipsTheRow) {
    // Names match without regard to case, so goldPRODUCT is accepted. Gold and 1 are not names of
    // the enumeration, so keys 3 and 5 are dropped, leaving 1, 2 and 4.
    D2TableMgr::LoadByTable<RefTipGift>(
        "title\nIndex\tTipGiftType\tDesc\n1\tCash\ta\n2\tgoldPRODUCT\tb\n3\tGold\tc\n4\t\td\n5\t1\te\n");
    const auto& map = RefTipGift::cacheMap();
    EXPECT_EQ(map.size(), 3u);
    ASSERT_TRUE(map.Find(1) && map.Find(2) && map.Find(4));
    EXPECT_EQ(map.Find(1)->TipGiftType, TipGiftType::Cash);
    EXPECT_EQ(map.Find(2)->TipGiftType, TipGiftType::GoldProduct);
    EXPECT_EQ(map.Find(4)->TipGiftType, TipGiftType::None) << "an empty cell is the zero member";
    EXPECT_EQ(map.Find(3), nullptr);
    EXPECT_EQ(map.Find(5), nullptr) << "enumerations are written by name";
    EXPECT_TRUE(log->Contains(LogLevel::Error, "表\"RefTipGift\"：第5行第TipGiftType列数据填写错误: Gold")) << Errors();
    EXPECT_TRUE(log->Contains(LogLevel::Error, "tipgift表第5行解析错误 字段填写错误或是枚举不存在或是存在空行"));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "tipgift表第7行解析错误 字段填写错误或是枚举不存在或是存在空行"));
    EXPECT_TRUE(log->Contains("LoadTable:<tipgift> end !!! cnt:3"));
}

TEST_F(TablesReaders, ListsAndValuesParsedFromText) {
    // Called directly, the list reader complains about an empty text. The empty cell in the case
    // table above gave an empty list without an error.
    EXPECT_TRUE(RefBase::GetList<int32_t>("", ';').empty());
    EXPECT_TRUE(log->Contains(LogLevel::Error, "原字符串：为空"));
    // The good elements are kept; just the one that does not parse is left out.
    EXPECT_EQ(RefBase::GetList<int32_t>("1,2,x", ','), (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "字符串转换失败,原字符串为1,2,x"));
    // The separator at the end leaves an empty third part, which reads as 0. Blanks around the
    // elements are ignored.
    EXPECT_EQ(RefBase::GetList<float>(" 0.5 | 2 |", '|'), (std::vector<float>{0.5f, 2.0f, 0.0f}));
    EXPECT_EQ(RefBase::GetList<std::string>("a; b ;c", ';'), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(RefBase::GetList<ProfitType>("BoostTime;freecash", ';'),
              (std::vector<ProfitType>{ProfitType::BoostTime, ProfitType::FreeCash}));
    EXPECT_EQ(RefBase::ParseValue<bool>(" True "), std::optional<bool>(true));
    // ParseValue answers nullopt for text it cannot read, where the column readers would give
    // false or 0. An empty text counts as readable and gives 0, as checked below.
    EXPECT_EQ(RefBase::ParseValue<bool>("yes"), std::nullopt);
    EXPECT_EQ(RefBase::ParseValue<int64_t>("-9000000000"), std::optional<int64_t>(-9000000000LL));
    EXPECT_EQ(RefBase::ParseValue<double>(""), std::optional<double>(0.0));
    // Legend is not a member of UpgradeType; the column-table test below uses the same word to
    // have a row refused.
    EXPECT_EQ(RefBase::ParseValue<UpgradeType>("Legend"), std::nullopt);
}

// A record read through a column table, with a field of every kind a column fills and two
// columns that the tables below lack.
class FwColumns : public RefRecord<FwColumns, int32_t> {
public:
    static constexpr std::string_view kClassName = "FwColumns";
    static constexpr std::string_view kKeyName = "Id";

    // The numbers start at -1, so a field that was never written stands apart from one set to the
    // neutral 0.
    int32_t id = -1;
    int32_t absent = -1;
    int64_t big = -1;
    float ratio = -1;
    double amount = -1;
    bool on = false;
    std::string text = "unset";
    // Starts at a value other than the one in the table, Common, so the check shows that the cell
    // was read.
    UpgradeType kind = UpgradeType::Epic;
    std::vector<int32_t> levels{-1};
    std::vector<std::string> names;
    float alsoAbsent = -1;

    void LoadByLine(const TableRow& value, int rowLine) override {
        // Pairs each column name with the field it fills. The type of the field chooses how the
        // cell is read, and the order of the entries is the order in which absent columns are
        // reported.
        static constexpr std::tuple kColumns{
            Column{"Id", &FwColumns::id},         Column{"Absent", &FwColumns::absent}, Column{"Big", &FwColumns::big},
            Column{"Ratio", &FwColumns::ratio},   Column{"Amount", &FwColumns::amount}, Column{"On", &FwColumns::on},
            Column{"Text", &FwColumns::text},     Column{"Kind", &FwColumns::kind},     Column{"Levels", &FwColumns::levels},
            Column{"Names", &FwColumns::names},   Column{"AlsoAbsent", &FwColumns::alsoAbsent},
        };
        // Takes the row and its line number itself, so there is no separate call of the base
        // LoadByLine here as in FwProbe.
        ReadColumns(value, rowLine, kColumns);
    }
};

// Keeps the messages apart and in logging order, so a test can compare the whole sequence and not
// just look for one text.
std::vector<std::string> ErrorMessages(const engine::MemoryLogSink& log) {
    std::vector<std::string> messages;
    for (const auto& entry : log.Entries()) {
        if (entry.level == LogLevel::Error) messages.push_back(entry.message);
    }
    return messages;
}

TEST_F(TablesReaders, AColumnTableFillsEachFieldByItsTypeAndReportsAbsentColumnsInItsOrder) {
    // The second row has the unknown kind Legend and is dropped, which leaves one record. Its
    // empty Levels and Names cells are no error.
    D2TableMgr::LoadByTable<FwColumns>("fw",
                                       "t\nId\tBig\tRatio\tAmount\tOn\tText\tKind\tLevels\tNames\n"
                                       "1\t3000000000\t0.5\t1e300\tTRUE\t a b \tcommon\t3;5\tx;y\n"
                                       "2\t1\t1\t1\tfalse\tt\tLegend\t\t\n");
    ASSERT_EQ(FwColumns::cacheMap().size(), 1u);
    const FwColumns* row = FwColumns::cacheMap().Find(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->id, 1);
    EXPECT_EQ(row->absent, 0) << "an absent column is the neutral value";
    EXPECT_EQ(row->big, 3000000000LL);
    EXPECT_FLOAT_EQ(row->ratio, 0.5f);
    EXPECT_DOUBLE_EQ(row->amount, 1e300);
    EXPECT_TRUE(row->on);
    EXPECT_EQ(row->text, "a b");
    EXPECT_EQ(row->kind, UpgradeType::Common);
    EXPECT_EQ(row->levels, (std::vector<int32_t>{3, 5}));
    EXPECT_EQ(row->names, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(row->alsoAbsent, 0.0f);
    EXPECT_EQ(ErrorMessages(*log), (std::vector<std::string>{
                                       "表\"FwColumns\"：第3行第Absent列数据填写错误: ",
                                       "表\"FwColumns\"：第3行第AlsoAbsent列数据填写错误: ",
                                       "表\"FwColumns\"：第4行第Absent列数据填写错误: ",
                                       "表\"FwColumns\"：第4行第Kind列数据填写错误: Legend",
                                       "表\"FwColumns\"：第4行第AlsoAbsent列数据填写错误: ",
                                       "fw表第4行解析错误 字段填写错误或是枚举不存在或是存在空行",
                                   }));
}

// --- Ordered map ------------------------------------------------------------------------------

TEST(TablesOrderedMap, OwnedModelsAreFoundAsModelsInAddingOrderAndAPresentKeyKeepsItsModel) {
    // The map owns its models, while Add, Find and First deal in plain pointers to them. An empty
    // map answers First with null.
    OrderedMap<int, std::unique_ptr<std::string>> map;
    EXPECT_EQ(map.First(), nullptr);
    std::string* two = map.Add(2, std::make_unique<std::string>("two"));
    ASSERT_NE(two, nullptr);
    ASSERT_NE(map.Add(1, std::make_unique<std::string>("one")), nullptr);
    // The key 2 is taken, so Add answers null and the model already there stays; two still reads
    // "two" below.
    EXPECT_EQ(map.Add(2, std::make_unique<std::string>("again")), nullptr);

    // Being const covers the map and not the models: Find on this view returns a pointer through
    // which the text could be changed.
    const auto& view = map;
    std::string* found = view.Find(2);
    EXPECT_EQ(found, two) << "a const map still answers the model to change";
    EXPECT_EQ(*two, "two");
    EXPECT_EQ(view.First(), two);
    EXPECT_EQ(view.Find(3), nullptr);
    EXPECT_TRUE(view.Contains(1));
    std::vector<int> keys;
    for (const auto& [key, model] : view) keys.push_back(key);
    // Iteration follows the order of adding, 2 before 1, and not the order of the keys.
    EXPECT_EQ(keys, (std::vector<int>{2, 1}));
}

TEST(TablesOrderedMap, StoringUnderAPresentKeyOverwritesInPlaceWhereAddingLeavesTheValue) {
    OrderedMap<std::string, int> map;
    // The reference is kept across the following calls on purpose: storing b and overwriting a
    // must not move the value it refers to.
    const int& a = map.Store("a", 1);
    map.Store("b", 2);
    EXPECT_EQ(map.Add("a", 9), nullptr);
    EXPECT_EQ(a, 1);
    // The value goes from 1 to 3 at the same address; the 9 offered to Add in between never
    // arrives.
    EXPECT_EQ(&map.Store("a", 3), &a);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(map.Find("a"), &a);
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map.begin()->key, "a") << "overwriting keeps the first place";
}

// --- Loading into records and lookups ---------------------------------------------------------

using TablesLoad = TablesTest;

TEST_F(TablesLoad, EveryRecordClassReadsItsColumnsUnderTheirNames) {
    // A typo in a reader's column name would log the missing-column error for that row.
    D2TableMgr::LoadByTable<RefShop>("t\nItemId\tUnLockType\tItemType\tParam\tValue\tDesc\tIcon\n1\tDiamond\tBoost\t2\t3\td\ti\n");
    // The one row has key 0, which is a valid key and must not be taken for a missing one.
    D2TableMgr::LoadByTable<RefUnits>("t\nUnitsID\tPart\n0\tK\n");
    D2TableMgr::LoadByTable<RefFloor>("t\nFloorID\tWorldID\tGrindRate\tDesc\tIndex\n1001\t1000\t3\td\t1\n");
    D2TableMgr::LoadByTable<RefBoss>("t\nIndex\tHP\n2\t500\n");
    D2TableMgr::LoadByTable<RefMiniGame>("t\nIndex\tScene\tUpgradeList\tPlayerLevel\n1\tArena\t3;6;9\t2\n");
    D2TableMgr::LoadByTable<RefWorld>("t\nWorldID\tWorldName\tDesc\tGrindRate\tPrefab\tCameraHeight\n1000\tw\td\t7\tp\t40.5\n");
    D2TableMgr::LoadByTable<RefSpin>("t\nIndex\tRewardType\tValue\tProbability\n1\tDiamond\t5\t10\n");
    D2TableMgr::LoadByTable<RefUpgrade>(
        "t\nIndex\tWorldID\tUpgradeType\tName\tIcon\tDesc\tBaseCost\tProfit\tProfitType\tMax\tGrindRate\n"
        "12\t1000\tEpic\tn\ti\td\t5\t0.1\tResearchCost\t20\t1.5\n");
    D2TableMgr::LoadByTable<RefProduct>("t\nLv\tSpeed\n1\t0.6\n");
    D2TableMgr::LoadByTable<RefLanguage>(
        "t\nKey\tCN\tDE\tES\tFR\tID\tIT\tJA\tKO\tPT\tRU\tTH\tTR\tVI\tZH_TW\n"
        "Hello\tcn\tde\tes\tfr\tid\tit\tja\tko\tpt\tru\tth\ttr\tvi\ttw\n");
    D2TableMgr::LoadByTable<RefTornadoGame>("t\nIndex\tName\tIcon\tUnlockFloor\tScene\tTime\n1\tn\ti\t5\tArena\t90\n");
    D2TableMgr::LoadByTable<RefVedio>("t\nID\tIcon\tDesc\tPrefab\n1\ti\td\tp\n");
    D2TableMgr::LoadByTable<RefSign>("t\nDay\tRewardType\tRewardNum\n1\tCoin\t100\n");
    D2TableMgr::LoadByTable<RefTask>("t\nTaskId\tTaskType\tCondition\n1\tBestScore\t3\n");
    // The loads share one log, so this single check covers the tables above, and Errors() names
    // the class and column at fault.
    EXPECT_EQ(ErrorCount(), 0u) << Errors();

    const RefShop* shop = RefShop::GetRef(1);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->UnLockType, UnLockType::Diamond);
    // The checks from here on sample fields whose reading needs more than copying: enumerations by
    // name, decimals and a list.
    EXPECT_EQ(shop->ItemType, ItemType::Boost);
    EXPECT_EQ(shop->Value, 3);
    const RefWorld* world = RefWorld::GetRef(1000);
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->Rate, 7) << "the GrindRate column";
    EXPECT_FLOAT_EQ(world->CameraHeight, 40.5f);
    const RefUpgrade* upgrade = RefUpgrade::GetRef(12);
    ASSERT_NE(upgrade, nullptr);
    EXPECT_EQ(upgrade->UpgradeType, UpgradeType::Epic);
    EXPECT_EQ(upgrade->ProfitType, ProfitType::ResearchCost);
    EXPECT_FLOAT_EQ(upgrade->GrindRate, 1.5f);
    ASSERT_NE(RefMiniGame::GetRef(1), nullptr);
    EXPECT_EQ(RefMiniGame::GetRef(1)->UpgradeList, (std::vector<int32_t>{3, 6, 9}));
    ASSERT_NE(RefTask::GetRef(1), nullptr);
    EXPECT_EQ(RefTask::GetRef(1)->TaskType, TaskType::BestScore);
}

TEST_F(TablesLoad, EveryWindTrailColumnLandsInItsOwnField) {
    // The order here has to match the member pointers further down, as the two lists are compared
    // by position.
    const char* floats[] = {"TrailTime",        "StartWidth",      "PeakWidth",       "EndWidth",       "MoveSpeed",
                            "MinMoveTime",      "MaxMoveTime",     "RecycleDelay",    "SideOffsetMin",  "SideOffsetMax",
                            "HeightOffsetMin",  "HeightOffsetMax", "DownArcOffsetMin", "DownArcOffsetMax", "OuterArcMul",
                            "SideAngleMul",     "ControlRate1",    "ControlRate2",    "DownControlMul", "HeightControlMul",
                            "WidthStartTime",   "WidthPeakTime",   "WidthEndTime"};
    std::string header = "Level\tBezierSegmentCount";
    std::string row = "4\t16";
    for (size_t i = 0; i < std::size(floats); ++i) {
        // Each column gets a value of its own, its position plus a half: TrailTime is 0.5,
        // StartWidth 1.5, and so on up to 22.5 for WidthEndTime. Two columns swapped in the reader
        // would therefore show.
        header += std::string("\t") + floats[i];
        row += "\t" + std::to_string(i) + ".5";
    }
    D2TableMgr::LoadByTable<RefWindTrail>("t\n" + header + "\n" + row + "\n");
    const RefWindTrail* trail = RefWindTrail::GetRef(4);
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->BezierSegmentCount, 16);
    // Pointers to members let one loop check the 23 fields. A half is exact in binary, so the
    // expected values carry no rounding.
    const float RefWindTrail::*fields[] = {
        &RefWindTrail::TrailTime,        &RefWindTrail::StartWidth,       &RefWindTrail::PeakWidth,
        &RefWindTrail::EndWidth,         &RefWindTrail::MoveSpeed,        &RefWindTrail::MinMoveTime,
        &RefWindTrail::MaxMoveTime,      &RefWindTrail::RecycleDelay,     &RefWindTrail::SideOffsetMin,
        &RefWindTrail::SideOffsetMax,    &RefWindTrail::HeightOffsetMin,  &RefWindTrail::HeightOffsetMax,
        &RefWindTrail::DownArcOffsetMin, &RefWindTrail::DownArcOffsetMax, &RefWindTrail::OuterArcMul,
        &RefWindTrail::SideAngleMul,     &RefWindTrail::ControlRate1,     &RefWindTrail::ControlRate2,
        &RefWindTrail::DownControlMul,   &RefWindTrail::HeightControlMul, &RefWindTrail::WidthStartTime,
        &RefWindTrail::WidthPeakTime,    &RefWindTrail::WidthEndTime};
    for (size_t i = 0; i < std::size(fields); ++i) {
        SCOPED_TRACE(floats[i]);
        EXPECT_FLOAT_EQ(trail->*fields[i], static_cast<float>(i) + 0.5f);
    }
    EXPECT_EQ(ErrorCount(), 0u) << Errors();
}

TEST_F(TablesLoad, AnEmptyTableLogsACountOfZero) {
    // Column names without rows make a valid table: the load ends normally with a count and no
    // error.
    D2TableMgr::LoadByTable<RefUnits>("Suffixes\nUnitsID\tPart\n");
    EXPECT_TRUE(RefUnits::cacheMap().empty());
    EXPECT_TRUE(log->Contains(LogLevel::Info, "LoadTable:<units> end !!! cnt:0"));
    EXPECT_EQ(ErrorCount(), 0u) << Errors();
}

TEST_F(TablesLoad, RowsAreNumberedInReadingOrderWhateverTheBlankLines) {
    D2TableMgr::LoadByTable<RefSpin>(
        "title\nIndex\tRewardType\tValue\tProbability\n"
        "1\tCoin\t10\t5\n \n\r\n"
        "2\tDiamond\t3\t1\n\t\n"
        "3\tGems\t1\t1\n"
        "4\tItem\t2\t2\n");
    ASSERT_TRUE(RefSpin::GetRef(1) && RefSpin::GetRef(2) && RefSpin::GetRef(4));
    EXPECT_EQ(RefSpin::GetRef(1)->line, 3);
    EXPECT_EQ(RefSpin::GetRef(2)->line, 4);
    EXPECT_EQ(RefSpin::GetRef(4)->line, 6);
    EXPECT_TRUE(log->Contains("spin表第5行解析错误")) << Errors();
    EXPECT_TRUE(log->Contains("表\"RefSpin\"：第5行第RewardType列数据填写错误: Gems"));
}

TEST_F(TablesLoad, TwoCellsInFiveColumnsLeaveTheRestEmptyAndALoneKeyIsSkipped) {
    // Two cells are enough for a row. The three that are missing read as 0 or an empty text,
    // without an error.
    D2TableMgr::LoadByTable<RefFloor>("t\nFloorID\tWorldID\tGrindRate\tDesc\tIndex\n1001\t1000\n");
    const RefFloor* floor = RefFloor::GetRef(1001);
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->WorldID, 1000);
    EXPECT_EQ(floor->GrindRate, 0);
    EXPECT_EQ(floor->Desc, "");
    EXPECT_EQ(floor->Index, 0);

    D2TableMgr::LoadByTable<RefTipGift>("t\nIndex\tTipGiftType\tDesc\n7\n");
    EXPECT_TRUE(RefTipGift::cacheMap().empty());
    EXPECT_TRUE(log->Contains(LogLevel::Error, "这是一个空行,表:tipgift , 行:3"));
    // The log was not cleared between the two loads, so a total of 1 also proves that the short
    // floor row logged nothing.
    EXPECT_EQ(ErrorCount(), 1u) << Errors();
}

TEST_F(TablesLoad, AMissingKeyColumnSkipsEveryRowAndAKeyThatIsNoNumberIsZero) {
    // Without its key column a row cannot be filed, so it is dropped. Two errors tell of it: one
    // names the column, the other the row.
    D2TableMgr::LoadByTable<RefUnits>("t\nName\tPart\nx\tK\n");
    EXPECT_TRUE(RefUnits::cacheMap().empty());
    EXPECT_TRUE(log->Contains(LogLevel::Error, "表\"RefUnits\"：第3行第UnitsID列数据填写错误: ")) << Errors();
    EXPECT_TRUE(log->Contains(LogLevel::Error, "units表第3行解析错误"));

    // The column exists here but its cell is no number. The key then reads as 0, like any other
    // whole-number cell, and the record is filed under 0.
    D2TableMgr::LoadByTable<RefBoss>("t\nIndex\tHP\nabc\t10\n");
    ASSERT_NE(RefBoss::cacheMap().Find(0), nullptr);
    EXPECT_EQ(RefBoss::cacheMap().Find(0)->HP, 10);
}

TEST_F(TablesLoad, GetRefFindsARowOrLogsTheKeyAndAnswersNull) {
    // The rows are cut short after the second cell; the tests need just the key and one text.
    D2TableMgr::LoadByTable<RefWorld>("t\nWorldID\tWorldName\tDesc\tGrindRate\tPrefab\tCameraHeight\n1000\tTown\n");
    D2TableMgr::LoadByTable<RefLanguage>("t\nKey\tCN\tDE\tES\tFR\tID\tIT\tJA\tKO\tPT\tRU\tTH\tTR\tVI\tZH_TW\nHello\t你好\n");
    ASSERT_NE(RefWorld::GetRef(1000), nullptr);
    EXPECT_EQ(RefWorld::GetRef(1000)->WorldName, "Town");
    EXPECT_NE(RefLanguage::GetRef("Hello"), nullptr);
    // Checked before the misses below, because each of them logs an error.
    EXPECT_EQ(ErrorCount(), 0u) << Errors();

    EXPECT_EQ(RefWorld::GetRef(1234), nullptr);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "error RefWorld key:1234"));
    EXPECT_EQ(RefWorld::GetRef(-1), nullptr);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "error RefWorld key:-1"));
    EXPECT_EQ(RefLanguage::GetRef("hello"), nullptr) << "text keys match exactly";
    EXPECT_TRUE(log->Contains(LogLevel::Error, "error RefLanguage key:hello"));
    // Nothing in this test loads the product table, so the lookup meets an empty cache and reports
    // the key as for any other miss.
    EXPECT_EQ(RefProduct::GetRef(1), nullptr) << "a table never loaded is empty";
    EXPECT_TRUE(log->Contains(LogLevel::Error, "error RefProduct key:1"));
}

TEST_F(TablesLoad, RepeatedKeysKeepTheFirstLineAndTheLoadGoesOn) {
    D2TableMgr::LoadByTable<RefProduct>("t\nLv\tSpeed\n1\t0.5\n2\t0.6\n1\t9\n3\t0.7\n");
    EXPECT_EQ(RefProduct::cacheMap().size(), 3u);
    ASSERT_NE(RefProduct::GetRef(1), nullptr);
    EXPECT_FLOAT_EQ(RefProduct::GetRef(1)->Speed, 0.5f);
    ASSERT_NE(RefProduct::GetRef(3), nullptr);
    EXPECT_EQ(RefProduct::GetRef(3)->line, 5) << "the dropped line is no row";
    EXPECT_TRUE(log->Contains(LogLevel::Error, "ParseTable repeated key:1, name:product"));
    EXPECT_TRUE(log->Contains("LoadTable:<product> end !!! cnt:3"));
}

TEST_F(TablesLoad, ReadingATableAgainOverwritesRecordsInPlaceAndKeepsTableOrder) {
    D2TableMgr::LoadByTable<RefBoss>("t\nIndex\tHP\n5\t50\n1\t10\n3\t30\n");
    // Held across the reload to show that the record is overwritten where it lies and not replaced
    // by another.
    const RefBoss* five = RefBoss::GetRef(5);
    ASSERT_NE(five, nullptr);
    // The second text leaves out key 3 and turns the order of the others round. Key 3 stays
    // cached, and key 5 takes its new line number, 4, without losing its first place.
    D2TableMgr::LoadByTable<RefBoss>("t\nIndex\tHP\n1\t11\n5\t55\n");

    EXPECT_EQ(RefBoss::cacheMap().size(), 3u) << "one record per key; a row missing from the second text stays";
    EXPECT_EQ(RefBoss::GetRef(5), five) << "a pointer taken before the reload stays valid";
    EXPECT_EQ(five->HP, 55);
    EXPECT_EQ(five->line, 4);
    std::vector<int32_t> order;
    for (const auto& entry : RefBoss::cacheMap()) order.push_back(entry.key);
    EXPECT_EQ(order, (std::vector<int32_t>{5, 1, 3})) << "table order is the order of first reading";
    EXPECT_TRUE(log->Contains("LoadTable:<boss> end !!! cnt:3"));
}

TEST_F(TablesLoad, MiniGameByTheSceneOfAMiniGameRow) {
    // Two rows have the scene City, with keys 2 and 3. The lookup goes by scene and not by Index,
    // so a repeated scene has to be settled by table order.
    D2TableMgr::LoadByTable<RefMiniGame>("t\nIndex\tScene\tUpgradeList\tPlayerLevel\n4\tDesert\t\t3\n2\tCity\t2;4\t1\n3\tCity\t\t2\n");
    D2TableMgr::LoadByTable<RefTornadoGame>("t\nIndex\tName\tIcon\tUnlockFloor\tScene\tTime\n1\ta\ti\t5\tCity\t60\n2\tb\ti\t7\tMoon\t60\n");
    const RefMiniGame* city = RefMiniGame::GetRef(*RefTornadoGame::GetRef(1));
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(city->Index, 2) << "the first City row in table order";
    EXPECT_TRUE(city->UpgradeList == (std::vector<int32_t>{2, 4}));
    EXPECT_EQ(ErrorCount(), 0u) << Errors();
    // No mini game row has the scene Moon, so the answer is null and an error is logged. That is
    // why the error count is checked before this line.
    EXPECT_EQ(RefMiniGame::GetRef(*RefTornadoGame::GetRef(2)), nullptr);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "error RefMiniGame is Null!"));
}

TEST_F(TablesLoad, LanguageTextsByLanguageNumber) {
    // The second row fills just the CN column, so the other languages find an empty text there.
    D2TableMgr::LoadByTable<RefLanguage>(
        "t\nKey\tCN\tDE\tES\tFR\tID\tIT\tJA\tKO\tPT\tRU\tTH\tTR\tVI\tZH_TW\n"
        "Hello\t你好\tHallo\tHola\tBonjour\tHalo\tCiao\tこんにちは\t안녕\tOlá\tПривет\tสวัสดี\tMerhaba\tXin chào\t妳好\n"
        "Two\\nlines\t两\\n行\n");
    struct Case {
        int language;
        const char* text;
    };
    // 10 has no column of its own: the key is itself the English text. Numbers without a language,
    // here 0, 42 and 999, show the key too. 6 and 40 both read the CN column, while 41 reads
    // ZH_TW.
    const Case cases[] = {{10, "Hello"},  {6, "你好"},     {40, "你好"},      {41, "妳好"},     {15, "Hallo"},
                          {34, "Hola"},   {14, "Bonjour"}, {20, "Halo"},      {21, "Ciao"},     {22, "こんにちは"},
                          {23, "안녕"},   {28, "Olá"},     {30, "Привет"},    {36, "สวัสดี"}, {37, "Merhaba"},
                          {39, "Xin chào"}, {0, "Hello"},  {42, "Hello"},     {999, "Hello"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(RefLanguage::GetValue("Hello", c.language), c.text);
    }
    // The table holds a backslash followed by n, two characters, and the lookup turns them into a
    // real line break. The key shown for language 10 is treated the same way, but a key that
    // stands in for an empty text is not.
    EXPECT_EQ(RefLanguage::GetValue("Two\\nlines", 40), "两\n行");
    EXPECT_EQ(RefLanguage::GetValue("Two\\nlines", 15), "Two\\nlines") << "an empty text shows the key as it stands";
    EXPECT_EQ(RefLanguage::GetValue("Two\\nlines", 10), "Two\nlines");
    EXPECT_EQ(RefLanguage::GetValue("Unknown key", 40), "Unknown key");
    EXPECT_EQ(RefLanguage::GetValue("", 40), "");
    EXPECT_EQ(ErrorCount(), 0u) << "a missing text is shown, not logged: " << Errors();
}

TEST_F(TablesLoad, TableNamesAreTheClassNamesWithoutRefInLowerCase) {
    // The names matter beyond the log, as a table is looked up under refdata/ by this name. They
    // keep the spelling of the class, so RefVedio gives vedio.
    const std::vector<std::string> names = {
        RefShop::TableName(),    RefUnits::TableName(),   RefFloor::TableName(),       RefBoss::TableName(),
        RefMiniGame::TableName(), RefWorld::TableName(),  RefSpin::TableName(),        RefTipGift::TableName(),
        RefUpgrade::TableName(), RefProduct::TableName(), RefLanguage::TableName(),    RefTornadoGame::TableName(),
        RefWindTrail::TableName(), RefVedio::TableName(), RefSign::TableName(),        RefTask::TableName()};
    EXPECT_EQ(names, (std::vector<std::string>{"shop", "units", "floor", "boss", "minigame", "world", "spin", "tipgift",
                                               "upgrade", "product", "language", "tornadogame", "windtrail", "vedio",
                                               "sign", "task"}));
}

// --- The shipped number suffixes --------------------------------------------------------------

using TablesUnits = TablesTest;

// The suffix for 1000^n as amounts are abbreviated: only while n is below the row count.
std::string SuffixOf(double amount) {
    // Counts how often the amount can be divided by 1000 before it falls below 1000: 1234 gives 1
    // and 1e15 gives 5.
    int n = 0;
    while (amount >= 1000.0) {
        amount /= 1000.0;
        ++n;
    }
    // Below 1000 there is no suffix. Otherwise row n - 1 holds it, so n = 1 reads key 0, K, and n
    // = 5 reads key 4, aa.
    if (n <= 0 || static_cast<size_t>(n) >= RefUnits::cacheMap().size()) return "";
    const RefUnits* row = RefUnits::cacheMap().Find(n - 1);
    return row ? row->Part : "";
}

TEST_F(TablesUnits, ShippedSuffixesStartWithKMBTaaAndReachTheLargestDouble) {
    // Leaves the small test folder for the game's own assets, since the shipped table is what is
    // checked here.
    engine::Resources::Instance().SetRoot(kGameAssets);
    RefDataMgr::Instance().LoadTable("units");
    EXPECT_EQ(ErrorCount(), 0u) << Errors();
    const auto& units = RefUnits::cacheMap();
    // The largest double, about 1.8e308, is divided 102 times. SuffixOf wants n below the row
    // count, so 103 rows are the least that reach it.
    ASSERT_GE(units.size(), 103u);

    const char* first[] = {"K", "M", "B", "T", "aa", "ab"};
    for (int key = 0; key < static_cast<int>(std::size(first)); ++key) {
        ASSERT_NE(units.Find(key), nullptr);
        EXPECT_EQ(units.Find(key)->Part, first[key]);
    }
    // The pairs start at key 4 with aa, so az, 25 places on, is key 29, and ba follows at 30.
    EXPECT_EQ(units.Find(29)->Part, "az");
    EXPECT_EQ(units.Find(30)->Part, "ba");

    std::set<std::string> seen;
    int expectedKey = 0;
    for (const auto& entry : units) {
        // Walking in table order while counting up checks the numbering and the order in one go;
        // SuffixOf finds its row by this number.
        EXPECT_EQ(entry.key, expectedKey++) << "keys run 0, 1, 2, ... with no gap";
        EXPECT_FALSE(entry.value.Part.empty());
        EXPECT_TRUE(seen.insert(entry.value.Part).second) << "suffix " << entry.value.Part << " twice";
    }

    EXPECT_EQ(SuffixOf(1234.0), "K");
    EXPECT_EQ(SuffixOf(1e15), "aa");
    // 102 divisions lead to key 101, which is 97 places after aa: 3 full runs of 26 and 19 more,
    // so d and t.
    EXPECT_EQ(SuffixOf(1e308), "dt");
    EXPECT_EQ(SuffixOf(DBL_MAX), "dt");
}

// --- Start-up loading -------------------------------------------------------------------------

using TablesRefDataMgr = TablesTest;

// Reads the names of the tables whose loading has begun out of the log, in order; this shows
// progress without asking the loader.
std::vector<std::string> StartedTables(const engine::MemoryLogSink& log) {
    std::vector<std::string> names;
    const std::string prefix = "LoadTable:<";
    for (const auto& entry : log.Entries()) {
        if (entry.message.starts_with(prefix) && entry.message.ends_with("> start ...")) {
            // Cuts the name out between prefix and ending, where 11 is the length of "> start
            // ...". For units the message has 27 characters, and 27 - 11 - 11 leaves 5.
            names.push_back(entry.message.substr(prefix.size(), entry.message.size() - prefix.size() - 11));
        }
    }
    return names;
}

// Takes the first count names as strings for comparison. The count must not exceed the length of
// the list.
std::vector<std::string> Names(std::span<const std::string_view> names, size_t count) {
    return std::vector<std::string>(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(count));
}

TEST_F(TablesRefDataMgr, InitBasicLoadsWhatExistsAndLogsWhatIsMissing) {
    RefDataMgr::Instance().InitBasic();

    // Eleven tables are begun in list order: units, floor and world, which exist here, and the
    // eight missing ones named in the loop below. A missing file does not stop those after it.
    EXPECT_EQ(StartedTables(*log), Names(RefDataMgr::kBasicTables, 11));
    EXPECT_EQ(RefUnits::cacheMap().size(), 3u);
    EXPECT_EQ(RefFloor::cacheMap().size(), 2u);
    ASSERT_NE(RefFloor::GetRef(1002), nullptr);
    EXPECT_EQ(RefFloor::GetRef(1002)->Desc, "Second floor") << "Windows line ends are trimmed";
    ASSERT_NE(RefWorld::GetRef(1001), nullptr);
    EXPECT_FLOAT_EQ(RefWorld::GetRef(1001)->CameraHeight, 44.0f);
    EXPECT_TRUE(RefBoss::cacheMap().empty()) << "the boss table waits for the reload";

    for (const char* missing : {"shop", "spin", "tipgift", "upgrade", "product", "language", "tornadogame", "windtrail"}) {
        SCOPED_TRACE(missing);
        EXPECT_TRUE(log->Contains(LogLevel::Error, std::string("Failed Load_RefData from refdata/") + missing));
        // A table that is not found still reports its end, with a count of 0, so each start has
        // its matching end.
        EXPECT_TRUE(log->Contains(std::string("LoadTable:<") + missing + "> end !!! cnt:0"));
    }
    EXPECT_FALSE(log->Contains("Failed Load_RefData from refdata/units"));
    EXPECT_TRUE(log->Contains("LoadTable:<units> end !!! cnt:3"));
    // No load may remain outstanding once InitBasic returns.
    EXPECT_EQ(RefDataMgr::Instance().Pendings(), 0);
}

TEST_F(TablesRefDataMgr, InitReloadsOneTablePerFrameInItsOrder) {
    RefDataMgr::Instance().InitBasic();
    const RefWorld* town = RefWorld::GetRef(1000);
    ASSERT_NE(town, nullptr);
    // InitBasic has logged starts of its own, so they are removed; the counts below then belong to
    // the reload alone.
    log->Clear();

    auto& runner = engine::RoutineRunner::Instance();
    const engine::RoutineHandle init = runner.Start(RefDataMgr::Instance().Init());
    EXPECT_TRUE(log->Contains("RefDataMgr Init Start!!!"));
    // Starting the routine already runs it up to its first wait, so one table is read before a
    // frame has passed.
    EXPECT_EQ(StartedTables(*log), Names(RefDataMgr::kInitTables, 1));

    // Starts at 1 because the first table is done. Each step reads exactly one more, and after the
    // last table the routine is still waiting.
    for (size_t frame = 1; frame < RefDataMgr::kInitTables.size(); ++frame) {
        SCOPED_TRACE(frame);
        engine::Time::Instance().BeginFrame(1 / 60.f);
        runner.Step();
        EXPECT_EQ(StartedTables(*log), Names(RefDataMgr::kInitTables, frame + 1));
        EXPECT_TRUE(runner.IsRunning(init));
    }
    EXPECT_FALSE(log->Contains("RefDataMgr Init End!!!"));
    // One further frame is needed to pass the wait after the last table; the end message comes
    // just then and the routine finishes.
    engine::Time::Instance().BeginFrame(1 / 60.f);
    runner.Step();
    EXPECT_TRUE(log->Contains("RefDataMgr Init End!!!"));
    EXPECT_FALSE(runner.IsRunning(init));

    EXPECT_EQ(RefBoss::cacheMap().size(), 2u) << "loaded by the reload only";
    EXPECT_EQ(RefWorld::cacheMap().size(), 2u);
    // The pointer was taken before the reload, so other code may keep such pointers while the
    // tables are read again.
    EXPECT_EQ(RefWorld::GetRef(1000), town) << "rows read again stay where they were";
    EXPECT_EQ(RefDataMgr::Instance().Pendings(), 0);
}

// --- Resource facade --------------------------------------------------------------------------

using TablesAssets = TablesTest;

TEST_F(TablesAssets, EachLoaderFindsItsFolderAndNamesTheMissingPath) {
    LocalAssetMgr& assets = LocalAssetMgr::Instance();
    // Each loader adds its own folder: Load_UI looks for ui/Win_ and the name, Load_Prefab under
    // Prefab/, Load_UIPrefab under Prefab/ui/ and Load_Music under Sound/.
    ASSERT_NE(assets.Load_UI("FwProbe"), nullptr);
    EXPECT_EQ(assets.Load_UI("FwProbe")->Root().Name(), "Win_FwProbe");
    EXPECT_NE(assets.Load_Prefab("FwThing"), nullptr);
    EXPECT_NE(assets.Load_UIPrefab("FwMask"), nullptr);
    // Music comes back as an optional file path and not as a loaded clip, so the check is on the
    // file name; the lookup supplies the extension.
    const auto clip = assets.Load_Music("fw_click");
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(clip->filename(), "fw_click.ogg");
    EXPECT_EQ(ErrorCount(), 0u) << Errors();

    EXPECT_EQ(assets.Load_UI("Nope"), nullptr);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Failed UIPrb_Local from ui/Win_Nope"));
    // FwMask was found through Load_UIPrefab above. The two loaders log the same wording, so the
    // path in the message is what tells them apart.
    EXPECT_EQ(assets.Load_Prefab("FwMask"), nullptr) << "interface templates live one folder down";
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Failed Load_UIPrefab from Prefab/FwMask"));
    EXPECT_EQ(assets.Load_UIPrefab("Nope"), nullptr);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Failed Load_UIPrefab from Prefab/ui/Nope"));
    EXPECT_EQ(assets.Load_Music("nope"), std::nullopt);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Failed Load_Music from Sound/nope"));
}

TEST_F(TablesAssets, SpritesComeFromTheirAtlasAndEachKindOfMissIsNamed) {
    LocalAssetMgr& assets = LocalAssetMgr::Instance();
    const engine::ui::Sprite* coin = assets.Load_UISprite("FwIcons", "Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->name, "Coin");
    EXPECT_EQ(ErrorCount(), 0u) << Errors();

    EXPECT_EQ(assets.Load_UISprite("FwIcons", "Gem"), nullptr);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Load_UISprite: sprite = Gem, failed!"));
    // The atlas itself was found, so the message about a missing atlas must not appear beside the
    // one about the sprite.
    EXPECT_FALSE(log->Contains("spriteAtlas ="));
    for (int call = 0; call < 2; ++call) {
        EXPECT_EQ(assets.Load_UISprite("FwNone", "Coin"), nullptr);
    }
    // A miss is not remembered in silence: two calls log two messages.
    EXPECT_EQ(log->Count("Load_UISprite: spriteAtlas = FwNone, failed!"), 2u) << "every call that finds no atlas says so";
    // Without an atlas the lookup ends there, and the sprite is not reported as missing as well.
    EXPECT_FALSE(log->Contains("sprite = Coin"));
}

TEST_F(TablesAssets, TableTextReachesTheCallbackOnceOrNothingDoes) {
    struct Case {
        const char* name;
        bool found;
        const char* error;
    };
    // A name that climbs to another folder gets the same answer as an unknown table: no text, and
    // an error with the path as asked for.
    const Case cases[] = {
        {"units", true, nullptr},
        {"nope", false, "Failed Load_RefData from refdata/nope"},
        {"../../Prefab/Test/Item", false, "Failed Load_RefData from refdata/../../Prefab/Test/Item"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->Clear();
        // Counted because the callback must run once in either case, with the text or with
        // nullopt. A caller waiting for it would otherwise wait for ever.
        int calls = 0;
        std::optional<std::string> received;
        LocalAssetMgr::Instance().Load_RefData(c.name, [&](const std::optional<std::string>& text) {
            ++calls;
            received = text;
        });
        // Checked straight after the call with no frame in between, so the callback has run before
        // Load_RefData returns.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(received.has_value(), c.found);
        if (c.found) {
            EXPECT_TRUE(received->starts_with("Suffixes"));
        }
        if (c.error) {
            EXPECT_TRUE(log->Contains(LogLevel::Error, c.error)) << Errors();
        }
    }
}

}  // namespace
}  // namespace framework
