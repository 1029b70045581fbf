#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/scene/Component.h"

namespace engine {

// Shows one primitive mesh at its node's pose, flat shaded in one colour. Renderers with the same
// mesh and material are drawn together; an alpha below 1 makes the mesh see-through.
class MeshRenderer : public Component {
public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    Color color = Color::White();
    // Groups renderers that share a look; empty is the default material.
    std::string material;
    // Kept so templates can say it; the renderer draws no shadows.
    bool castShadows = true;
};

}  // namespace engine
