/*
 * Shows a long list with a small set of cells by moving the content node and rebinding cells to
 * rows. ShowList, SetScrollOffset and drags end in Layout, which sends cells that are out of view
 * to freeCells_ and takes cells for incoming rows from there, cloning the template only when the
 * pool has none. The clamped offset_ drives both the content's position and the choice of rows.
 * EnsureSetUp has to succeed before rows can be bound.
 */
#include "engine/ui/RecyclingScrollList.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/scene/Node.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/template/Instantiate.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void RecyclingScrollList::Register() {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    if (registry.Find("RecyclingScrollList")) return;
    registry.Register<RecyclingScrollList>("RecyclingScrollList")
        .Field("cellHeight", &RecyclingScrollList::cellHeight)
        .Field("spacing", &RecyclingScrollList::spacing)
        .Field("paddingTop", &RecyclingScrollList::paddingTop);
}

void RecyclingScrollList::Awake() { EnsureSetUp(); }

void RecyclingScrollList::OnDestroy() {
    // The listener captures this, so it must go before the component does. An id of 0 means none
    // was added.
    if (EventTrigger* trigger = node().GetComponent<EventTrigger>(); trigger && dragListener_ != 0)
        trigger->RemoveListener(PointerEventType::Drag, dragListener_);
    dragListener_ = 0;
}

bool RecyclingScrollList::EnsureSetUp() {
    // Set-up runs once, even when it fails, so the error is logged a single time. Later calls only
    // report whether both nodes are still alive.
    if (setUp_) return content_.Get() != nullptr && template_.Get() != nullptr;
    setUp_ = true;
    Node* content = node().Find(kContentName);
    Node* cellTemplate = content ? content->Child(0) : nullptr;
    if (!cellTemplate) {
        Log::Error("RecyclingScrollList " + node().FullPath() + ": needs a child \"Content\" whose first child is the cell");
        return false;
    }
    content_ = content->Weak();
    template_ = cellTemplate->Weak();
    cellTemplate->SetActive(false);
    EventTrigger* trigger = node().GetOrAddComponent<EventTrigger>();
    dragListener_ = trigger->AddListener(PointerEventType::Drag, [this](const PointerEventData& data) { OnDrag(data.canvasDelta); });
    return true;
}

float RecyclingScrollList::ViewportHeight() const {
    const RectTransform* rect = node().GetComponent<RectTransform>();
    return rect ? rect->Size().y : 0.0f;
}

float RecyclingScrollList::ContentHeight() const {
    if (itemCount_ <= 0) return 0;
    // Each row counts its spacing, the last one too: 3 rows with the default values give 10 + 3 *
    // 170 = 520.
    return paddingTop + static_cast<float>(itemCount_) * (cellHeight + spacing);
}

float RecyclingScrollList::MaxScrollOffset() const { return std::max(0.0f, ContentHeight() - ViewportHeight()); }

void RecyclingScrollList::ShowList(int itemCount) {
    if (!EnsureSetUp()) return;
    itemCount_ = std::max(0, itemCount);
    // A shorter list may end above the old scroll position, so the offset is clamped against the
    // new count before rows are chosen.
    offset_ = std::clamp(offset_, 0.0f, MaxScrollOffset());
    Layout(true);
}

void RecyclingScrollList::RefreshList() {
    if (!EnsureSetUp()) return;
    for (const BoundCell& bound : bound_) {
        if (cellCallback_) cellCallback_(*bound.cell, bound.index);
    }
}

void RecyclingScrollList::ClearList() {
    while (!bound_.empty()) ReturnCell(bound_.size() - 1);
    itemCount_ = 0;
    offset_ = 0;
    if (Node* content = content_.Get()) content->SetLocalPosition({content->LocalPosition().x, 0, content->LocalPosition().z});
}

void RecyclingScrollList::SetScrollOffset(float offset) {
    // std::clamp would let NaN through, so non-finite input becomes 0 first.
    offset_ = std::clamp(std::isfinite(offset) ? offset : 0.0f, 0.0f, MaxScrollOffset());
    if (!setUp_ || !content_.Get()) return;
    Layout(false);
}

Node* RecyclingScrollList::CellOf(int index) const {
    for (const BoundCell& bound : bound_) {
        if (bound.index == index) return bound.cell;
    }
    return nullptr;
}

void RecyclingScrollList::Layout(bool rebindAll) {
    Node* content = content_.Get();
    if (!content) return;
    content->SetLocalPosition({content->LocalPosition().x, offset_, content->LocalPosition().z});

    // At least 1, so the division below never meets a zero or negative pitch.
    const float pitch = std::max(1.0f, cellHeight + spacing);
    const float viewTop = offset_;
    const float viewBottom = offset_ + ViewportHeight();
    auto visible = [&](int index) {
        const float top = paddingTop + static_cast<float>(index - 1) * pitch;
        // Strict comparisons leave out rows that only touch an edge: at offset 170 the default row
        // 1 spans 10 to 170 and counts as hidden.
        return index >= 1 && index <= itemCount_ && top < viewBottom && top + cellHeight > viewTop;
    };

    // Cells whose rows left the view (or all of them, for a new list) go back first, so the
    // rows coming in can reuse them.
    for (size_t slot = bound_.size(); slot-- > 0;) {
        // ReturnCell erases from bound_, so walking from the back keeps the remaining slots valid.
        if (rebindAll || !visible(bound_[slot].index)) ReturnCell(slot);
    }
    const int first = std::max(1, static_cast<int>(std::floor((viewTop - paddingTop) / pitch)) + 1);
    for (int index = first; index <= itemCount_ && visible(index); ++index) {
        if (CellOf(index)) continue;
        Node* cell = TakeCell();
        if (!cell) return;
        bound_.push_back({cell, index});
        PlaceCell(*cell, index);
        if (cellCallback_) cellCallback_(*cell, index);
    }
}

void RecyclingScrollList::PlaceCell(Node& cell, int index) const {
    const Node* cellTemplate = template_.Get();
    cell.SetName((cellTemplate ? cellTemplate->Name() : std::string("Cell")) + "_" + std::to_string(index));
    RectTransform* rect = cell.GetOrAddComponent<RectTransform>();
    // Rows hang from the top of the content, whatever vertical anchors the template had.
    rect->anchorMin.y = 1;
    rect->anchorMax.y = 1;
    // With the pivot on the top edge, the anchored y is where the row's top lies; equal anchors
    // make sizeDelta.y the plain height.
    rect->pivot.y = 1;
    rect->sizeDelta.y = cellHeight;
    const float top = paddingTop + static_cast<float>(index - 1) * (cellHeight + spacing);
    // Negative because y points up: default row 2 starts 10 + 170 = 180 below the top, so y is
    // -180.
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, -top});
}

Node* RecyclingScrollList::TakeCell() {
    while (!freeCells_.empty()) {
        Node* cell = freeCells_.back().Get();
        freeCells_.pop_back();
        // The pool holds weak references, so a pooled cell may have been destroyed meanwhile; such
        // entries are dropped and the next is tried.
        if (cell && !cell->IsDestroying()) {
            cell->SetActive(true);
            return cell;
        }
    }
    Node* cellTemplate = template_.Get();
    Node* content = content_.Get();
    if (!cellTemplate || !content) return nullptr;
    Node* cell = Instantiate(*cellTemplate, content);
    if (cell) cell->SetActive(true);
    return cell;
}

void RecyclingScrollList::ReturnCell(size_t boundSlot) {
    const BoundCell bound = bound_[boundSlot];
    bound_.erase(bound_.begin() + static_cast<std::ptrdiff_t>(boundSlot));
    if (!bound.cell) return;
    // The callback sees the cell before it is deactivated here but already unbound, so CellOf no
    // longer finds it for this row.
    if (returnCallback_) returnCallback_(*bound.cell, bound.index);
    bound.cell->SetActive(false);
    freeCells_.push_back(bound.cell->Weak());
}

void RecyclingScrollList::OnDrag(Vec2 delta) {
    // Content follows the finger: dragging up (positive y) shows the rows further down.
    SetScrollOffset(offset_ + delta.y);
}

}  // namespace engine::ui
