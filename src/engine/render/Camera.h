#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace engine {

// How the scene is seen from its node: the renderer looks along the node's forward (+z) from the
// first enabled camera with the lowest depth.
class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    // Shown where nothing is drawn when the sky is off.
    Color clearColor{0.19f, 0.30f, 0.47f, 1};
    bool drawSky = true;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view's height in scene units
    float depth = 0;
    // The share of the screen's width and height the scene is drawn at before it is stretched
    // to fill the screen: below 1 a small, slow screen shades fewer pixels. The user interface is
    // drawn over it at full size.
    float renderScale = 1;

    // Where a world point shows on a `screen`-sized view (pixels, origin bottom-left, y up), with
    // the same projection the renderer draws with; z is the point's depth along the camera's
    // forward in scene units, zero or less when it is level with or behind the camera.
    Vec3 WorldToScreenPoint(Vec3 world, Vec2 screen) const;
    // Screen pixels one scene unit spans at `depth` in front of the camera (facing it); 0 when
    // the depth is not in front of a perspective camera or the screen has no height.
    float PixelsPerWorldUnit(float depth, float screenHeight) const;
    // The pixels the scene is drawn at along a side of `screenPixels`: renderScale of it,
    // truncated, at least 1 and at most the whole side.
    int ScenePixels(int screenPixels) const;
};

}  // namespace engine
