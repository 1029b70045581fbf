/*
 * Loads sky materials from JSON text, keeps them by name and copies them onto sky components. Load
 * looks among the loaded materials, then among the failed names, and only then reads and parses
 * the text. ApplyTo copies the values and leaves the material's name on the sky, and IsShownBy
 * later compares that name. A change to the shared asset therefore reaches a sky only when someone
 * copies it over.
 */
#include "camera/SkyMaterialAsset.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/render/SkyMaterial.h"
#include "engine/resources/Resources.h"

namespace camera {

namespace {

using nlohmann::json;

void ReadColor(const json& doc, const char* key, engine::Color& out) {
    const auto it = doc.find(key);
    if (it == doc.end() || !it->is_string()) return;
    // A missing key, a value that is no string or a colour that does not parse leaves the default
    // in out.
    if (const auto parsed = engine::Color::ParseHtml(it->get<std::string>())) out = *parsed;
}

template <class T>
void ReadValue(const json& doc, const char* key, T& out) {
    const auto it = doc.find(key);
    if (it == doc.end()) return;
    // Chosen at compile time, so a bool field takes only true or false and a numeric field only a
    // number; 1 does not switch fog on.
    if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) out = it->get<bool>();
    } else {
        // A number beyond a float's range would read as infinity and blank the sky.
        if (it->is_number() && std::isfinite(it->get<double>())) out = it->get<T>();
    }
}

constexpr std::array<const char*, 11> kSkyFields = {"topColor", "horizonColor", "bottomColor", "cloudCover",
                                                    "cloudColor", "fog",      "fogColor",    "fogStart",
                                                    "fogEnd",     "ambient",  "_Rotation"};

// An object that names none of a sky's fields is some other file, not a plain sky.
bool HasSkyField(const json& doc) {
    return std::any_of(kSkyFields.begin(), kSkyFields.end(), [&doc](const char* key) { return doc.contains(key); });
}

std::optional<SkyMaterialAsset> Parse(std::string_view name, const std::string& text) {
    // With exceptions off, broken JSON gives a discarded value, which is no object and so fails
    // the check below.
    const json doc = json::parse(text, nullptr, false);
    if (!doc.is_object() || !HasSkyField(doc)) return std::nullopt;
    // Starts from the struct's defaults, so a file may name just the fields it changes:
    // {"cloudCover": 0} gives a cloudless sky with the default colours.
    SkyMaterialAsset asset;
    asset.name = std::string(name);
    ReadColor(doc, "topColor", asset.topColor);
    ReadColor(doc, "horizonColor", asset.horizonColor);
    ReadColor(doc, "bottomColor", asset.bottomColor);
    ReadValue(doc, "cloudCover", asset.cloudCover);
    ReadColor(doc, "cloudColor", asset.cloudColor);
    ReadValue(doc, "fog", asset.fog);
    ReadColor(doc, "fogColor", asset.fogColor);
    ReadValue(doc, "fogStart", asset.fogStart);
    ReadValue(doc, "fogEnd", asset.fogEnd);
    ReadColor(doc, "ambient", asset.ambient);
    ReadValue(doc, "_Rotation", asset.rotation);
    return asset;
}

}  // namespace

void SkyMaterialAsset::ApplyTo(engine::SkyMaterial& sky) const {
    sky.topColor = topColor;
    sky.horizonColor = horizonColor;
    sky.bottomColor = bottomColor;
    sky.cloudCover = cloudCover;
    sky.cloudColor = cloudColor;
    sky.rotation = rotation;
    sky.fog = fog;
    sky.fogColor = fogColor;
    sky.fogStart = fogStart;
    sky.fogEnd = fogEnd;
    sky.ambient = ambient;
    // Marks the sky as showing this material; without the name IsShownBy would fail and the sky
    // would not turn.
    sky.material = name;
}

bool SkyMaterialAsset::IsShownBy(const engine::SkyMaterial& sky) const { return sky.material == name; }

SkyMaterialAsset* SkyMaterialLibrary::Find(std::string_view name) {
    const auto it = loaded_.find(name);
    return it == loaded_.end() ? nullptr : &it->second;
}

SkyMaterialAsset* SkyMaterialLibrary::Load(std::string_view name) {
    if (SkyMaterialAsset* known = Find(name)) return known;
    // A failed name is remembered, so later calls neither read the file nor log again.
    if (failed_.contains(name)) return nullptr;
    const std::string path = std::string(kFolder) + std::string(name);
    const std::optional<std::string> text = engine::Resources::Instance().LoadText(path);
    std::optional<SkyMaterialAsset> asset = text ? Parse(name, *text) : std::nullopt;
    if (!asset) {
        if (text) engine::Log::Error("SkyMaterial: " + path + " is no material");
        failed_.emplace(std::string(name), true);
        return nullptr;
    }
    // A std::map does not move its entries when others are added, so the returned pointer stays
    // valid as more materials load.
    return &loaded_.emplace(std::string(name), std::move(*asset)).first->second;
}

}  // namespace camera
