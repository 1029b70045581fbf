/*
 * Draws a research picture if the atlas has it, and otherwise clears the image and logs a warning.
 */
#include "ui/research/ResearchIcons.h"

#include "engine/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "framework/tools/Util.h"

namespace ui {

void ResearchIcons::Show(engine::ui::Image* image, std::string_view sprite) {
    if (!image) return;
    // Looked up here rather than by Util::SetSprite, which reports every miss each time.
    const engine::ui::SpriteAtlas* atlas = engine::ui::SpriteAtlas::Load(kAtlas);
    if (atlas && atlas->Find(sprite)) {
        framework::Util::SetSprite(image, sprite, kAtlas);
        return;
    }
    // Rows are recycled, so without this the picture of the row's previous research would stay.
    image->SetSprite({}, {});
    // The insert succeeds only for a new name: one sprite missing on three rows gives one warning.
    if (reported_.insert(std::string(sprite)).second) {
        engine::Log::Warning("Research icon " + std::string(kAtlas) + "/" + std::string(sprite) +
                             " is missing; " + image->node().FullPath() + " shows a plain square");
    }
}

}  // namespace ui
