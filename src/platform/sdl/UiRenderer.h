#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

namespace engine {
class MeshRenderer;
class Node;
class Scene;
}  // namespace engine

namespace engine::ui {
class Canvas;
class Image;
class Text;
}  // namespace engine::ui

namespace platform {

class FontAtlas;
class TextFitMemo;
class TextLayoutCache;
class UiBatch;
class UiMeshPass;
class UiTextures;
struct PlacedGlyph;

// Draws the scene's user interface over whatever is in the framebuffer: first the world-space
// canvases in front of the scene's camera (the enabled one with the lowest depth), farther ones
// first, each facing the screen around its node's projected position; then the screen-space
// canvases by
// sortingOrder (ties in scene order), each one's active nodes depth first in sibling order so
// later siblings cover earlier ones; enabled images and texts, faded by their canvas groups and
// clipped by every rect mask above them.
//
// Meshes under a screen-space canvas are 3D models of the interface: drawn in the same painter's
// order, one local unit of the first node without a rect standing for one canvas unit times the
// scales from the canvas down (see UiMeshPass). Under world-space canvases they belong to the scene.
//
// Labels marked best fit shrink until they fit their rect (see engine::ui::Text::bestFit).
// A label keeps its layout from one frame to the next while nothing it is laid out from changes
// (see TextLayoutCache).
//
// Inline <sprite=N> markers draw the sprite mapped with MapInlineSprite, or, with no mapping, a
// gold coin-like box one line high, so the layout still shows where the icon goes.
//
// Usage with a current GL 3.3 context: Init once, Draw every frame after the 3D pass.
class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // False (logged) when the shader fails; Draw then does nothing. Without fonts (logged) the
    // images still show.
    bool Init();
    // Frees the GPU objects, with the same context current; with none current it only forgets
    // them (they went with their context). The destructor calls it.
    void Shutdown();

    // `width` x `height`: the framebuffer in pixels. The UI is laid out for the screen size the
    // system service reports and stretched to the framebuffer when the two differ.
    void Draw(engine::Scene& scene, int width, int height);

    void MapInlineSprite(int index, std::string atlas, std::string sprite);
    // Draw calls of the last Draw, to keep an eye on batching.
    int LastDrawCalls() const { return lastDrawCalls_; }
    // The labels' layouts kept from frame to frame.
    const TextLayoutCache& TextLayouts() const { return *layouts_; }

private:
    struct Frame;

    void DrawCanvas(const engine::ui::Canvas& canvas, Frame& frame);
    // `outer`: the Draw's own frame, whose lookups it shares.
    void DrawWorldCanvas(const engine::ui::Canvas& canvas, engine::Vec2 centre, float pixelsPerUnit,
                         const Frame& outer);
    void DrawNode(const engine::Node& node, std::optional<engine::Rect> clip, bool isRoot, Frame& frame);
    void DrawImage(const engine::ui::Image& image, const engine::Rect& rect, float alpha, Frame& frame);
    void DrawText(const engine::ui::Text& text, const engine::Rect& rect, float alpha, Frame& frame);
    void DrawMesh(const engine::MeshRenderer& mesh, float alpha, const Frame& frame);
    void DrawInlineSprite(const PlacedGlyph& glyph, float alpha);
    // Draws the named sprite over `rect`; false when it cannot be found.
    bool DrawSprite(const std::string& atlas, const std::string& sprite, const engine::Rect& rect,
                    engine::Color tint);
    // The uv for plain colour: a white texel of the bound texture when it has one, so panels and
    // labels in turn stay in one draw call; otherwise it binds the batch's white texture.
    engine::Rect PlainUv();

    std::unique_ptr<UiBatch> batch_;
    std::unique_ptr<FontAtlas> fonts_;
    std::unique_ptr<TextFitMemo> fits_;
    std::unique_ptr<TextLayoutCache> layouts_;
    std::unique_ptr<UiTextures> textures_;
    std::unique_ptr<UiMeshPass> meshes_;
    std::map<int, std::pair<std::string, std::string>> inlineSprites_;
    std::map<std::string, bool, std::less<>> warnedSprites_;
    bool ready_ = false;
    int lastDrawCalls_ = 0;
};

}  // namespace platform
