// Animator controllers: the JSON reader, then the parsed machine run by an Animator on a small
// node tree (every parameter set, every state played, frames stepped), so an index or a time the
// reader lets through that the animator cannot use shows here too.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorControllerCache.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"

namespace {

using namespace engine;

// The animator loads its controller by asset path, so each input is written to a folder of this
// process's own that serves as the asset folder.
struct AnimatorFuzzFolder {
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("tornado-fuzz-animator-" + std::to_string(static_cast<long>(getpid())));
    AnimatorFuzzFolder() { std::filesystem::create_directories(root / "Anim"); }
    ~AnimatorFuzzFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    AnimatorFuzzFolder(const AnimatorFuzzFolder&) = delete;
    AnimatorFuzzFolder& operator=(const AnimatorFuzzFolder&) = delete;
};

const AnimatorFuzzFolder& AnimatorFuzzScratch() {
    static const AnimatorFuzzFolder folder;
    return folder;
}

void WriteAnimatorFuzzInput(std::string_view text) {
    std::ofstream out(AnimatorFuzzScratch().root / "Anim" / "Fuzz.json", std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Sets every parameter of the controller through the animator, to a value that varies by index.
void SetAnimatorFuzzParameters(Animator& animator, const AnimatorController& controller) {
    int index = 0;
    for (const AnimParameter& parameter : controller.Parameters()) {
        switch (parameter.type) {
            case AnimParameterType::Bool: animator.SetBool(parameter.name, index % 2 == 0); break;
            case AnimParameterType::Float: animator.SetFloat(parameter.name, static_cast<float>(index) - 0.5f); break;
            case AnimParameterType::Int: animator.SetInteger(parameter.name, index); break;
            case AnimParameterType::Trigger: animator.SetTrigger(parameter.name); break;
        }
        ++index;
    }
}

void RunAnimatorFuzzMachine(const AnimatorController& controller) {
    Scene scene;
    Node* root = scene.CreateNode("Root");
    // Names the game's controllers animate, so curves find their nodes.
    scene.CreateNode("Pose", root);
    scene.CreateNode("Icon", scene.CreateNode("Body", root))->AddComponent<ui::CanvasGroup>();
    root->AddComponent<ui::CanvasGroup>();
    Animator* animator = root->AddComponent<Animator>();
    animator->SetController("Anim/Fuzz");
    SetAnimatorFuzzParameters(*animator, controller);
    for (int frame = 0; frame < 8; ++frame) scene.Update(0.25f);
    for (const AnimState& state : controller.States()) {
        animator->Play(state.name, 0.5f);
        SetAnimatorFuzzParameters(*animator, controller);
        scene.Update(0.5f);
    }
    animator->Advance(1e6f);
    animator->Rebind();
}

bool PrepareAnimatorFuzz() {
    Log::Instance().ClearSinks();
    Resources::Instance().SetRoot(AnimatorFuzzScratch().root);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = PrepareAnimatorFuzz();
    (void)ready;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::unique_ptr<AnimatorController> controller = AnimatorController::Parse(text, error);
    if (!controller) return 0;
    for (const AnimState& state : controller->States()) {
        (void)controller->FindState(state.name);
        for (const AnimCurve& curve : state.curves) {
            for (float t : {-1.0f, 0.0f, 0.25f, 0.5f, 0.999f, 1.0f, 2.0f}) (void)curve.Sample(t);
        }
    }
    WriteAnimatorFuzzInput(text);
    AnimatorControllerCache::Reset();
    RunAnimatorFuzzMachine(*controller);
    return 0;
}
