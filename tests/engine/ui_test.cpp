/*
 * Tests the UI layer: rect layout, canvas scaling, hit testing, taps and drags, listeners that
 * change the tree, rich text, grids and templates. The fixture tests build nodes under a canvas in
 * a scene, then either read a rect or hit result directly, or feed pointer input and let the event
 * system process a frame. Input, the event system, the screen size and the log are reached through
 * singletons, so input must be queued before the frame that is meant to see it. Rects are x, y,
 * width and height measured from the lower-left corner with y pointing up. Tests that loop over
 * destructive cases build a new scene for each case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "support/FreshEngineTest.h"
#include "support/UiRect.h"

#include "engine/FrameLoop.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "engine/template/Instantiate.h"
#include "engine/template/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiEventSystem.h"

namespace engine {
namespace {

using namespace engine::ui;

// Each side is checked on its own, so a failure names the side that is off and the others are
// still compared. The tolerance absorbs rounding from factors such as 1.44, which have no exact
// float form.
void ExpectRectNear(const Rect& actual, const Rect& expected) {
    constexpr float kTolerance = 1e-3f;
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.width, expected.width, kTolerance);
    EXPECT_NEAR(actual.height, expected.height, kTolerance);
}

// A reference-sized screen by default, so canvas units are screen pixels.
class UiTest : public engine::test::FreshEngineTest {
protected:
    void SetUp() override {
        FreshEngineTest::SetUp();
        SetScreen(750, 1334);
    }

    // Takes effect on the next query: the scale tests change the screen and read the new factor at
    // once, with no frame or rebuild in between.
    static void SetScreen(int width, int height) {
        QuietSystemInfo& system = Services::Instance().QuietSystemService();
        system.screenWidth = width;
        system.screenHeight = height;
    }

    // The canvas belongs to the fixture's scene, the one Hit() and Frame() work on. Tests that
    // make their own scene must create the canvas themselves and raycast that scene.
    Node* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        Node* node = scene.CreateNode(name);
        node->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        return node;
    }

    static Node* MakeRect(Node* parent, const std::string& name, Rect r) {
        return engine::test::MakeRect(parent, name, r);
    }

    // The Image is what makes the node a raycast target; a node from MakeRect alone only takes
    // part in layout.
    static Node* MakeImage(Node* parent, const std::string& name, Rect r) {
        Node* node = MakeRect(parent, name, r);
        node->AddComponent<Image>();
        return node;
    }

    // The listener keeps the raw pointer, so the counter must outlive every click on this button.
    // The Image added first gives the button an area that can be hit.
    static Button* MakeButton(Node* parent, const std::string& name, Rect r, int* clicks) {
        auto* button = MakeImage(parent, name, r)->AddComponent<Button>();
        button->AddListener([clicks] { ++*clicks; });
        return button;
    }

    // Returns the topmost node that catches the screen point, or null when nothing does. The
    // result is the node with the graphic, not the button above it that would take the click.
    Node* Hit(Vec2 screen) { return UiEventSystem::Instance().Raycast(scene, screen); }

    // One UI frame without a FrameLoop. Process comes first because it has to see this frame's
    // input before EndFrame closes the frame.
    void Frame() {
        UiEventSystem::Instance().Process(scene);
        Input::Instance().EndFrame();
    }
    void Press(Vec2 p) {
        Input::Instance().PointerDown(p);
        Frame();
    }
    void Move(Vec2 p) {
        Input::Instance().PointerMove(p);
        Frame();
    }
    void Release(Vec2 p) {
        Input::Instance().PointerUp(p);
        Frame();
    }
    // Press and release fall in two separate frames. A tap squeezed into one frame is fed to Input
    // by hand where a test needs it.
    void Tap(Vec2 p) {
        Press(p);
        Release(p);
    }

    // gtest builds a new fixture object for each test, so nodes never carry over from one test to
    // the next.
    Scene scene;
};

// --- Rect layout -------------------------------------------------------------------------------

TEST_F(UiTest, RectInParentFollowsAnchorsPivotSizeAndScale) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        float scale;
        Rect expected;  // in a 400 x 200 parent
    };
    // The size is the anchor span plus sizeDelta, and the pivot lands on the anchor point plus the
    // anchored position. For "horizontal band" the height is 0 + 40, the pivot sits at y = 100 +
    // 30 = 130, and half the height below that gives 110. Scale grows the rect about the pivot:
    // the last case keeps its top-left at (200, 100) while the size doubles to 200 x 100, so y
    // becomes 0.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, 1, {150, 75, 100, 50}},
        {"bottom-left", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, 1, {10, 20, 100, 50}},
        {"top-right inset", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -10}, 1, {290, 140, 100, 50}},
        {"centre pivot at a corner anchor", {1, 0}, {1, 0}, {0.5f, 0.5f}, {100, 50}, {0, 0}, 1, {350, -25, 100, 50}},
        {"full stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}, 1, {10, 10, 380, 180}},
        {"stretched pivot off centre", {0, 0}, {1, 1}, {0, 0}, {-20, -20}, {0, 0}, 1, {0, 0, 380, 180}},
        {"horizontal band", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 40}, {0, 30}, 1, {0, 110, 400, 40}},
        {"scaled about a top-left pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {100, 50}, {0, 0}, 2, {200, 0, 200, 100}},
    };
    Node* canvas = MakeCanvas();
    // The offset of (100, 50) makes parent space and canvas space differ, so mixing up
    // RectInParent and CanvasRect would show.
    Node* parent = MakeRect(canvas, "Parent", {100, 50, 400, 200});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = parent->CreateChild(c.name);
        auto* rect = node->AddComponent<RectTransform>();
        rect->SetAnchors(c.anchorMin, c.anchorMax);
        rect->pivot = c.pivot;
        rect->sizeDelta = c.sizeDelta;
        rect->SetAnchoredPosition(c.anchored);
        node->SetLocalScale(c.scale);
        ExpectRectNear(rect->RectInParent(), c.expected);
        const Rect& e = c.expected;
        ExpectRectNear(rect->CanvasRect(), {e.x + 100, e.y + 50, e.width, e.height});
        // The node's local position holds the anchored position itself, not the rect's corner;
        // anchors, pivot and scale leave it alone.
        EXPECT_EQ(node->LocalPosition(), Vec3(c.anchored.x, c.anchored.y, 0));
    }
}

TEST_F(UiTest, ScalesMultiplyDownTheChainAndPlainNodesStretch) {
    Node* canvas = MakeCanvas();
    Node* panel = MakeRect(canvas, "Panel", {100, 100, 200, 100});
    panel->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    // With the pivot at the centre, the anchored position must move to (200, 150) to keep the
    // panel's unscaled rect at {100, 100, 200, 100}.
    panel->GetComponent<RectTransform>()->SetAnchoredPosition({200, 150});  // the pivot's place
    panel->SetLocalScale(2);
    // No RectTransform: it covers its parent's rect.
    Node* plain = panel->CreateChild("Plain");
    Node* leaf = MakeRect(plain, "Leaf", {0, 0, 50, 50});
    leaf->SetLocalScale(0.5f);

    // Doubling 200 x 100 about (200, 150) spans x 0 to 400 and y 50 to 250. The leaf starts at
    // that lower-left corner, and its net scale is 2 * 0.5 = 1, so it covers 50 x 50 canvas units.
    ExpectRectNear(panel->GetComponent<RectTransform>()->CanvasRect(), {0, 50, 400, 200});
    ExpectRectNear(leaf->GetComponent<RectTransform>()->CanvasRect(), {0, 50, 50, 50});
    // Size() is in the rect's own units and ignores its scale as well as its ancestors'.
    EXPECT_EQ(leaf->GetComponent<RectTransform>()->Size(), Vec2(50, 50));
}

TEST_F(UiTest, SetSizeAccountsForStretchedAnchors) {
    Node* canvas = MakeCanvas();
    Node* parent = MakeRect(canvas, "Parent", {0, 0, 400, 200});
    Node* child = MakeRect(parent, "Child", {0, 0, 10, 10});
    auto* rect = child->GetComponent<RectTransform>();
    // The anchors now span the full width and half the height, 400 x 100, so sizeDelta becomes a
    // difference from that span: 300 - 400 = -100 and 60 - 100 = -40.
    rect->SetAnchors({0, 0}, {1, 0.5f});
    rect->SetSize({300, 60});
    EXPECT_EQ(rect->Size(), Vec2(300, 60));
    EXPECT_EQ(rect->sizeDelta, Vec2(-100, -40));
}

// --- Canvas scale --------------------------------------------------------------------------------

TEST_F(UiTest, CanvasScalesToFitTheScreen) {
    struct Case {
        int width, height;
        float match;
        float scale;
        Vec2 size;
    };
    // Match 0 takes the width ratio, 1080 / 750 = 1.44, and match 1 the height ratio. Values
    // between blend them geometrically: ratios 2 and 1 at 0.5 give the square root of 2, not 1.5.
    // The canvas size is the screen divided by the factor, as in 1920 / 1.44 = 1333.333.
    const Case cases[] = {
        {1080, 1920, 0, 1.44f, {750, 1333.333f}},
        {1080, 1920, 1, 1920.0f / 1334, {750.375f, 1334}},
        {1500, 2668, 0.5f, 2, {750, 1334}},
        {1500, 1334, 0.5f, std::sqrt(2.0f), {1060.660f, 943.280f}},
    };
    Node* node = MakeCanvas();
    auto* canvas = node->GetComponent<Canvas>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match));
        SetScreen(c.width, c.height);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f);
        EXPECT_NEAR(canvas->Size().x, c.size.x, 1e-2f);
        EXPECT_NEAR(canvas->Size().y, c.size.y, 1e-2f);
    }
}

TEST_F(UiTest, WidgetsFollowTheScreenThroughTheCanvasScale) {
    Node* canvas = MakeCanvas();
    Node* corner = MakeImage(canvas, "Corner", {0, 0, 100, 100});
    auto* rect = corner->GetComponent<RectTransform>();
    // Anchors and pivot all at the top right pin the widget to that corner, whatever size the
    // canvas takes.
    rect->SetAnchors({1, 1}, {1, 1});
    rect->pivot = {1, 1};
    rect->SetAnchoredPosition({0, 0});

    SetScreen(1080, 1920);  // 1.44 pixels per unit
    ExpectRectNear(rect->ScreenRect(), {1080 - 144, 1920 - 144, 144, 144});
    // The widget covers x from 936 to 1080 in pixels, so 1075 hits it and 930 misses. Both points
    // would miss if the 100 units were taken as pixels placed on a 750-wide screen.
    EXPECT_EQ(Hit({1075, 1915}), corner);
    EXPECT_EQ(Hit({1080 - 150, 1915}), nullptr);
    // Screen to canvas divides by the scale: 540 / 1.44 = 375 and 960 / 1.44 = 666.667.
    const Vec2 centre = UiEventSystem::ScreenToCanvas(*canvas->GetComponent<Canvas>(), {540, 960});
    EXPECT_NEAR(centre.x, 375, 1e-3f);
    EXPECT_NEAR(centre.y, 666.667f, 1e-3f);

    SetScreen(750, 1334);
    ExpectRectNear(rect->ScreenRect(), {650, 1234, 100, 100});
    EXPECT_EQ(Hit({745, 1330}), corner);
}

TEST_F(UiTest, UnusableReferenceResolutionIsReportedOnceAndScalesByOne) {
    auto sink = Log::Instance().Capture();
    auto* canvas = MakeCanvas()->GetComponent<Canvas>();
    // One zero side is enough to make the resolution unusable, even though the height is valid.
    // The second ScaleFactor() call shows that the fallback stays at 1 while the message is not
    // repeated.
    canvas->referenceResolution = {0, 1334};
    EXPECT_EQ(canvas->ScaleFactor(), 1);
    EXPECT_EQ(canvas->ScaleFactor(), 1);
    EXPECT_EQ(sink->Count("reference resolution must be positive"), 1u);
}

// --- Raycast order -------------------------------------------------------------------------------

TEST_F(UiTest, LaterSiblingsAndChildrenAreHitFirst) {
    Node* canvas = MakeCanvas();
    Node* back = MakeImage(canvas, "Back", {0, 0, 200, 200});
    Node* front = MakeImage(canvas, "Front", {100, 100, 200, 200});
    // Child is created after Front but belongs to Back, so it beats Back at (15, 15) through its
    // depth in the tree, not its creation time.
    Node* child = MakeImage(back, "Child", {10, 10, 20, 20});

    EXPECT_EQ(Hit({150, 150}), front);
    EXPECT_EQ(Hit({50, 50}), back);
    EXPECT_EQ(Hit({15, 15}), child);
    EXPECT_EQ(Hit({400, 400}), nullptr);

    // Sibling order is the draw order, so moving Front to first place puts it underneath: Back
    // wins where they overlap, and (250, 250) is covered by Front alone.
    front->SetAsFirstSibling();
    EXPECT_EQ(Hit({150, 150}), back);
    EXPECT_EQ(Hit({250, 250}), front);
}

TEST_F(UiTest, HigherCanvasIsHitFirstThenTheLaterOfEqualOnes) {
    // Top is created first on purpose. Once the sorting orders are equal, the later Bottom wins,
    // which shows that creation order only breaks ties.
    Node* top = MakeCanvas("Top", 5);
    Node* bottom = MakeCanvas("Bottom", 0);
    Node* popup = MakeImage(top, "Popup", {100, 100, 100, 100});
    Node* screen = MakeImage(bottom, "Screen", {0, 0, 750, 1334});

    EXPECT_EQ(Hit({150, 150}), popup);
    EXPECT_EQ(Hit({50, 50}), screen);

    top->GetComponent<Canvas>()->sortingOrder = 0;  // equal: the later canvas is drawn over
    EXPECT_EQ(Hit({150, 150}), screen);
    bottom->GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(Hit({150, 150}), popup);
    top->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(Hit({150, 150}), screen);
}

TEST_F(UiTest, ThePointerPassesThroughWhatCannotBeHit) {
    struct Case {
        const char* name;
        void (*hide)(Node& front);
    };
    // Each entry takes Front out of hit testing in a different way, through its own node, its
    // image or its parent. The lambdas capture nothing, so they convert to plain function
    // pointers.
    const Case cases[] = {
        {"inactive", [](Node& n) { n.SetActive(false); }},
        {"parent inactive", [](Node& n) { n.Parent()->SetActive(false); }},
        {"image disabled", [](Node& n) { n.GetComponent<Image>()->SetEnabled(false); }},
        {"not a raycast target", [](Node& n) { n.GetComponent<Image>()->raycastTarget = false; }},
        {"group does not block", [](Node& n) { n.Parent()->AddComponent<CanvasGroup>()->blocksRaycasts = false; }},
        {"outside its mask",
         [](Node& n) {
             n.Parent()->AddComponent<RectMask>();
             // Leaves the mask 100 units wide, which puts the probe at x = 150 outside it.
             n.Parent()->GetComponent<RectTransform>()->SetSize({100, 100});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The hide steps change nodes for good, so each case needs a scene of its own.
        Scene fresh;
        Node* canvas = fresh.CreateNode("Canvas");
        canvas->AddComponent<Canvas>();
        Node* back = MakeImage(canvas, "Back", {0, 0, 300, 300});
        Node* holder = MakeRect(canvas, "Holder", {0, 0, 200, 100});
        Node* front = MakeImage(holder, "Front", {0, 0, 200, 100});
        // Front has to be hit before the change; otherwise finding Back afterwards would prove
        // nothing.
        ASSERT_EQ(UiEventSystem::Instance().Raycast(fresh, {150, 50}), front);

        c.hide(*front);
        EXPECT_EQ(UiEventSystem::Instance().Raycast(fresh, {150, 50}), back);
        // Hiding Front lets the pointer through to Back, which is still UI, so the pointer counts
        // as over the UI.
        EXPECT_TRUE(UiEventSystem::Instance().IsPointerOverUI(fresh, {150, 50}));
    }
}

TEST_F(UiTest, MasksClipDescendantsAndNest) {
    Node* canvas = MakeCanvas();
    Node* outer = MakeRect(canvas, "Outer", {0, 0, 200, 200});
    outer->AddComponent<RectMask>();
    Node* inner = MakeRect(outer, "Inner", {100, 0, 200, 200});
    inner->AddComponent<RectMask>();
    // Inner starts at canvas x = 100, so the content at -100 covers x 0 to 400 and reaches past
    // both masks. Only the overlap of the masks, x 100 to 200, can be hit.
    Node* content = MakeImage(inner, "Content", {-100, 0, 400, 200});

    EXPECT_EQ(Hit({150, 50}), content);  // inside both masks
    EXPECT_EQ(Hit({50, 50}), nullptr);   // inside the outer mask only
    EXPECT_EQ(Hit({250, 50}), nullptr);  // inside the inner mask only
    EXPECT_FALSE(UiEventSystem::Instance().IsPointerOverUI(scene, {250, 50}));
}

TEST_F(UiTest, TextIsHitOnlyWhenItAsksToBe) {
    Node* canvas = MakeCanvas();
    Node* label = MakeRect(canvas, "Label", {0, 0, 100, 100});
    auto* text = label->AddComponent<Text>();
    // A Text is not a raycast target until told so, unlike an Image. A label on a button therefore
    // leaves hits to the image below it.
    EXPECT_EQ(Hit({50, 50}), nullptr);
    text->raycastTarget = true;
    EXPECT_EQ(Hit({50, 50}), label);
}

TEST_F(UiTest, ImagesOutsideAnyCanvasAreNotUserInterface) {
    // Loose has no Canvas and neither does any node above it, so the image has no place in hit
    // testing, though it would cover the whole screen.
    Node* loose = scene.CreateNode("Loose");
    MakeImage(loose, "Image", {0, 0, 750, 1334});
    EXPECT_FALSE(UiEventSystem::Instance().IsPointerOverUI(scene, {10, 10}));
}

// --- Taps, clicks and drags ----------------------------------------------------------------------

TEST_F(UiTest, ATapClicksTheButtonOnce) {
    int clicks = 0;
    MakeButton(MakeCanvas(), "Ok", {100, 100, 200, 80}, &clicks);
    Tap({150, 120});
    EXPECT_EQ(clicks, 1);
    // The idle frames check that a finished tap is not delivered again.
    Frame();
    Frame();
    EXPECT_EQ(clicks, 1);

    // Down and up inside one frame are still a tap.
    Input::Instance().PointerDown({150, 120});
    Input::Instance().PointerUp({150, 120});
    Frame();
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(UiEventSystem::Instance().IsPressing());
}

TEST_F(UiTest, TheFrameLoopDeliversTaps) {
    int clicks = 0;
    MakeButton(MakeCanvas(), "Ok", {0, 0, 100, 100}, &clicks);
    // No call to Frame() here: the loop's own Step has to run the event system for the click to
    // arrive.
    FrameLoop loop(scene);
    Input::Instance().PointerDown({50, 50});
    loop.Step(0.02f);
    Input::Instance().PointerUp({50, 50});
    loop.Step(0.02f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, PressAndReleaseMustMeetOnOneButton) {
    Node* canvas = MakeCanvas();
    int a = 0;
    int b = 0;
    Button* big = MakeButton(canvas, "A", {0, 0, 100, 100}, &a);
    MakeButton(canvas, "B", {200, 0, 100, 100}, &b);
    // Icon has an image but no button. A press on it has to go up the tree to A, and the release
    // on A's own image still counts as the same button.
    MakeImage(&big->node(), "Icon", {10, 10, 20, 20});

    Press({50, 50});
    // The counters only go up, so a sum of zero means neither the pressed button nor the one under
    // the release was clicked.
    Release({250, 50});
    EXPECT_EQ(a + b, 0);

    Press({15, 15});  // on the icon, a part of A
    Release({80, 80});
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
}

TEST_F(UiTest, NonInteractableButtonsAndGroupsCatchTheTapWithoutClicking) {
    Node* canvas = MakeCanvas();
    int behind = 0;
    int front = 0;
    MakeButton(canvas, "Behind", {0, 0, 300, 300}, &behind);
    Node* window = MakeRect(canvas, "Window", {0, 0, 100, 100});
    Button* button = MakeButton(window, "Ok", {0, 0, 100, 100}, &front);
    // The group sits on the window above the button, so its interactable flag has to reach the
    // button through the tree.
    auto* group = window->AddComponent<CanvasGroup>();

    group->interactable = false;
    Tap({50, 50});
    // Click() called from code obeys the group as well, and returns false when no click takes
    // place.
    EXPECT_FALSE(button->Click());
    group->interactable = true;
    button->interactable = false;
    Tap({50, 50});
    // Behind lies under the same point. Its zero count shows that a disabled button still catches
    // the tap and does not pass it on.
    EXPECT_EQ(front + behind, 0);

    button->interactable = true;
    Tap({50, 50});
    EXPECT_EQ(front, 1);
    EXPECT_EQ(behind, 0);
}

TEST_F(UiTest, ADragSendsBeginDragEndAndNoClick) {
    SetScreen(1500, 2668);  // two pixels per canvas unit
    Node* canvas = MakeCanvas();
    Node* list = MakeImage(canvas, "List", {0, 0, 400, 400});
    auto* trigger = list->AddComponent<EventTrigger>();
    int clicks = 0;
    // The press lands on this cell while the drag listeners are on its parent, so events have to
    // travel up to the list, and the drag has to cancel the cell's click.
    MakeButton(list, "Cell", {0, 0, 100, 100}, &clicks);

    std::vector<std::string> events;
    std::vector<PointerEventData> data;
    // The returned listener holds references to both vectors, which live until the test ends, and
    // its own copy of the name pointer. The event data is copied, so it can be checked after the
    // callback is over.
    const auto record = [&](const char* name) {
        return [&events, &data, name](const PointerEventData& d) {
            events.push_back(name);
            data.push_back(d);
        };
    };
    // The first element names std::pair so the list's element type can be deduced; the bare braces
    // after it then convert to that type.
    for (auto [type, name] : {std::pair{PointerEventType::PointerDown, "down"}, {PointerEventType::PointerUp, "up"},
                              {PointerEventType::PointerClick, "click"}, {PointerEventType::BeginDrag, "begin"},
                              {PointerEventType::Drag, "drag"}, {PointerEventType::EndDrag, "end"}}) {
        trigger->AddListener(type, record(name));
    }

    Press({100, 100});
    Move({106, 100});  // under the threshold
    EXPECT_EQ(events, (std::vector<std::string>{"down"}));
    Move({112, 100});
    Frame();  // no movement: no drag event
    Move({150, 120});
    // The release is 10 pixels on from the last move, so it sends one more drag before the up and
    // the end.
    Release({160, 120});
    // The three drags come from 112, 150 and 160. BeginDrag and the first Drag arrive in the same
    // frame, the up comes before the end, and the click listener on the list is never called.
    EXPECT_EQ(events, (std::vector<std::string>{"down", "begin", "drag", "drag", "drag", "up", "end"}));
    EXPECT_EQ(clicks, 0);

    const PointerEventData& begin = data[1];
    EXPECT_EQ(begin.position, Vec2(112, 100));
    EXPECT_EQ(begin.pressPosition, Vec2(100, 100));
    // The delta counts from the previous frame, 112 - 106 = 6, not from the press at 100.
    EXPECT_EQ(begin.delta, Vec2(6, 0));
    // Index 3 is the drag at (150, 120), after down, begin and the drag at 112. Its delta is 150 -
    // 112 = 38 and 120 - 100 = 20, and at two pixels per unit the canvas values are half the
    // screen values.
    const PointerEventData& third = data[3];
    EXPECT_EQ(third.delta, Vec2(38, 20));
    EXPECT_EQ(third.canvasPosition, Vec2(75, 60));
    EXPECT_EQ(third.canvasDelta, Vec2(19, 10));
    EXPECT_FALSE(UiEventSystem::Instance().IsDragging());
}

TEST_F(UiTest, MovingOverAButtonWithoutDragListenersStillClicks) {
    int clicks = 0;
    Button* button = MakeButton(MakeCanvas(), "Wide", {0, 0, 400, 100}, &clicks);
    // A trigger that wants only presses does not take drags.
    button->node().AddComponent<EventTrigger>()->AddListener(PointerEventType::PointerDown, [](const auto&) {});
    // The pointer travels 70 pixels, far beyond the 12 that start a drag in the test above. With
    // no drag listener to take it, the gesture stays a click as long as it ends on the same
    // button.
    Press({10, 50});
    Move({80, 50});
    Release({90, 50});
    EXPECT_EQ(clicks, 1);
}

// --- Listeners that change things while they run --------------------------------------------------

TEST_F(UiTest, AListenerMayDestroyItsOwnButton) {
    Node* canvas = MakeCanvas();
    Node* node = MakeImage(canvas, "Close", {0, 0, 100, 100});
    auto* button = node->AddComponent<Button>();
    int after = 0;
    // The node and its button die while the click is still going through the listeners, so the
    // click has to notice this before it calls the next one.
    button->AddListener([&] { scene.DestroyImmediate(node); });
    button->AddListener([&] { ++after; });

    Tap({50, 50});
    EXPECT_EQ(after, 0);  // its button is gone, so the rest of the click is dropped
    EXPECT_EQ(canvas->ChildCount(), 0u);
    // A second tap at the same place makes sure that the event system holds on to nothing of the
    // destroyed node.
    Tap({50, 50});
    EXPECT_EQ(Hit({50, 50}), nullptr);
}

TEST_F(UiTest, ADeferredDestroyLetsTheClickFinish) {
    Node* node = MakeImage(MakeCanvas(), "Close", {0, 0, 100, 100});
    auto* button = node->AddComponent<Button>();
    int after = 0;
    // Destroy() only marks the node; it lives until FlushDestroyed(). The remaining listener
    // therefore still runs, but the marked button refuses any new click.
    button->AddListener([&] { scene.Destroy(node); });
    button->AddListener([&] { ++after; });
    Tap({50, 50});
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(button->Click());  // destroyed at the end of the frame: no second click
    scene.FlushDestroyed();
    // From here the button pointer is dead, so the test goes only through the event system and its
    // own counter.
    Tap({50, 50});
    EXPECT_EQ(after, 1);
}

TEST_F(UiTest, ListenersChangedDuringAClickApplyFromTheNextClick) {
    Node* node = MakeImage(MakeCanvas(), "Ok", {0, 0, 100, 100});
    auto* button = node->AddComponent<Button>();
    std::vector<std::string> calls;
    int second = 0;
    // The listener reads both ids by reference when it runs, by which time they have been
    // assigned. Removing a listener takes effect within the running click, so "second" is never
    // called, while "added" has to wait for the next click.
    int first = button->AddListener([&] {
        calls.push_back("first");
        button->RemoveListener(second);
        button->AddListener([&] { calls.push_back("added"); });
        button->RemoveListener(first);
    });
    second = button->AddListener([&] { calls.push_back("second"); });

    EXPECT_TRUE(button->Click());
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(button->Click());
    // The first click removed both original listeners and left only "added", so the second click
    // adds just that one entry.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
    button->RemoveAllListeners();
    EXPECT_EQ(button->ListenerCount(), 0u);
}

TEST_F(UiTest, AWidgetDestroyedWhilePressedGetsNothing) {
    Node* canvas = MakeCanvas();
    Node* list = MakeImage(canvas, "List", {0, 0, 400, 400});
    auto* trigger = list->AddComponent<EventTrigger>();
    int events = 0;
    for (auto type : {PointerEventType::PointerUp, PointerEventType::BeginDrag, PointerEventType::EndDrag}) {
        trigger->AddListener(type, [&](const PointerEventData&) { ++events; });
    }
    Press({50, 50});
    // The press is still open when its target goes. The later move and release must not reach the
    // dead trigger, and the release must still end the press.
    scene.DestroyImmediate(list);
    Move({150, 50});
    Release({150, 50});
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(UiEventSystem::Instance().IsPressing());

    // A drag under way loses its handler mid-drag: no end, no crash.
    Node* again = MakeImage(canvas, "Again", {0, 0, 400, 400});
    auto* handler = again->AddComponent<EventTrigger>();
    handler->AddListener(PointerEventType::Drag, [&](const PointerEventData&) { ++events; });
    // EndDrag adds 100 so that a stray end event could not be mistaken for one more drag in the
    // final count.
    handler->AddListener(PointerEventType::EndDrag, [&](const PointerEventData&) { events += 100; });
    Press({50, 50});
    // A move of 50 pixels starts the drag and sends the first Drag event in the same frame, hence
    // the count of 1.
    Move({100, 50});
    EXPECT_EQ(events, 1);
    scene.DestroyImmediate(again);
    Move({120, 50});
    Release({120, 50});
    EXPECT_EQ(events, 1);
}

// --- Rich text -----------------------------------------------------------------------------------

std::vector<std::string> Describe(const std::vector<RichSpan>& spans) {
    std::vector<std::string> out;
    for (const RichSpan& s : spans) {
        std::string text = s.kind == RichSpan::Kind::Sprite ? "[sprite " + std::to_string(s.sprite) + "]" : s.text;
        if (s.color) text += "@" + s.color->ToHtml();
        out.push_back(text);
    }
    return out;
}

TEST_F(UiTest, RichTextParsesColoursAndSpritesAndKeepsMalformedTags) {
    struct Case {
        const char* text;
        std::vector<std::string> spans;
    };
    // Neighbouring runs of one colour merge, and empty runs vanish. A closing tag pairs with the
    // nearest open one, so with two openings and one close the inner colour applies and the outer
    // tag stays as text. Unknown tags, bad values and unmatched tags are kept letter for letter,
    // so nothing written is lost.
    const Case cases[] = {
        {"", {}},
        {"plain", {"plain"}},
        {"a<color=#FF0000>b</color>c", {"a", "b@FF0000", "c"}},
        {"<color=#FF0000>r<color=#00FF00>g</color>r</color>", {"r@FF0000", "g@00FF00", "r@FF0000"}},
        {"x<sprite=3>y", {"x", "[sprite 3]", "y"}},
        {"<color=#0000FF><sprite=0></color>", {"[sprite 0]@0000FF"}},
        {"<color=#FF0000>a</color><color=#FF0000>b</color>", {"ab@FF0000"}},
        {"<color=#FF0000></color>a", {"a"}},
        {"<color=#FF0000>open", {"<color=#FF0000>open"}},
        {"<color=#FF0000>a<color=#00FF00>b</color>", {"<color=#FF0000>a", "b@00FF00"}},
        {"a</color>b", {"a</color>b"}},
        {"<color=#GG0000>x</color>", {"<color=#GG0000>x</color>"}},
        {"<color=>x</color>", {"<color=>x</color>"}},
        {"<sprite=a><sprite=><sprite=-1>", {"<sprite=a><sprite=><sprite=-1>"}},
        {"<b>bold</b>", {"<b>bold</b>"}},
        {"1 < 2 <color=#FF0000>x</color>", {"1 < 2 ", "x@FF0000"}},
        {"tail <color", {"tail <color"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Describe(ParseRichText(c.text)), c.spans);
    }
}

TEST_F(UiTest, TextWithoutRichTextShowsTheMarkup) {
    Text text;
    text.text = "Get <color=#FFD700>5</color> <sprite=0>!";
    // The colour tags drop out and the sprite adds no character, which leaves the space before it
    // directly followed by the exclamation mark.
    EXPECT_EQ(text.VisibleText(), "Get 5 !");
    text.richText = false;
    EXPECT_EQ(Describe(text.Spans()), (std::vector<std::string>{"Get <color=#FFD700>5</color> <sprite=0>!"}));
}

// --- Grid layout ---------------------------------------------------------------------------------

TEST_F(UiTest, GridPlacesActiveChildrenFromItsStartCorner) {
    struct Case {
        GridCorner corner;
        std::vector<Rect> cells;  // in the 330 x 400 grid, for the first four cells
    };
    // Cells 100 x 50, spacing 10 x 5, padding left 5 right 15 top 10 bottom 20, three per row.
    const Case cases[] = {
        {GridCorner::UpperLeft, {{5, 340, 100, 50}, {115, 340, 100, 50}, {225, 340, 100, 50}, {5, 285, 100, 50}}},
        {GridCorner::UpperRight, {{215, 340, 100, 50}, {105, 340, 100, 50}, {-5, 340, 100, 50}, {215, 285, 100, 50}}},
        {GridCorner::LowerLeft, {{5, 20, 100, 50}, {115, 20, 100, 50}, {225, 20, 100, 50}, {5, 75, 100, 50}}},
        {GridCorner::LowerRight, {{215, 20, 100, 50}, {105, 20, 100, 50}, {-5, 20, 100, 50}, {215, 75, 100, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.corner));
        Scene fresh;
        Node* canvas = fresh.CreateNode("Canvas");
        canvas->AddComponent<Canvas>();
        Node* gridNode = MakeRect(canvas, "Grid", {0, 0, 330, 400});
        auto* grid = gridNode->AddComponent<GridLayoutGroup>();
        grid->cellSize = {100, 50};
        grid->spacing = {10, 5};
        grid->paddingLeft = 5;
        grid->paddingRight = 15;
        grid->paddingTop = 10;
        grid->paddingBottom = 20;
        grid->constraintCount = 3;
        grid->startCorner = c.corner;
        std::vector<RectTransform*> cells;
        for (int i = 0; i < 5; ++i) {
            Node* cell = MakeRect(gridNode, "Cell" + std::to_string(i), {0, 0, 1, 1});
            // An uneven pivot, different from the grid's corners, shows that the grid allows for
            // each cell's pivot when it places the rect. The 1 x 1 start size must likewise give
            // way to cellSize.
            cell->GetComponent<RectTransform>()->pivot = {0.2f, 0.7f};
            // The inactive child takes no cell, so the five children fill four, and the last of
            // them opens the second row.
            if (i == 1) cell->SetActive(false);
            if (i != 1) cells.push_back(cell->GetComponent<RectTransform>());
        }
        gridNode->CreateChild("NoRect");  // takes no cell
        fresh.Update(0);  // starts the grid; LateUpdate runs only started components
        fresh.LateUpdate(0);
        for (size_t i = 0; i < c.cells.size(); ++i) {
            SCOPED_TRACE(i);
            ExpectRectNear(cells[i]->RectInParent(), c.cells[i]);
        }
    }
}

TEST_F(UiTest, GridFitsColumnsToItsWidthWithoutAConstraint) {
    Node* gridNode = MakeRect(MakeCanvas(), "Grid", {0, 0, 330, 400});
    auto* grid = gridNode->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 5};
    grid->paddingLeft = 5;
    grid->paddingRight = 6;
    EXPECT_EQ(grid->Columns(), 2);  // 319 wide; three cells and two gaps need 320
    // One unit less padding leaves exactly 320, so an exact fit counts as fitting.
    grid->paddingRight = 5;
    EXPECT_EQ(grid->Columns(), 3);
    grid->constraintCount = 4;
    // Six cells in four columns make two rows: 10 + 400 + 30 = 440 wide and 100 + 5 = 105 high.
    // The set column count again overrides the width of 330.
    EXPECT_EQ(grid->RequiredSize(6), Vec2(10 + 4 * 100 + 3 * 10, 2 * 50 + 5));
    // Two cells do not fill a row of four, so the width counts only the columns in use: 10 + 200 +
    // 10 = 220.
    EXPECT_EQ(grid->RequiredSize(2), Vec2(10 + 2 * 100 + 10, 50));
}

// --- Images, groups and templates ----------------------------------------------------------------

TEST_F(UiTest, FillAmountStaysWithinZeroAndOne) {
    struct Case {
        float in, out;
    };
    // NaN needs its own case because it compares false with both limits, so a clamp built on
    // comparisons alone could let it through.
    const Case cases[] = {
        {-1, 0}, {0, 0}, {0.25f, 0.25f}, {1, 1}, {1.5f, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    Image image;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        image.SetFillAmount(c.in);
        EXPECT_EQ(image.FillAmount(), c.out);
    }
}

TEST_F(UiTest, GroupAlphaMultipliesUpTheChain) {
    Node* canvas = MakeCanvas();
    Node* window = MakeRect(canvas, "Window", {0, 0, 10, 10});
    Node* panel = MakeRect(window, "Panel", {0, 0, 10, 10});
    window->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* inner = panel->AddComponent<CanvasGroup>();
    inner->alpha = 0.5f;
    // Each enabled group on the way up multiplies in, 0.5 * 0.5 = 0.25. A disabled group counts as
    // 1, which leaves the inner 0.5.
    EXPECT_FLOAT_EQ(inner->EffectiveAlpha(), 0.25f);
    window->GetComponent<CanvasGroup>()->SetEnabled(false);
    EXPECT_FLOAT_EQ(inner->EffectiveAlpha(), 0.5f);
}

TEST_F(UiTest, TemplatesNameUiComponentsAndTheirFields) {
    RegisterUiComponents();
    RegisterUiComponents();  // again: harmless
    // Capture starts after registration, so the sink holds only what loading and instantiating the
    // template log.
    auto sink = Log::Instance().Capture();
    // The fill amount of 3 is out of range on purpose: values from a template have to be clamped
    // just like those set from code.
    constexpr std::string_view kJson = R"({ "name": "Win_Test",
        "components": [ { "class": "Canvas", "sortingOrder": 3, "matchWidthOrHeight": 1 } ],
        "children": [
          { "name": "btnOk", "position": [10, 20, 0],
            "components": [
              { "class": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                "sizeDelta": [100, 40] },
              { "class": "Image", "atlas": "UI", "sprite": "btn", "type": "Filled", "fillMethod": "Radial360",
                "fillAmount": 3 },
              { "class": "Button", "interactable": false } ] },
          { "name": "txt", "components": [
              { "class": "Text", "text": "<color=#FF0000>Hi</color>", "alignment": "LowerRight",
                "fontSize": 30, "bestFit": true, "minFontSize": 18 } ] } ] })";
    const auto loaded = Template::FromJson(kJson, "ui/Win_Test");
    ASSERT_NE(loaded, nullptr);
    Node* root = Instantiate(*loaded, nullptr, &scene);
    ASSERT_NE(root, nullptr);
    // gtest evaluates the streamed message only on failure, when the sink has at least one entry,
    // so front() is never called on an empty list.
    EXPECT_TRUE(sink->Entries().empty()) << sink->Entries().front().message;

    EXPECT_EQ(root->GetComponent<Canvas>()->sortingOrder, 3);
    Node* ok = root->Find("btnOk");
    const auto* image = ok->GetComponent<Image>();
    EXPECT_EQ(image->sprite, "btn");
    EXPECT_EQ(image->type, ImageType::Filled);
    EXPECT_EQ(image->fillMethod, FillMethod::Radial360);
    EXPECT_EQ(image->FillAmount(), 1);
    EXPECT_FALSE(ok->GetComponent<Button>()->interactable);
    // With anchors and pivot at zero, the template's position acts as the anchored position and
    // becomes the rect's lower-left corner.
    ExpectRectNear(ok->GetComponent<RectTransform>()->CanvasRect(), {10, 20, 100, 40});
    const auto* text = root->Find("txt")->GetComponent<Text>();
    EXPECT_EQ(text->alignment, TextAlignment::LowerRight);
    EXPECT_EQ(text->fontSize, 30);
    EXPECT_EQ(text->VisibleText(), "Hi");
    EXPECT_TRUE(text->bestFit);
    EXPECT_EQ(text->MinFontSize(), 18);
}

// Uses bare Text objects with no node, scene or engine fixture, since the result depends on the
// two sizes alone.
TEST(TextTest, TheSmallestBestFitSizeIsHalfTheSizeUnlessSetAndNeverAboveTheSize) {
    struct Case {
        int fontSize, minFontSize, smallest;
    };
    // A minimum of 0 means not set and gives half the size rounded up, so 25 yields 13. A set
    // minimum is capped at the font size, so 40 against 30 yields 30. The result never drops below
    // 1, even for a font size of 0.
    const Case cases[] = {{30, 0, 15}, {25, 0, 13}, {30, 12, 12}, {30, 40, 30}, {1, 0, 1}, {0, 0, 1}};
    for (const Case& c : cases) {
        Text text;
        text.fontSize = c.fontSize;
        text.minFontSize = c.minFontSize;
        EXPECT_EQ(text.MinFontSize(), c.smallest) << c.fontSize << " / " << c.minFontSize;
    }
}

}  // namespace
}  // namespace engine
