/*
 * Drives a scrolling list that shows many rows with a few reused cells, and checks which rows hold
 * a cell after it is shown, scrolled, dragged, refreshed or cleared. The fixture builds a canvas,
 * a viewport and a content node with one template row, then records the list's two callbacks: one
 * when a row is given a cell, one when a cell is handed back. Tests compare these records with the
 * rows that the scroll offset should bring into view. Row n spans (n - 1) * 110 to (n - 1) * 110 +
 * 100.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingScrollList.h"
#include "support/FreshEngineTest.h"
#include "support/UiRect.h"

namespace {

using engine::Node;
using engine::ui::RecyclingScrollList;

// A 300-unit viewport with rows of 100 and 10 between them (pitch 110): rows 1-3 are in view at
// the top, and a fourth cell is needed only while a row straddles an edge.
class RecyclingScrollListTest : public engine::test::FreshEngineTest {
protected:
    void SetUp() override {
        FreshEngineTest::SetUp();
        engine::QuietSystemInfo& system = engine::Services::Instance().QuietSystemService();
        system.screenWidth = 750;
        system.screenHeight = 1334;
        Node* canvas = scene.CreateNode("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        viewport = engine::test::MakeRect(canvas, "Scroll View", {0, 0, 400, 300});
        // The list is never handed its template: it works from the row under the viewport's
        // Content node, so these names and this nesting matter.
        Node* content = viewport->CreateChild("Content");
        content->AddComponent<engine::ui::RectTransform>();
        engine::test::MakeRect(content, "Row", {0, 0, 400, 100});
        list = viewport->AddComponent<RecyclingScrollList>();
        list->cellHeight = 100;
        list->spacing = 10;
        list->paddingTop = 0;
        list->SetCellCallback([this](Node& cell, int index) { asked.push_back({&cell, index}); });
        list->SetReturnCallback([this](Node& cell, int index) { returned.push_back({&cell, index}); });
    }

    // Sorted because reused cells need not be bound in row order.
    std::vector<int> BoundIndexes() const {
        std::vector<int> indexes;
        for (const auto& bound : list->BoundCells()) indexes.push_back(bound.index);
        std::sort(indexes.begin(), indexes.end());
        return indexes;
    }
    // A reused cell has the same address, so the set counts cells rather than callback calls.
    std::set<Node*> DistinctCellsEverAsked() const {
        std::set<Node*> cells;
        for (const auto& entry : asked) cells.insert(entry.cell);
        return cells;
    }

    struct Call {
        Node* cell;
        int index;
    };

    // Owns the nodes, so the raw pointers here are valid only as long as the scene keeps them.
    engine::Scene scene;
    Node* viewport = nullptr;
    RecyclingScrollList* list = nullptr;
    std::vector<Call> asked;
    std::vector<Call> returned;
};

TEST_F(RecyclingScrollListTest, OnlyTheRowsInViewGetCellsAndTheTemplateStaysHidden) {
    list->ShowList(10);
    // Row 3 spans 220 to 320 and is cut by the edge at 300, yet needs a cell; row 4 starts at 330.
    EXPECT_EQ(BoundIndexes(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_FALSE(viewport->Find("Content/Row")->ActiveSelf()) << "the template is no row";
    // Cells are named after their row, so scripts and tests can find a row by its number.
    ASSERT_NE(list->CellOf(2), nullptr);
    EXPECT_EQ(list->CellOf(2)->Name(), "Row_2");
    EXPECT_TRUE(list->CellOf(2)->ActiveSelf());
    EXPECT_EQ(list->CellOf(4), nullptr);
    // The gap after the last row counts too: the end is at 800, although row 10 itself stops at
    // 1090.
    EXPECT_FLOAT_EQ(list->MaxScrollOffset(), 10 * 110 - 300);
}

TEST_F(RecyclingScrollListTest, ScrollingReturnsCellsThatLeaveAndReusesThemForRowsThatArrive) {
    list->ShowList(10);
    list->SetScrollOffset(250);  // rows 3 (220-320), 4, 5 (440-540) are in view
    // The window is 250 to 550. Row 6 starts exactly at 550, so it is not yet in view. Row 3 stays
    // bound and must not be returned.
    EXPECT_EQ(BoundIndexes(), (std::vector<int>{3, 4, 5}));
    ASSERT_EQ(returned.size(), 2u);
    // Compares the sum, so the two cells may come back in either order.
    EXPECT_EQ(returned[0].index + returned[1].index, 1 + 2);
    // To the end and back: the list never holds more than four cells, never asks beyond row 10.
    for (float offset = 0; offset <= list->MaxScrollOffset(); offset += 37) list->SetScrollOffset(offset);
    // The loop stops at 777, so this is the step that reaches the end, by clamping to 800.
    list->SetScrollOffset(1e6f);
    EXPECT_FLOAT_EQ(list->ScrollOffset(), list->MaxScrollOffset());
    EXPECT_EQ(BoundIndexes().back(), 10);
    list->ScrollToTop();
    EXPECT_EQ(BoundIndexes(), (std::vector<int>{1, 2, 3}));
    EXPECT_LE(DistinctCellsEverAsked().size(), 4u);
    for (const Call& call : asked) {
        EXPECT_GE(call.index, 1);
        EXPECT_LE(call.index, 10);
    }
}

TEST_F(RecyclingScrollListTest, AShortListAsksOnlyForItsRowsAndCannotScroll) {
    list->ShowList(2);
    EXPECT_EQ(BoundIndexes(), (std::vector<int>{1, 2}));
    list->SetScrollOffset(500);
    // Two rows take 220 of the 300 units, so the limit is 0 and not -80.
    EXPECT_FLOAT_EQ(list->ScrollOffset(), 0);
    list->ShowList(0);
    EXPECT_TRUE(list->BoundCells().empty());
    // Both returns come from ShowList(0): the scroll that was clamped away returned nothing.
    EXPECT_EQ(returned.size(), 2u);
}

TEST_F(RecyclingScrollListTest, RefreshAsksAgainAndClearReturnsEveryCell) {
    list->ShowList(10);
    asked.clear();
    list->RefreshList();
    ASSERT_EQ(asked.size(), 3u);
    list->ClearList();
    EXPECT_TRUE(list->BoundCells().empty());
    // The records of returns were not emptied after the refresh, so exactly three also means that
    // RefreshList returned no cell.
    EXPECT_EQ(returned.size(), 3u);
    EXPECT_EQ(list->ItemCount(), 0);
    // Returned cells are still nodes, hidden until they are needed again.
    for (const Call& call : returned) EXPECT_FALSE(call.cell->ActiveSelf());
}

TEST_F(RecyclingScrollListTest, DraggingUpShowsTheRowsFurtherDown) {
    list->ShowList(10);
    auto* trigger = viewport->GetComponent<engine::ui::EventTrigger>();
    ASSERT_NE(trigger, nullptr);
    engine::ui::PointerEventData drag;
    // An upward drag has a positive y and adds to the offset. At 120 the window is 120 to 420: row
    // 1 has left and row 4 (330 to 430) has come in.
    drag.canvasDelta = {0, 120};
    trigger->Send(engine::ui::PointerEventType::Drag, drag);
    EXPECT_FLOAT_EQ(list->ScrollOffset(), 120);
    EXPECT_EQ(BoundIndexes(), (std::vector<int>{2, 3, 4}));
    drag.canvasDelta = {0, -1000};
    trigger->Send(engine::ui::PointerEventType::Drag, drag);
    EXPECT_FLOAT_EQ(list->ScrollOffset(), 0);
}

TEST_F(RecyclingScrollListTest, AViewportWithoutContentIsReportedAndShowsNothing) {
    Node* bare = engine::test::MakeRect(scene.CreateNode("Canvas2"), "Bare", {0, 0, 100, 100});
    auto* empty = bare->AddComponent<RecyclingScrollList>();
    int calls = 0;
    empty->SetCellCallback([&](Node&, int) { ++calls; });
    // There is no Content child and so no row to copy; the call must still return without asking
    // for a cell.
    empty->ShowList(5);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(empty->BoundCells().empty());
}

}  // namespace
