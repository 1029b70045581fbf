#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/Singleton.h"
#include "engine/math/Color.h"

namespace engine {
class SkyMaterial;
}

namespace camera {

// A sky material loaded from "Materials/" + name (JSON with the sky's colours, clouds, fog and a
// "_Rotation" property). Loaded once and shared, like a material asset: turning it turns every
// sky that shows it.
struct SkyMaterialAsset {
    std::string name;
    engine::Color topColor{0.33f, 0.62f, 0.93f, 1};
    engine::Color horizonColor{0.78f, 0.90f, 0.98f, 1};
    engine::Color bottomColor{0.60f, 0.70f, 0.78f, 1};
    // The game's skies are lightly clouded unless their file says otherwise: the clouds are what
    // shows the sky turning.
    float cloudCover = 0.35f;
    engine::Color cloudColor{1, 1, 1, 0.85f};
    bool fog = true;
    engine::Color fogColor{0.78f, 0.90f, 0.98f, 1};
    float fogStart = 40;
    float fogEnd = 160;
    engine::Color ambient{0.45f, 0.47f, 0.55f, 1};
    float rotation = 0;  // "_Rotation", degrees

    // Shows this material on a sky component: its look, its turn and its name.
    void ApplyTo(engine::SkyMaterial& sky) const;
    bool IsShownBy(const engine::SkyMaterial& sky) const;
};

// The loaded sky materials by name.
class SkyMaterialLibrary : public engine::Singleton<SkyMaterialLibrary> {
public:
    static constexpr std::string_view kFolder = "Materials/";

    // The material, loaded on first use; nullptr (logged once) when missing or malformed.
    SkyMaterialAsset* Load(std::string_view name);
    // Loaded already, or nullptr; never loads.
    SkyMaterialAsset* Find(std::string_view name);

private:
    std::map<std::string, SkyMaterialAsset, std::less<>> loaded_;
    std::map<std::string, bool, std::less<>> failed_;
};

}  // namespace camera
