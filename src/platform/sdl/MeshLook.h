#pragma once

#include <string>
#include <tuple>

#include "platform/sdl/GlFrameData.h"

namespace platform {

// Meshes of one look (primitive and material) go to the GPU in one instanced draw, so the passes
// sort by look to bring them next to each other and then draw each run of equal looks at once.
// Meshes whose fog is taken at their corners use a program of their own, so that is part of the look.
inline bool SameLook(const MeshInstance& a, const MeshInstance& b) {
    return a.mesh == b.mesh && a.fogAtCorners == b.fogAtCorners && *a.material == *b.material;
}

inline bool LookBefore(const MeshInstance& a, const MeshInstance& b) {
    return std::tie(a.mesh, a.fogAtCorners, *a.material) < std::tie(b.mesh, b.fogAtCorners, *b.material);
}

}  // namespace platform
