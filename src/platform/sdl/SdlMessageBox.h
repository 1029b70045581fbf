#pragma once

#include <string>

namespace platform {

// A modal message box with an OK button, for a problem the player must hear of before the game
// runs at all; needs no window of the game and no SDL set up. False when the desktop cannot show
// one (no display, an offscreen driver): the caller has printed the message already.
bool ShowErrorBox(const std::string& title, const std::string& message);

}  // namespace platform
