/*
 * Wraps the caller's RGBA buffer in a temporary SDL surface and has SDL_image encode it to a PNG
 * file, logging each failure and returning false.
 */
#include "platform/sdl/GlScreenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/Log.h"

namespace platform {

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
    // Multiplied as size_t so that a large picture does not overflow int; 2 x 2 pixels need 16
    // bytes, and bytes beyond the need are ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        engine::Log::Error("screenshot '" + path + "': no pixels to write");
        return false;
    }
    // SDL only reads the pixels; the surface borrows them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        engine::Log::Error("screenshot '" + path + "': " + SDL_GetError());
        return false;
    }
    const bool written = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!written) engine::Log::Error("screenshot '" + path + "' not written: " + IMG_GetError());
    SDL_FreeSurface(surface);
    return written;
}

}  // namespace platform
