/*
 * Tells the game which language the user's environment asks for and what time it is, from the real
 * clock or a frame-driven one.
 */
#include "app/DesktopSystemInfo.h"

#include <chrono>
#include <cstdlib>

namespace app {

engine::SystemLanguage DesktopSystemInfo::DeviceLanguage() const {
    // The same precedence the C library uses for messages.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(name); value && *value) return engine::LanguageFromLocale(value);
    }
    return engine::SystemLanguage::English;
}

int64_t DesktopSystemInfo::UtcNowSeconds() const {
    constexpr int64_t kFramesPerSecond = 60;
    // Whole-number division: 59 frames after SetClock still give the set second, the 60th adds
    // one.
    if (setAt_) return *setAt_ + framesSinceSet_ / kFramesPerSecond + clockOffset_;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(now).count() + clockOffset_;
}

}  // namespace app
