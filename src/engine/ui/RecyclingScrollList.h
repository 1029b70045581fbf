#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Lifetime.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"

namespace engine {
class Node;
}

namespace engine::ui {

class EventTrigger;
class RectTransform;

// A vertical list of `ItemCount()` rows of equal height that builds only the cells it needs to
// cover its viewport (plus one), and binds them to rows as the list scrolls. The node it sits on
// is the viewport; its child "Content" holds the cells, and the first child of "Content" is the
// cell template (kept inactive; clones of it are the cells).
//
//   SetCellCallback   asked for a cell's content: (cell, index counted from 1)
//   SetReturnCallback told when a cell leaves the screen and goes back to the pool
//   ShowList(count)   binds rows 1..count anew, from the current scroll position
//   RefreshList()     asks the callback again for every cell on screen
//   ClearList()       returns every cell and forgets the row count
//
// Indexes above the row count are never requested. Scrolling is by drag (an EventTrigger on the
// viewport is added when missing) or by SetScrollOffset; the offset is clamped to the content.
class RecyclingScrollList : public Component {
public:
    using CellCallback = std::function<void(Node& cell, int index)>;

    static constexpr std::string_view kContentName = "Content";

    // Serialised: the row pitch and the space above the first row, in the viewport's units.
    float cellHeight = 160;
    float spacing = 10;
    float paddingTop = 10;

    static void Register();

    void SetCellCallback(CellCallback callback) { cellCallback_ = std::move(callback); }
    void SetReturnCallback(CellCallback callback) { returnCallback_ = std::move(callback); }

    void ShowList(int itemCount);
    void RefreshList();
    void ClearList();

    int ItemCount() const { return itemCount_; }
    // 0 at the top; grows as the content moves up.
    float ScrollOffset() const { return offset_; }
    void SetScrollOffset(float offset);
    void ScrollToTop() { SetScrollOffset(0); }
    float MaxScrollOffset() const;
    float ContentHeight() const;

    // The cells bound to rows right now, with their 1-based row index.
    struct BoundCell {
        Node* cell = nullptr;
        int index = 0;
    };
    const std::vector<BoundCell>& BoundCells() const { return bound_; }
    // The cell showing the row, nullptr when that row is off screen.
    Node* CellOf(int index) const;

    void Awake() override;
    void OnDestroy() override;

private:
    bool EnsureSetUp();
    float ViewportHeight() const;
    // Binds exactly the rows the viewport shows: returns the cells that went out of view and
    // asks for the rows that came into view.
    void Layout(bool rebindAll);
    void PlaceCell(Node& cell, int index) const;
    Node* TakeCell();
    void ReturnCell(size_t boundSlot);
    void OnDrag(Vec2 delta);

    CellCallback cellCallback_;
    CellCallback returnCallback_;
    WeakRef<Node> content_;
    WeakRef<Node> template_;
    std::vector<BoundCell> bound_;
    std::vector<WeakRef<Node>> freeCells_;
    int itemCount_ = 0;
    float offset_ = 0;
    int dragListener_ = 0;
    bool setUp_ = false;
};

}  // namespace engine::ui
