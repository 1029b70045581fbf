// Window layouts ("ui/Win_<name>"): templates of user-interface nodes and the game's window
// classes, read with every component type the game registers and brought into a scene as the
// window manager brings a window in (instantiated, then set inactive until it opens).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/template/Instantiate.h"
#include "engine/template/Template.h"
#include "framework/ui/BaseWindow.h"
#include "framework/ui/WindowInfo.h"
#include "framework/ui/WindowRegistration.h"
#include "game/GameWiring.h"

namespace {

// The registrations the game makes before its first window loads.
bool PrepareWindowLayoutFuzz() {
    engine::Log::Instance().ClearSinks();
    engine::Resources::Instance().SetRoot(TORNADO_FUZZ_ASSET_DIR);
    game::RegisterGameComponents();
    framework::RegisterWindowComponents();
    return true;
}

// Nested templates come from the game's own content, as they do for a window in the game.
const engine::Template* WindowLayoutFuzzNested(std::string_view path) {
    return engine::Resources::Instance().LoadTemplate(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = PrepareWindowLayoutFuzz();
    (void)ready;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::unique_ptr<engine::Template> layout =
        engine::Template::FromJson(text, "ui/Win_FuzzWindow", &WindowLayoutFuzzNested);
    if (!layout) return 0;
    engine::Scene scene;
    engine::Node* node = engine::Instantiate(*layout, nullptr, &scene);
    if (!node) return 0;
    node->SetActive(false);
    if (auto* window = node->GetComponent<framework::BaseWindow>()) (void)window->Info();
    (void)node->GetComponent<framework::WindowInfo>();
    return 0;
}
