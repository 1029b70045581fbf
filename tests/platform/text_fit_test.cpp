/*
 * Checks that UI text breaks at permitted places and shrinks until it lies inside its rect, first
 * on hand-picked strings, then on the game's window layouts. FitPixelSize chooses a size from the
 * fixture's FontAtlas, MeasureText lays the text out at that size, and Fits and BreakInsideAWord
 * judge the resulting block. For the layouts, JSON is reduced to its drawable parts and
 * instantiated under a canvas, and its labels are measured with the text of each language column.
 * SetUp must first open the fonts, register the components and read the language table.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/FreshEngineTest.h"
#include "support/TestAssets.h"

#include "engine/BuiltInComponents.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/template/Instantiate.h"
#include "engine/template/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectFrame.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/settings/SettingsMgr.h"
#include "platform/sdl/FontAtlas.h"
#include "platform/sdl/UiTextLayout.h"

namespace platform {
namespace {

using engine::Rect;
using engine::ui::RichSpan;
using engine::ui::TextAlignment;

// One Text span holding the string as it stands, where ParseRichText would look for markup.
std::vector<RichSpan> Plain(const std::string& text) { return {RichSpan{RichSpan::Kind::Text, text, -1, {}}}; }

// Picks one to four bytes by the size of the code point: the lead byte carries the top bits and
// each following byte six more. U+0E49 takes the three-byte branch and becomes E0 B9 89. Laid-out
// lines are UTF-32, so messages and substring checks need this conversion.
std::string Utf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Where a line break split a word of a spaced script: the last letter of one line and the first
// of the next both belong to it. Empty when every break falls between words.
std::string BreakInsideAWord(const TextBlock& block) {
    // Looks at neighbouring pairs, so a one-line block has nothing to check. The first bad break
    // is returned and later ones are not looked for.
    for (size_t n = 1; n < block.lines.size(); ++n) {
        const std::u32string& before = block.lines[n - 1];
        const std::u32string& after = block.lines[n];
        // A blank line has no first or last letter, and back() or front() on an empty string is
        // undefined.
        if (before.empty() || after.empty()) continue;
        if (IsSpacedWordLetter(before.back()) && IsSpacedWordLetter(after.front()))
            return Utf8(before) + " | " + Utf8(after);
    }
    return {};
}

// For failure messages: the " | " shows where the breaks fell.
std::string Lines(const TextBlock& block) {
    std::string out;
    for (const auto& line : block.lines) out += (out.empty() ? "" : " | ") + Utf8(line);
    return out;
}

// Measuring reads the fonts only, so no GL context is needed.
class TextFitTest : public engine::test::FreshEngineTest {
protected:
    void SetUp() override {
        FreshEngineTest::SetUp();
        // GTEST_SKIP returns from this SetUp alone, so a derived SetUp has to ask IsSkipped()
        // itself. GoogleTest still calls TearDown after a skip, so Shutdown() also runs after a
        // failed Init().
        if (!fonts_.Init()) GTEST_SKIP() << "no UI fonts installed";
    }
    void TearDown() override {
        fonts_.Shutdown();
        FreshEngineTest::TearDown();
    }

    // Fitted as the renderer fits a best-fit label.
    TextBlock Fit(const std::string& text, int maxPixel, int minPixel, const Rect& rect,
                  TextAlignment alignment = TextAlignment::MiddleCenter) {
        // The same spans, rect and alignment go to both calls; otherwise the measured block would
        // not be the one the size was chosen for.
        const auto spans = engine::ui::ParseRichText(text);
        const int size = FitPixelSize(fonts_, spans, maxPixel, minPixel, rect, alignment);
        return MeasureText(fonts_, spans, size, rect, alignment);
    }

    FontAtlas fonts_;
};

TEST(LineBreakRules, BreaksBetweenWordsAndCharactersButNeverInsideALatinOrKatakanaWord) {
    struct Case {
        char32_t before, after;
        bool allowed;
        const char* why;
    };
    // Order matters in these pairs: the break would come after the first character and before the
    // second, so a space gives true on the left and false on the right.
    const Case cases[] = {
        {U'a', U'b', false, "inside a Latin word"},
        {U'и', U'я', false, "inside a Cyrillic word"},
        {U'한', U'국', false, "Korean wraps at spaces"},
        {U' ', U'b', true, "after a space"},
        {U'a', U' ', false, "before a space: the break comes after it"},
        {U'-', U'ш', true, "after a hyphen"},
        {U'中', U'文', true, "between Chinese characters"},
        {U'の', U'広', true, "between kana and kanji"},
        {U'プ', U'レ', false, "inside a katakana word"},
        {U'レ', U'ー', false, "before the long-vowel mark"},
        {U'広', U'。', false, "before a closing mark"},
        {U'「', U'広', false, "after an opening mark"},
        {U'7', U'日', false, "between a number and its counter"},
        {U'a', U'中', true, "where Latin meets Chinese"},
        {U'น', U'ค', true, "between Thai syllables"},
        {U'ร', U'\u0E49', false, "before a Thai tone mark"},
        {U'\u0E49', U'า', false, "before a Thai following vowel"},
        {U'เ', U'ก', false, "after a Thai leading vowel"},
        {U'e', U'\u0301', false, "before a combining accent"},
    };
    // EXPECT rather than ASSERT lets the remaining pairs run after a failure, and the reason tells
    // which one broke.
    for (const Case& c : cases) EXPECT_EQ(MayBreakBetween(c.before, c.after), c.allowed) << c.why;
}

TEST_F(TextFitTest, ALabelKeepsItsSizeWhenItFitsAndShrinksToTheLargestSizeThatDoes) {
    const Rect wide{0, 0, 400, 60}, narrow{0, 0, 90, 30};
    EXPECT_EQ(Fit("Shop", 28, 14, wide).pixelSize, 28);

    const TextBlock shrunk = Fit("Исследования", 28, 8, narrow);
    EXPECT_LT(shrunk.pixelSize, 28);
    EXPECT_TRUE(Fits(shrunk, narrow)) << Lines(shrunk);
    EXPECT_EQ(shrunk.lines.size(), 1u) << "one long word shrinks rather than being cut";
    // Proves the size is the largest, not just one that fits: the same word measured one pixel
    // larger must overflow. Plain() gives the same text as Fit() here because the word holds no
    // markup.
    const TextBlock oneLarger = MeasureText(fonts_, Plain("Исследования"), shrunk.pixelSize + 1, narrow,
                                            TextAlignment::MiddleCenter);
    EXPECT_FALSE(Fits(oneLarger, narrow)) << "a larger size would have fitted too";

    // Below the smallest size allowed it stays at that size, even overflowing.
    EXPECT_EQ(Fit("Lebensmittelladen", 28, 20, {0, 0, 40, 30}).pixelSize, 20);
}

TEST_F(TextFitTest, WrapsAtWordsAndKeepsAKatakanaWordWholeWhenItFitsALine) {
    struct Case {
        const char* text;
        Rect rect;
        size_t lines;
    };
    // The katakana word has six characters, so a 120 px line leaves about 20 px for each. The
    // second rect is tall enough to tempt a two-line layout at a larger size, yet one line is
    // still expected: keeping the word whole wins over size.
    const Case cases[] = {
        {"Bahasa Indonesia", {0, 0, 110, 60}, 2},
        {"プレステージ", {0, 0, 120, 36}, 1},
        {"プレステージ", {0, 0, 120, 80}, 1},
        {"ไม่มีโฆษณา 7 วัน", {0, 0, 110, 80}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TextBlock block = Fit(c.text, 30, 12, c.rect);
        EXPECT_TRUE(Fits(block, c.rect)) << Lines(block);
        EXPECT_EQ(block.lines.size(), c.lines) << Lines(block);
        EXPECT_EQ(BreakInsideAWord(block), "");
        // A line must hold the whole katakana word or none of its first character. Split as "プレス |
        // テージ", the first line has プ without the whole word and fails. Cases without that word
        // pass through the second condition.
        for (const auto& line : block.lines) {
            const std::string text = Utf8(line);
            EXPECT_TRUE(text.find("プレステージ") != std::string::npos || text.find("プ") == std::string::npos)
                << "the katakana word was split: " << Lines(block);
        }
    }
}

TEST_F(TextFitTest, MarksAboveAndBelowAThaiLineStayInsideTheRect) {
    // Tone marks over vowel marks rise above the Latin font's ascent.
    const std::string stacked = "ร้านค้า ปู่ ญี่ปุ่น";
    const TextBlock plain = MeasureText(fonts_, Plain("Shop"), 30, {0, 0, 400, 60}, TextAlignment::MiddleCenter);
    const TextBlock thai = MeasureText(fonts_, Plain(stacked), 30, {0, 0, 400, 60}, TextAlignment::MiddleCenter);
    EXPECT_GT(thai.bounds.height, plain.bounds.height) << "the block makes room for the marks";

    // Exactly as tall as the Latin block at 30 px, so the taller Thai block cannot keep that size
    // and has to shrink. The width stays at 400 to leave height as the limit.
    const Rect tight{0, 0, 400, plain.bounds.height};
    const TextBlock fitted = Fit(stacked, 30, 10, tight);
    EXPECT_LT(fitted.pixelSize, 30);
    EXPECT_TRUE(Fits(fitted, tight));
}

// Every window layout, every label that shows a language key, in every language, at the two
// screen sizes the game is tried at: the fitted text lies inside its rect and no line break
// falls inside a word.
class LayoutTextFitTest : public TextFitTest {
protected:
    void SetUp() override {
        TextFitTest::SetUp();
        // The skip in the base SetUp ended only that function, so without this check the setup
        // would carry on for a test that will not run.
        if (IsSkipped()) return;
        engine::RegisterBuiltInComponents();
        ReadLanguageTable();
    }

    // Fills columns_ from the second line and table_ from the rest, one tab-separated row per key;
    // a repeated key keeps its last row. ASSERT_TRUE leaves only this function, but the fatal
    // failure stops GoogleTest from running the test body.
    void ReadLanguageTable() {
        std::ifstream in(tornado::test::kGameAssets / "refdata" / "language.txt");
        ASSERT_TRUE(in) << "no language table";
        std::string line;
        std::getline(in, line);  // what the table is
        std::getline(in, line);  // the column names
        // The stream copies the line when built, so the same string can then receive the cells.
        // getline yields no cell after a trailing tab, so a row can be shorter than the header.
        for (std::stringstream header(line); std::getline(header, line, '\t');) columns_.push_back(line);
        while (std::getline(in, line)) {
            std::vector<std::string> cells;
            for (std::stringstream row(line); std::getline(row, line, '\t');) cells.push_back(line);
            if (!cells.empty()) table_[cells[0]] = cells;
        }
    }

    // The key's text in one column as the game shows it: the key when the cell is missing or
    // empty, line breaks written as \n turned into breaks, and a wide sample for every {N}.
    std::string TextOf(const std::string& key, size_t column) const {
        // The key is the fallback, and the size check covers rows shorter than the header. Column
        // 0 holds the key itself, so it gives the key either way.
        std::string text = key;
        if (auto row = table_.find(key); row != table_.end() && column < row->second.size() &&
                                         !row->second[column].empty()) {
            text = row->second[column];
        }
        for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at)) text.replace(at, 2, "\n");
        // In "Lv {0}/{1}" the first pass finds open 3 and close 5, replaces three characters, and
        // goes on to the next brace, giving "Lv 888.8M/888.8M". The sample has no brace, so the
        // search moves forward; an unclosed brace ends the loop, leaving the rest unchanged.
        for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open)) {
            const size_t close = text.find('}', open);
            if (close == std::string::npos) break;
            text.replace(open, close - open + 1, "888.8M");
        }
        return text;
    }

    // The layout with only what the engine draws kept: a language proxy becomes a best-fit mark
    // and its key the label's text, so the labels to check are the best-fit ones.
    static void KeepDrawnParts(nlohmann::json& node) {
        // Edits the node in place, then its children. Components must be registered beforehand,
        // since a class the registry cannot find is dropped.
        if (node.contains("components")) {
            nlohmann::json kept = nlohmann::json::array();
            std::string key;
            for (auto& component : node["components"]) {
                const std::string cls = component.value("class", "");
                if (cls == "LangProxy") key = component.value("key", "");
                if (cls == "LangProxy" || !engine::ComponentRegistry::Instance().Find(cls)) continue;
                kept.push_back(component);
            }
            // A second pass, because the proxy may come after the Text in the list and its key is
            // known only once all components have been seen. Without a key, a label already marked
            // best fit keeps its own text.
            for (auto& component : kept) {
                if (component.value("class", "") != "Text") continue;
                const bool translated = !key.empty() || component.value("bestFit", false);
                component["bestFit"] = translated;
                if (!key.empty()) component["text"] = key;
            }
            node["components"] = kept;
        }
        if (node.contains("children")) {
            for (auto& child : node["children"]) KeepDrawnParts(child);
        }
    }

    // Collects depth first, parent before children. The pointers belong to the nodes, so they are
    // good only while the scene lives.
    static void Texts(engine::Node& node, std::vector<engine::ui::Text*>& out) {
        if (auto* text = node.GetComponent<engine::ui::Text>(); text && text->bestFit) out.push_back(text);
        for (size_t i = 0; i < node.ChildCount(); ++i) Texts(*node.Child(i), out);
    }

    // Header names; an index here is also the index of a cell in a table_ row.
    std::vector<std::string> columns_;
    // From key to the full row, with the key itself at index 0.
    std::map<std::string, std::vector<std::string>> table_;
};

// Labels the game fills while it runs, with every text they can show.
struct RuntimeLabel {
    // Compared with the bare file name of a layout, without its folder.
    const char* layout;
    const char* path;  // below the window's root
    std::vector<std::string> keys;
    bool translated;  // the keys go through the language table
};

// The keys of one column of a data table (after its comment and column-name lines).
std::vector<std::string> TableColumn(const std::string& table, const std::string& column) {
    std::ifstream in(tornado::test::kGameAssets / "refdata" / table);
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    std::vector<std::string> names;
    for (std::stringstream header(line); std::getline(header, line, '\t');) names.push_back(line);
    // For an unknown column, find returns end and the index equals the header's length, so rows no
    // longer than the header add nothing. The test's minimum key count catches the empty result.
    const auto at = static_cast<size_t>(std::find(names.begin(), names.end(), column) - names.begin());
    std::vector<std::string> keys;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        for (std::stringstream row(line); std::getline(row, line, '\t');) cells.push_back(line);
        if (at < cells.size()) keys.push_back(cells[at]);
    }
    return keys;
}

// The language names come from the settings code and are shown as they are; the other keys are
// read from the data tables at each call.
std::vector<RuntimeLabel> RuntimeLabels() {
    std::vector<std::string> languageNames;
    for (const auto& [number, name] : framework::SettingsMgr::languageDic) languageNames.emplace_back(name);
    return {
        {"Win_MainWindow.json", "Root/UpgradePanel/BG/Scroll View/Content/Item/txtDesc",
         TableColumn("floor.txt", "Desc"), true},
        {"Win_NewSceneWindow.json", "Root/Bg/txtName", TableColumn("world.txt", "WorldName"), true},
        {"Win_SettingWindow.json", "Root/BG/Languages/LangItem/txtName", languageNames, false},
    };
}

TEST_F(LayoutTextFitTest, EveryTranslatedLabelOfEveryWindowFitsItsRectInEveryLanguage) {
    const std::filesystem::path folder = tornado::test::kGameAssets / "ui";
    std::vector<std::filesystem::path> layouts;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".json") layouts.push_back(entry.path());
    }
    std::sort(layouts.begin(), layouts.end());
    // These guards keep a missing folder's worth of layouts, a changed language table or an empty
    // key list from passing with little checked.
    ASSERT_GT(layouts.size(), 10u);
    ASSERT_EQ(columns_.size(), 15u);
    const std::vector<RuntimeLabel> runtime = RuntimeLabels();
    for (const RuntimeLabel& label : runtime) ASSERT_GE(label.keys.size(), 15u) << label.path;

    int checked = 0;
    for (const auto& [width, height] : {std::pair{450, 800}, std::pair{1080, 1920}}) {
        // The screen size is set before the canvas is created, and the scale is then read once for
        // this pass. The scene is local to the pass, so windows built for one size are gone before
        // the next.
        auto& system = engine::Services::Instance().QuietSystemService();
        system.screenWidth = width;
        system.screenHeight = height;
        engine::Scene scene;
        engine::Node* canvasNode = scene.CreateNode("Canvas");
        const float scale = canvasNode->AddComponent<engine::ui::Canvas>()->ScaleFactor();
        const std::string screen = " at " + std::to_string(width) + "x" + std::to_string(height);
        // One text in one column: fitted as the renderer fits it, then measured.
        auto check = [&](const engine::ui::Text& label, const std::string& text, const std::string& where) {
            // The label's rect is in canvas units while fonts are measured in pixels, so rect and
            // font sizes are multiplied by the same scale. At a scale of 1.5, a 200x40 rect
            // becomes 300x60 and font size 27 gives 40.5, rounded to 41.
            const Rect unit = engine::ui::RectFrame::Of(label.node()).CanvasRect();
            const Rect rect{unit.x * scale, unit.y * scale, unit.width * scale, unit.height * scale};
            const int maxPixel = static_cast<int>(std::lround(static_cast<float>(label.fontSize) * scale));
            const int minPixel = static_cast<int>(std::lround(static_cast<float>(label.MinFontSize()) * scale));
            const auto spans = label.richText ? engine::ui::ParseRichText(text) : Plain(text);
            const int size = FitPixelSize(fonts_, spans, maxPixel, minPixel, rect, label.alignment);
            const TextBlock block = MeasureText(fonts_, spans, size, rect, label.alignment);
            const std::string shown = where + screen + ": \"" + Lines(block) + "\"";
            // FitPixelSize returns the minimum even when the text overflows there, so a
            // translation that is too long is caught here.
            EXPECT_TRUE(Fits(block, rect)) << shown << " does not fit " << rect.width << "x" << rect.height
                                           << " even at " << size << " px";
            EXPECT_EQ(BreakInsideAWord(block), "") << shown;
            ++checked;
        };
        for (const auto& path : layouts) {
            std::ifstream in(path);
            // With exceptions turned off, bad JSON gives a discarded value, which the next line
            // reports with the file's path.
            nlohmann::json layout = nlohmann::json::parse(in, nullptr, false);
            ASSERT_FALSE(layout.is_discarded()) << path;
            // Must come before the template is built: it puts the language key in the label's text
            // and sets the best-fit mark that Texts() selects by.
            KeepDrawnParts(layout);
            const auto source = engine::Template::FromJson(layout.dump(), path.string());
            ASSERT_TRUE(source) << path;
            engine::Node* window = engine::Instantiate(*source, canvasNode);
            ASSERT_TRUE(window) << path;
            const std::string file = path.filename().string();
            std::vector<engine::ui::Text*> texts;
            Texts(*window, texts);
            for (const engine::ui::Text* label : texts) {
                for (size_t column = 0; column < columns_.size(); ++column) {
                    check(*label, TextOf(label->text, column),
                          file + " " + label->node().FullPath() + " [" + columns_[column] + "]");
                }
            }
            for (const RuntimeLabel& named : runtime) {
                if (file != named.layout) continue;
                // Looked up by path, so the label is checked whether or not the layout marks it
                // best fit. A missing node or Text ends the test instead of quietly dropping the
                // label.
                const engine::Node* node = window->Find(named.path);
                const auto* label = node ? node->GetComponent<engine::ui::Text>() : nullptr;
                ASSERT_NE(label, nullptr) << file << " has no label " << named.path;
                // Shown through the language table (or, for the language names, by the window),
                // which marks it best fit.
                for (const std::string& key : named.keys) {
                    // Untranslated names get a single pass, where the column serves only the
                    // message.
                    for (size_t column = 0; column < (named.translated ? columns_.size() : 1); ++column) {
                        check(*label, named.translated ? TextOf(key, column) : key,
                              file + " " + named.path + " \"" + key + "\" [" + columns_[column] + "]");
                    }
                }
            }
        }
    }
    // A layout label adds 15 columns times 2 screen sizes, or 30 checks, so a low total means
    // labels were not found.
    EXPECT_GT(checked, 1000) << "the layouts lost their translated labels";
}

}  // namespace
}  // namespace platform
