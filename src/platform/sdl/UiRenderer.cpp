#include "platform/sdl/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectFrame.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "platform/sdl/ComponentKinds.h"
#include "platform/sdl/FontAtlas.h"
#include "platform/sdl/TextFitMemo.h"
#include "platform/sdl/TextLayoutCache.h"
#include "platform/sdl/UiBatch.h"
#include "platform/sdl/UiImageMesh.h"
#include "platform/sdl/UiMeshPass.h"
#include "platform/sdl/UiTextLayout.h"
#include "platform/sdl/UiTextures.h"

namespace platform {

using engine::Color;
using engine::Rect;

// Named rather than anonymous: the renderer's Frame holds a UiKinds, and the unity build joins
// this file with others.
namespace ui_kinds {

// What a component is to the interface, by its type (see ComponentKinds).
struct UiKind {
    bool canvas = false, camera = false, image = false, text = false, mesh = false, rectTransform = false,
         rectMask = false;
};

UiKind ClassifyForUi(const engine::Component& c) {
    UiKind kind;
    kind.canvas = dynamic_cast<const engine::ui::Canvas*>(&c) != nullptr;
    kind.camera = dynamic_cast<const engine::Camera*>(&c) != nullptr;
    kind.image = dynamic_cast<const engine::ui::Image*>(&c) != nullptr;
    kind.text = dynamic_cast<const engine::ui::Text*>(&c) != nullptr;
    kind.mesh = dynamic_cast<const engine::MeshRenderer*>(&c) != nullptr;
    kind.rectTransform = dynamic_cast<const engine::ui::RectTransform*>(&c) != nullptr;
    kind.rectMask = dynamic_cast<const engine::ui::RectMask*>(&c) != nullptr;
    return kind;
}

using UiKinds = ComponentKinds<UiKind>;

// As node.GetComponent<T>(), with the kinds already known: the first T not being destroyed.
template <class T>
const T* FirstOf(const engine::Node& node, UiKinds& kinds, bool UiKind::*is) {
    for (const auto& component : node.Components()) {
        if (component->IsDestroying()) continue;
        if (kinds.Of(*component, ClassifyForUi).*is) return KnownAs<const T>(*component);
    }
    return nullptr;
}

}  // namespace ui_kinds

using ui_kinds::ClassifyForUi;
using ui_kinds::FirstOf;
using ui_kinds::UiKind;
using ui_kinds::UiKinds;

struct UiRenderer::Frame {
    UiKinds* kinds = nullptr;                      // the kinds met in this Draw
    float toFramebufferX = 1, toFramebufferY = 1;  // framebuffer pixels per screen pixel
    float canvasScale = 1;                         // screen pixels per canvas unit
    engine::Vec2 origin;                           // framebuffer pixel of the canvas' corner
    bool drawsMeshes = false;                      // a screen-space canvas' frame
};

namespace {

// A sprite resolved to what the GPU needs; the white texture and whole uv when there is none.
struct ResolvedSprite {
    const engine::ui::Sprite* sprite = nullptr;
    const engine::ui::SpriteAtlas* atlas = nullptr;
    uint32_t texture = 0;
    Rect uv{0, 0, 1, 1};
    float texelsX = 1, texelsY = 1;  // atlas pixels per uv unit
};

bool Enabled(const engine::Component* component) { return component && component->Enabled(); }

std::optional<Rect> Intersect(std::optional<Rect> a, const Rect& b) {
    if (!a) return b;
    const float x0 = std::max(a->XMin(), b.XMin()), y0 = std::max(a->YMin(), b.YMin());
    const float x1 = std::min(a->XMax(), b.XMax()), y1 = std::min(a->YMax(), b.YMax());
    return Rect::FromMinMax({x0, y0}, {std::max(x0, x1), std::max(y0, y1)});
}

struct Collected {
    std::vector<const engine::ui::Canvas*> screen;
    std::vector<const engine::ui::Canvas*> world;
    const engine::Camera* camera = nullptr;  // the one the scene is drawn with
};

// A node's first canvas and first camera (destroyed ones aside) count when they are enabled.
void CollectFromComponents(const engine::Node& node, UiKinds& kinds, Collected& out) {
    bool canvasSeen = false, cameraSeen = false;
    for (const auto& component : node.Components()) {
        if (component->IsDestroying()) continue;
        const UiKind kind = kinds.Of(*component, ClassifyForUi);
        if (kind.canvas && !canvasSeen) {
            canvasSeen = true;
            if (const auto* canvas = KnownAs<const engine::ui::Canvas>(*component); canvas->Enabled()) {
                (canvas->IsWorldSpace() ? out.world : out.screen).push_back(canvas);
            }
        }
        if (kind.camera && !cameraSeen) {
            cameraSeen = true;
            if (const auto* camera = KnownAs<const engine::Camera>(*component);
                camera->Enabled() && (!out.camera || camera->depth < out.camera->depth)) {
                out.camera = camera;
            }
        }
    }
}

void Collect(const engine::Node& node, UiKinds& kinds, Collected& out) {
    if (!node.ActiveInHierarchy()) return;
    CollectFromComponents(node, kinds, out);
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        PrefetchSiblingsAhead(node, i);
        Collect(*node.Child(i), kinds, out);
    }
}

// A world-space canvas as it shows this frame: where its centre lands and how big a unit is.
struct PlacedCanvas {
    const engine::ui::Canvas* canvas = nullptr;
    engine::Vec3 screen;  // framebuffer pixels; z is the depth ahead of the camera
    float pixelsPerUnit = 0;
};

std::vector<PlacedCanvas> PlaceWorldCanvases(const std::vector<const engine::ui::Canvas*>& canvases,
                                             const engine::Camera& camera, int width, int height) {
    const engine::Vec2 size{static_cast<float>(width), static_cast<float>(height)};
    std::vector<PlacedCanvas> placed;
    for (const auto* canvas : canvases) {
        const engine::Vec3 point = camera.WorldToScreenPoint(canvas->node().Position(), size);
        // Level with or behind the camera, or closer than what the scene itself shows.
        if (!camera.orthographic && point.z < std::max(camera.nearClip, 0.001f)) continue;
        const float perUnit = camera.PixelsPerWorldUnit(point.z, size.y);
        if (!(canvas->unitsPerWorldUnit > 0) || perUnit <= 0) continue;
        placed.push_back({canvas, point, perUnit / canvas->unitsPerWorldUnit});
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const PlacedCanvas& a, const PlacedCanvas& b) { return a.screen.z > b.screen.z; });
    return placed;
}

// Where a node of a screen-space canvas puts its 3D content, in framebuffer pixels. A node with a
// rect (or the canvas) is flat: its origin is its rect's centre, its units the canvas' units times
// the scales down to it, and only its own rotation turns it. Any other node is posed in 3D under
// its parent, as in the scene.
Mat4 UiPose(const engine::Node& node, float pixelsX, float pixelsY, engine::Vec2 origin) {
    const engine::Node* parent = node.Parent();
    const bool isCanvas = node.GetComponent<engine::ui::Canvas>() != nullptr;
    if (parent && !isCanvas && !node.GetComponent<engine::ui::RectTransform>()) {
        return UiPose(*parent, pixelsX, pixelsY, origin) *
               Mat4::Pose(node.LocalPosition(), node.LocalRotation(), node.LocalScale());
    }
    const engine::ui::RectFrame frame = engine::ui::RectFrame::Of(node);
    const Rect rect = frame.CanvasRect();
    const engine::Vec3 centre{origin.x + (rect.x + rect.width / 2) * pixelsX,
                              origin.y + (rect.y + rect.height / 2) * pixelsY, 0};
    const float sx = frame.scale.x * pixelsX, sy = frame.scale.y * pixelsY;
    // Depth has no canvas axis: it takes the mean of the other two.
    const float sz = (std::abs(sx) + std::abs(sy)) / 2 * node.LocalScale().z;
    return Mat4::Pose(centre, isCanvas ? engine::Quat{} : node.LocalRotation(), {sx, sy, sz});
}

}  // namespace

UiRenderer::UiRenderer()
    : batch_(std::make_unique<UiBatch>()),
      fonts_(std::make_unique<FontAtlas>()),
      fits_(std::make_unique<TextFitMemo>()),
      layouts_(std::make_unique<TextLayoutCache>()),
      textures_(std::make_unique<UiTextures>()),
      meshes_(std::make_unique<UiMeshPass>()) {}

UiRenderer::~UiRenderer() { Shutdown(); }

bool UiRenderer::Init() {
    if (ready_) return true;
    if (!batch_->Init()) return false;
    // Without fonts the images still show, and without the mesh program all but the models.
    fonts_->Init();
    if (meshes_->Init()) {
        batch_->SetExternalDrawer([this](size_t group) { return meshes_->Draw(group); });
    } else {
        engine::Log::Warning("UI meshes cannot be drawn: the interface's 3D models are left out");
    }
    ready_ = true;
    return true;
}

void UiRenderer::Shutdown() {
    if (!ready_) return;
    textures_->Clear();
    fonts_->Shutdown();
    fits_->Clear();
    // Its glyphs point into the atlas just shut down.
    layouts_->Clear();
    meshes_->Shutdown();
    batch_->Shutdown();
    ready_ = false;
}

void UiRenderer::MapInlineSprite(int index, std::string atlas, std::string sprite) {
    inlineSprites_[index] = {std::move(atlas), std::move(sprite)};
}

void UiRenderer::Draw(engine::Scene& scene, int width, int height) {
    lastDrawCalls_ = 0;
    if (!ready_ || width <= 0 || height <= 0) return;
    UiKinds kinds;
    Collected collected;
    for (size_t i = 0; i < scene.RootCount(); ++i) Collect(*scene.Root(i), kinds, collected);
    auto& canvases = collected.screen;
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const auto* a, const auto* b) { return a->sortingOrder < b->sortingOrder; });

    engine::ISystemInfo& system = engine::Services::Instance().System();
    Frame frame;
    frame.kinds = &kinds;
    if (system.ScreenWidth() > 0 && system.ScreenHeight() > 0) {
        frame.toFramebufferX = static_cast<float>(width) / static_cast<float>(system.ScreenWidth());
        frame.toFramebufferY = static_cast<float>(height) / static_cast<float>(system.ScreenHeight());
    }
    batch_->Begin(width, height);
    meshes_->Begin(width, height);
    if (collected.camera && !collected.world.empty()) {
        for (const PlacedCanvas& placed : PlaceWorldCanvases(collected.world, *collected.camera, width, height)) {
            DrawWorldCanvas(*placed.canvas, {placed.screen.x, placed.screen.y}, placed.pixelsPerUnit, frame);
        }
    }
    for (const auto* canvas : canvases) DrawCanvas(*canvas, frame);
    batch_->End();
    layouts_->EndFrame();
    lastDrawCalls_ = batch_->DrawCalls();
}

void UiRenderer::DrawCanvas(const engine::ui::Canvas& canvas, Frame& frame) {
    frame.canvasScale = canvas.ScaleFactor();
    frame.drawsMeshes = meshes_->Ready();
    DrawNode(canvas.node(), std::nullopt, true, frame);
    frame.drawsMeshes = false;
}

void UiRenderer::DrawWorldCanvas(const engine::ui::Canvas& canvas, engine::Vec2 centre, float pixelsPerUnit,
                                 const Frame& outer) {
    // Laid out straight in framebuffer pixels: the projection already measured them.
    Frame frame;
    frame.kinds = outer.kinds;
    frame.canvasScale = pixelsPerUnit;
    frame.origin = centre - canvas.Size() * (pixelsPerUnit / 2);
    DrawNode(canvas.node(), std::nullopt, true, frame);
}

void UiRenderer::DrawNode(const engine::Node& node, std::optional<Rect> clip, bool isRoot, Frame& frame) {
    if (!node.ActiveInHierarchy()) return;
    // A nested canvas is a root of its own, drawn in its own turn.
    UiKinds& kinds = *frame.kinds;
    if (!isRoot && Enabled(FirstOf<engine::ui::Canvas>(node, kinds, &UiKind::canvas))) return;
    // Nodes without a RectTransform cover their parent's rect, as the layout code has it.
    const Rect canvasRect = engine::ui::RectFrame::Of(node).CanvasRect();
    const float sx = frame.canvasScale * frame.toFramebufferX, sy = frame.canvasScale * frame.toFramebufferY;
    const Rect rect{frame.origin.x + canvasRect.x * sx, frame.origin.y + canvasRect.y * sy, canvasRect.width * sx,
                    canvasRect.height * sy};
    // Layout ignores rotation; drawing honours a rect's turn in the screen's plane about its pivot,
    // and passes it on to everything below (a wheel that turns with its labels).
    const UiTurn outer = batch_->Turn();
    if (const auto* rt = FirstOf<engine::ui::RectTransform>(node, kinds, &UiKind::rectTransform);
        rt && rt->drawTurned && !isRoot) {
        const float degrees = node.LocalEulerAngles().z;
        if (std::abs(degrees) > 1e-3f) {
            batch_->SetTurn(outer.Then(degrees, rect.x + rect.width * rt->pivot.x, rect.y + rect.height * rt->pivot.y));
        }
    }
    float alpha = -1;  // looked up only when there is something to draw
    for (const auto& component : node.Components()) {
        if (!component->Enabled() || component->IsDestroying()) continue;
        const UiKind kind = kinds.Of(*component, ClassifyForUi);
        const auto* image = kind.image ? KnownAs<const engine::ui::Image>(*component) : nullptr;
        const auto* text = kind.text ? KnownAs<const engine::ui::Text>(*component) : nullptr;
        const auto* mesh = frame.drawsMeshes && kind.mesh ? KnownAs<const engine::MeshRenderer>(*component) : nullptr;
        if (!image && !text && !mesh) continue;
        if (alpha < 0) {
            alpha = engine::ui::CanvasGroup::AlphaAt(node);
            batch_->SetClip(clip);
        }
        if (alpha <= 0) break;
        if (image) DrawImage(*image, rect, alpha, frame);
        if (text) DrawText(*text, rect, alpha, frame);
        if (mesh) DrawMesh(*mesh, alpha, frame);
    }
    if (Enabled(FirstOf<engine::ui::RectMask>(node, kinds, &UiKind::rectMask))) {
        clip = Intersect(clip, rect);
        if (clip->width <= 0 || clip->height <= 0) {  // nothing of the subtree can show
            batch_->SetTurn(outer);
            return;
        }
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) DrawNode(*node.Child(i), clip, false, frame);
    batch_->SetTurn(outer);
}

namespace {

ResolvedSprite Resolve(const std::string& atlasName, const std::string& spriteName, UiTextures& textures) {
    ResolvedSprite resolved;
    if (atlasName.empty() || spriteName.empty()) return resolved;
    const auto* atlas = engine::ui::SpriteAtlas::Load(atlasName);
    if (!atlas) return resolved;
    const auto* sprite = atlas->Find(spriteName);
    if (!sprite) return resolved;
    const UiTexture& texture = textures.Of(*atlas);
    if (!texture.id) return resolved;
    resolved.sprite = sprite;
    resolved.atlas = atlas;
    resolved.texture = texture.id;
    // The atlas' own size is what its rects are measured in; the file's when the atlas has none.
    const engine::Vec2 size = atlas->Size().x > 0 && atlas->Size().y > 0
                                  ? atlas->Size()
                                  : engine::Vec2{static_cast<float>(texture.width), static_cast<float>(texture.height)};
    resolved.uv = {sprite->rect.x / size.x, sprite->rect.y / size.y, sprite->rect.width / size.x,
                   sprite->rect.height / size.y};
    resolved.texelsX = size.x;
    resolved.texelsY = size.y;
    return resolved;
}

}  // namespace

void UiRenderer::DrawImage(const engine::ui::Image& image, const Rect& rect, float alpha, Frame& frame) {
    const Color tint = Premultiply(image.color.WithAlpha(image.color.a * alpha));
    if (tint.a <= 0) return;
    const ResolvedSprite resolved = Resolve(image.atlas, image.sprite, *textures_);
    if (!resolved.sprite && !image.sprite.empty()) {
        const std::string key = image.atlas + "/" + image.sprite;
        if (!warnedSprites_[key]) {
            warnedSprites_[key] = true;
            engine::Log::Warning("UI sprite " + key + " not found; drawing " + image.node().FullPath() + " plain");
        }
    }
    Rect uv = resolved.uv;
    if (resolved.texture) {
        batch_->SetTexture(resolved.texture);
    } else {
        uv = PlainUv();
    }

    Rect shown = rect;
    if (image.preserveAspect && resolved.sprite && image.type != engine::ui::ImageType::Sliced) {
        const engine::Vec2 natural = resolved.sprite->NaturalSize();
        if (natural.y > 0) shown = FitAspect(rect, natural.x / natural.y);
    }
    switch (image.type) {
        case engine::ui::ImageType::Sliced:
            if (resolved.sprite && !resolved.sprite->border.IsZero()) {
                const auto& b = resolved.sprite->border;
                // A sprite pixel is a canvas unit, as the layouts are authored.
                const float sx = frame.canvasScale * frame.toFramebufferX;
                const float sy = frame.canvasScale * frame.toFramebufferY;
                AddSliced(*batch_, shown, resolved.uv, {b.left * sx, b.bottom * sy, b.right * sx, b.top * sy},
                          {b.left / resolved.texelsX, b.bottom / resolved.texelsY, b.right / resolved.texelsX,
                           b.top / resolved.texelsY},
                          tint);
                return;
            }
            break;
        case engine::ui::ImageType::Filled:
            AddFilled(*batch_, image.fillMethod, image.fillOrigin, image.fillClockwise, image.FillAmount(), shown, uv,
                      tint);
            return;
        case engine::ui::ImageType::Simple:
            break;
    }
    batch_->AddQuad(shown, uv, tint);
}

void UiRenderer::DrawText(const engine::ui::Text& text, const Rect& rect, float alpha, Frame& frame) {
    if (text.text.empty() || !fonts_->Ready()) return;
    const float scale = frame.canvasScale * (frame.toFramebufferX + frame.toFramebufferY) / 2;
    const TextBlock& block = layouts_->Layout(*fonts_, *fits_, text, scale, rect);
    for (const PlacedGlyph& item : block.glyphs) {
        if (!item.glyph) {
            DrawInlineSprite(item, alpha);
            continue;
        }
        const Glyph& glyph = *item.glyph;
        const Color tint = Premultiply(item.color.WithAlpha(item.color.a * alpha));
        const float left = item.penX + static_cast<float>(glyph.left);
        const float top = item.baseline + static_cast<float>(glyph.top);
        batch_->SetTexture(glyph.texture);
        batch_->AddQuad({left, top - static_cast<float>(glyph.height), static_cast<float>(glyph.width),
                         static_cast<float>(glyph.height)},
                        glyph.uv, tint);
    }
}

void UiRenderer::DrawMesh(const engine::MeshRenderer& mesh, float alpha, const Frame& frame) {
    const float a = mesh.color.a * alpha;
    if (a <= 0) return;
    const MeshInstance instance{mesh.mesh, &mesh.material,
                                UiPose(mesh.node(), frame.canvasScale * frame.toFramebufferX,
                                       frame.canvasScale * frame.toFramebufferY, frame.origin),
                                mesh.color.WithAlpha(a)};
    const UiMeshPass::Extent extent = meshes_->Measure(instance);
    meshes_->Add(batch_->AddExternal(extent.box), instance, extent);
}

void UiRenderer::DrawInlineSprite(const PlacedGlyph& item, float alpha) {
    const float side = std::round(item.size * 0.8f);
    const Rect box{std::round(item.penX + (item.size - side) / 2), std::round(item.baseline - side * 0.15f), side,
                   side};
    const Color white = Premultiply(Color::White().WithAlpha(item.color.a * alpha));
    if (auto mapped = inlineSprites_.find(item.sprite); mapped != inlineSprites_.end()) {
        if (DrawSprite(mapped->second.first, mapped->second.second, box, white)) return;
    }
    // A coin stand-in: a dark rim around a gold face.
    const float rim = std::max(1.0f, std::round(side * 0.12f));
    const Rect face{box.x + rim, box.y + rim, box.width - 2 * rim, box.height - 2 * rim};
    const Rect uv = PlainUv();
    batch_->AddQuad(box, uv, Premultiply(Color(0.62f, 0.42f, 0.05f, alpha)));
    batch_->AddQuad(face, uv, Premultiply(Color(1.0f, 0.8f, 0.2f, alpha)));
}

Rect UiRenderer::PlainUv() {
    const uint32_t bound = batch_->Texture();
    std::optional<engine::Vec2> texel;
    if (bound != batch_->WhiteTexture()) {
        texel = fonts_->SolidTexel(bound);
        if (!texel) texel = textures_->SolidTexel(bound);
    }
    if (!texel) {
        batch_->SetTexture(batch_->WhiteTexture());
        texel = engine::Vec2{0.5f, 0.5f};
    }
    return {texel->x, texel->y, 0, 0};
}

bool UiRenderer::DrawSprite(const std::string& atlas, const std::string& sprite, const Rect& rect, Color tint) {
    const ResolvedSprite resolved = Resolve(atlas, sprite, *textures_);
    if (!resolved.sprite) return false;
    batch_->SetTexture(resolved.texture);
    batch_->AddQuad(rect, resolved.uv, tint);
    return true;
}

}  // namespace platform
