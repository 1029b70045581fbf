// JSON templates: the parser (node properties, components and every kind of serialised field,
// nested templates) and the instantiation of what it built, references resolved, into a scene.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/BuiltInComponents.h"
#include "engine/Log.h"
#include "engine/scene/Scene.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/template/Instantiate.h"
#include "engine/template/Template.h"

namespace {

using namespace engine;

enum class FuzzShape { Box, House, Tree };

// A component with a field of every kind a template can fill, so each field reader is reached.
struct TemplateFuzzProbe : Component {
    int count = 0;
    float speed = 0;
    double weight = 0;
    bool flag = false;
    std::string label;
    Vec2 uv;
    Vec3 offset;
    Quat turn;
    Color tint;
    FuzzShape shape = FuzzShape::Box;
    Node* target = nullptr;
    TemplateFuzzProbe* partner = nullptr;
    Component* any = nullptr;
    std::vector<Node*> points;
    std::vector<Vec3> path;
    std::vector<std::string> names;
    std::vector<FuzzShape> shapes;
    std::vector<TemplateFuzzProbe*> peers;
};

void RegisterTemplateFuzzTypes() {
    RegisterBuiltInComponents();
    const std::initializer_list<std::pair<std::string_view, FuzzShape>> shapes = {
        {"Box", FuzzShape::Box}, {"House", FuzzShape::House}, {"Tree", FuzzShape::Tree}};
    ComponentRegistry::Instance()
        .Register<TemplateFuzzProbe>("Probe")
        .Field("count", &TemplateFuzzProbe::count)
        .Field("speed", &TemplateFuzzProbe::speed)
        .Field("weight", &TemplateFuzzProbe::weight)
        .Field("flag", &TemplateFuzzProbe::flag)
        .Field("label", &TemplateFuzzProbe::label)
        .Field("uv", &TemplateFuzzProbe::uv)
        .Field("offset", &TemplateFuzzProbe::offset)
        .Field("turn", &TemplateFuzzProbe::turn)
        .Field("tint", &TemplateFuzzProbe::tint)
        .Enum("shape", &TemplateFuzzProbe::shape, shapes)
        .Field("target", &TemplateFuzzProbe::target)
        .Field("partner", &TemplateFuzzProbe::partner)
        .Field("any", &TemplateFuzzProbe::any)
        .Field("points", &TemplateFuzzProbe::points)
        .Field("path", &TemplateFuzzProbe::path)
        .Field("names", &TemplateFuzzProbe::names)
        .Enum("shapes", &TemplateFuzzProbe::shapes, shapes)
        .Field("peers", &TemplateFuzzProbe::peers);
}

// The one template a nested entry may name ("Prefab/Fuzz/Nested"); any other path is missing.
const Template* NestedFuzzTemplate(std::string_view path) {
    static const std::unique_ptr<Template> nested = Template::FromJson(
        R"({"name": "Nested", "children": [{"name": "Inner", "components": [{"class": "Probe", "target": ".."}]}]})",
        "Prefab/Fuzz/Nested");
    return path == "Prefab/Fuzz/Nested" ? nested.get() : nullptr;
}

bool TemplateFuzzFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// What a template reads is a usable pose: a number beyond a float's range is refused, not kept
// as an infinity that places the node nowhere.
void CheckTemplateFuzzPoses(const Node& node) {
    const Quat turn = node.LocalRotation();
    if (!TemplateFuzzFinite(node.LocalPosition()) || !TemplateFuzzFinite(node.LocalScale()) ||
        !std::isfinite(turn.x) || !std::isfinite(turn.y) || !std::isfinite(turn.z) || !std::isfinite(turn.w)) {
        std::abort();
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) CheckTemplateFuzzPoses(*node.Child(i));
}

// The same for the numbers a component's fields read.
void CheckTemplateFuzzFields(const TemplateFuzzProbe& probe) {
    bool finite = std::isfinite(probe.speed) && std::isfinite(probe.weight) && std::isfinite(probe.uv.x) &&
                  std::isfinite(probe.uv.y) && TemplateFuzzFinite(probe.offset) && std::isfinite(probe.tint.r) &&
                  std::isfinite(probe.tint.g) && std::isfinite(probe.tint.b) && std::isfinite(probe.tint.a);
    for (Vec3 point : probe.path) finite = finite && TemplateFuzzFinite(point);
    if (!finite) std::abort();
}

bool PrepareTemplateFuzz() {
    Log::Instance().ClearSinks();
    RegisterTemplateFuzzTypes();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = PrepareTemplateFuzz();
    (void)ready;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::unique_ptr<Template> parsed = Template::FromJson(text, "Prefab/Fuzz/Input", &NestedFuzzTemplate);
    if (!parsed) return 0;
    CheckTemplateFuzzPoses(parsed->Root());
    Scene scene;
    Node* copy = Instantiate(*parsed, nullptr, &scene);
    // A copy of the live copy: references now point into a live tree.
    if (!copy) return 0;
    if (const auto* probe = copy->GetComponentInChildren<TemplateFuzzProbe>(true)) CheckTemplateFuzzFields(*probe);
    Instantiate(*copy);
    return 0;
}
