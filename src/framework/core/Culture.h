#pragma once

namespace framework {

// Makes the process print and parse numbers the "en-US" way, with a point as the decimal
// separator and no digit grouping, whatever the player's system is set to. Tables, saves and
// texts all rely on it.
void UseEnUsCulture();

}  // namespace framework
