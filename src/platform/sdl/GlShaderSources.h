#pragma once

// The renderer's programs, in the subset of GLSL 3.30 that GLSL ES 3.00 also accepts. Every stage
// is compiled from kVersion and its own text; the fragment stages that fade into the fog put kFog
// between them.
namespace platform::shaders {

// A GL ES build swaps this for "#version 300 es".
inline constexpr const char* kVersion = "#version 330 core\nprecision highp float;\n";

// Fog distances are taken per pixel: a big face such as the ground has its corners far away but
// pixels close by (small meshes may take them at their corners, see kFogAtCorners). uFog is
// (start, end, density).
inline constexpr const char* kFog = R"(
uniform vec4 uFogColor;
uniform vec3 uFog;
float FogAtDistance(float distance) {
    return uFog.z * clamp((distance - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
}
float FogAmount(vec3 fromCamera) { return FogAtDistance(length(fromCamera)); }
)";

// Put ahead of both mesh stages for meshes too small for the distance to bend across a face: the
// distance to the camera is then taken at the corners and only interpolated, one value a pixel
// instead of three and a square root (the renderer picks those meshes; see GlRenderer).
inline constexpr const char* kFogAtCorners = "#define FOG_AT_CORNERS\n";

// Put ahead of both mesh stages for closed meshes, whose back faces are culled: no pixel of
// theirs needs the light of the back, which the rasteriser would set up for every triangle.
inline constexpr const char* kOneSided = "#define ONE_SIDED\n";

// Every face of a primitive is flat, its three corners sharing one normal, so its light is the
// same all over it: it is worked out here, per corner, and handed to the pixels without
// interpolation (flat); they only pick the side they show and fade into the fog. Open surfaces show their back too, lit as if turned round.
inline constexpr const char* kMeshVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
flat out vec4 vFrontLit;
#ifndef ONE_SIDED
flat out vec3 vBackLit;
#endif
#ifdef FOG_AT_CORNERS
out float vDistance;
#else
out vec3 vFromCamera;
#endif
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // A node's matrix is translation * rotation * scale: dividing by the squared scale turns it
    // into the inverse transpose for normals, without a matrix inverse per vertex.
    mat3 linear = mat3(model);
    vec3 squaredScale = vec3(dot(linear[0], linear[0]), dot(linear[1], linear[1]), dot(linear[2], linear[2]));
    vec3 n = normalize(linear * (aNormal / max(squaredScale, vec3(1e-8))));
    float facing = dot(n, -uSunDirection);
    vFrontLit = vec4(iColor.rgb * (uAmbient + uSunColor * max(facing, 0.0)), iColor.a);
#ifndef ONE_SIDED
    vBackLit = iColor.rgb * (uAmbient + uSunColor * max(-facing, 0.0));
#endif
#ifdef FOG_AT_CORNERS
    vDistance = length(world.xyz - uCameraPosition);
#else
    vFromCamera = world.xyz - uCameraPosition;
#endif
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(flat in vec4 vFrontLit;
#ifndef ONE_SIDED
flat in vec3 vBackLit;
#endif
#ifdef FOG_AT_CORNERS
in float vDistance;
#else
in vec3 vFromCamera;
#endif
out vec4 fragColor;
void main() {
#ifdef ONE_SIDED
    vec3 lit = vFrontLit.rgb;
#else
    vec3 lit = gl_FrontFacing ? vFrontLit.rgb : vBackLit;
#endif
#ifdef FOG_AT_CORNERS
    float fog = FogAtDistance(vDistance);
#else
    float fog = FogAmount(vFromCamera);
#endif
    fragColor = vec4(mix(lit, uFogColor.rgb, fog), vFrontLit.a);
}
)";

// Put ahead of the sky's fragment stage when the sky has no clouds: a software rasteriser works
// through both sides of a branch, so the cloud noise would cost every sky pixel even at no cover.
inline constexpr const char* kClearSky = "#define CLEAR_SKY\n";

inline constexpr const char* kSkyVertex = R"(out vec2 vNdc;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vNdc = corner * 2.0 - 1.0;
    gl_Position = vec4(vNdc, 1.0, 1.0);  // at the far plane: drawn only where nothing else is
}
)";

// The gradient depends on the height of the view direction only; the clouds, laid on a plane
// above the camera, are what shows the sky turning. uTurn is the cosine and sine of the sky's
// turn about the up axis; a cover of 0 is a clear sky.
inline constexpr const char* kSkyFragment = R"(in vec2 vNdc;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec2 uSpread;
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform vec4 uBottom;
uniform vec2 uTurn;
uniform float uCloudCover;
uniform vec4 uCloudColor;
out vec4 fragColor;
#ifndef CLEAR_SKY
float Hash(vec2 cell) {
    uvec2 q = uvec2(ivec2(cell) + 4096);
    uint h = q.x * 374761393u + q.y * 668265263u;
    h = (h ^ (h >> 13u)) * 1274126177u;
    return float((h ^ (h >> 16u)) & 0xFFFFFFu) / 16777215.0;
}
float Noise(vec2 p) {
    vec2 cell = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    float bottom = mix(Hash(cell), Hash(cell + vec2(1.0, 0.0)), f.x);
    float top = mix(Hash(cell + vec2(0.0, 1.0)), Hash(cell + vec2(1.0, 1.0)), f.x);
    return mix(bottom, top, f.y);
}
float CloudDensity(vec3 skyDir) {
    if (uCloudCover <= 0.0 || skyDir.y <= 0.0) return 0.0;
    vec2 p = skyDir.xz / (skyDir.y + 0.12) * 1.6;
    float n = 0.5 * Noise(p) + 0.3 * Noise(p * 2.03 + 17.0) + 0.2 * Noise(p * 4.01 + 41.0);
    float threshold = mix(0.75, 0.25, clamp(uCloudCover, 0.0, 1.0));
    return smoothstep(threshold, threshold + 0.15, n) * smoothstep(0.02, 0.25, skyDir.y);
}
#endif
void main() {
    vec3 dir = normalize(uForward + uRight * (vNdc.x * uSpread.x) + uUp * (vNdc.y * uSpread.y));
    float h = dir.y;
    // One power for both halves: both sides of a choice cost a software rasteriser.
    vec3 c = mix(uHorizon.rgb, h >= 0.0 ? uTop.rgb : uBottom.rgb, pow(abs(h), 0.6));
#ifndef CLEAR_SKY
    vec3 skyDir = vec3(uTurn.x * dir.x - uTurn.y * dir.z, dir.y, uTurn.y * dir.x + uTurn.x * dir.z);
    c = mix(c, uCloudColor.rgb, CloudDensity(skyDir) * uCloudColor.a);
#endif
    fragColor = vec4(c, 1.0);
}
)";

inline constexpr const char* kParticleVertex = R"(layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCentreSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
out vec3 vFromCamera;
void main() {
    vec3 world = iCentreSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iCentreSize.w;
    vCorner = aCorner;
    vColor = iColor;
    vFromCamera = world - uCameraPosition;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(in vec2 vCorner;
in vec4 vColor;
in vec3 vFromCamera;
out vec4 fragColor;
void main() {
    float edge = 1.0 - smoothstep(0.3, 0.5, length(vCorner));
    if (edge <= 0.0) discard;
    float fog = FogAmount(vFromCamera);
    fragColor = vec4(mix(vColor.rgb, uFogColor.rgb, fog), vColor.a * edge);
}
)";

inline constexpr const char* kTrailVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
out vec4 vColor;
out vec3 vFromCamera;
void main() {
    vColor = aColor;
    vFromCamera = aPosition - uCameraPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kTrailFragment = R"(in vec4 vColor;
in vec3 vFromCamera;
out vec4 fragColor;
void main() {
    float fog = FogAmount(vFromCamera);
    fragColor = vec4(mix(vColor.rgb, uFogColor.rgb, fog), vColor.a);
}
)";

// World sprites: camera-facing quads cut from an atlas (premultiplied alpha), placed by pivot.
inline constexpr const char* kSpriteVertex = R"(layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCentre;
layout(location = 2) in vec4 iSizePivot;
layout(location = 3) in vec4 iUv;
layout(location = 4) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vUv;
out vec4 vColor;
out vec3 vFromCamera;
void main() {
    vec2 unit = aCorner + 0.5;
    vec2 along = (unit - iSizePivot.zw) * iSizePivot.xy;
    vec3 world = iCentre.xyz + uRight * along.x + uUp * along.y;
    vUv = iUv.xy + unit * iUv.zw;
    vColor = vec4(iColor.rgb * iColor.a, iColor.a);
    vFromCamera = world - uCameraPosition;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

inline constexpr const char* kSpriteFragment = R"(in vec2 vUv;
in vec4 vColor;
in vec3 vFromCamera;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
    if (c.a <= 0.002) discard;
    float fog = FogAmount(vFromCamera);
    fragColor = vec4(mix(c.rgb, uFogColor.rgb * c.a, fog), c.a);
}
)";

}  // namespace platform::shaders
