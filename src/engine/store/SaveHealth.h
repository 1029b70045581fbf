#pragma once

#include <string>

namespace engine {

// Whether the game's progress reaches the disk, for the game to show the player.
enum class SaveState {
    Memory,    // nothing opened yet (or closed): there is no save to speak of
    Saving,    // every commit lands in the file
    NoFile,    // no save file could be made or opened: playing without saving
    ReadOnly,  // the save reads but cannot be written: playing it without saving
    Failing,   // the last commit failed; its changes wait for the next one
    InUse,     // another running copy of the game holds the save folder
};

struct SaveHealth {
    SaveState state = SaveState::Memory;
    // What went wrong, in the words of the system or of SQLite; empty while saving.
    std::string reason;

    // The player's progress is at risk: it lives in memory only until this changes.
    bool NotSaving() const { return state != SaveState::Memory && state != SaveState::Saving; }
};

}  // namespace engine
