#pragma once

#include <string>
#include <tuple>

#include "platform/sdl/GlFrameData.h"

namespace platform {

// Meshes of one look (primitive and material) go to the GPU in one instanced draw, so the passes
// sort by look to bring them next to each other and then draw each run of equal looks at once.
inline bool SameLook(const MeshInstance& a, const MeshInstance& b) {
    return a.mesh == b.mesh && *a.material == *b.material;
}

inline bool LookBefore(const MeshInstance& a, const MeshInstance& b) {
    return std::tie(a.mesh, *a.material) < std::tie(b.mesh, *b.material);
}

}  // namespace platform
