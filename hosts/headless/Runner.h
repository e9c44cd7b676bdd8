// Runs one parsed script against a fresh game: new director, store, log sink and Java peer,
// start-up as on a device, then the script's lines at the fixed frame interval. Events are
// printed as they happen (to standard output, or the events file); the first failure goes to
// standard error.
#pragma once

#include "engine/core/Geometry.h"
#include "hosts/headless/Script.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace lagovine::runner {

struct Options {
    std::string assets = "assets";
    std::string store; // a store file; empty for a fresh in-memory store
    std::string shots; // where `shot` files and the game's writable folder go; empty: a temp dir
    sol::Size frame{960, 640}; // the screen: touches and the banner's scale follow it
    // Pixels per design point of the pictures and of the frame drawn (shots, captures,
    // `expect pixel`): 960 x 640 at 1, 1920 x 1280 at 2.
    int density = 1;
    // Where the event lines go (not owned); null for standard output.
    std::FILE* events = nullptr;
    // Draw every frame as a device would, not only for shots (the playthrough benchmark).
    bool drawEveryFrame = false;
    // Draw every frame twice, from its damage and whole, and fail at the first pixel that
    // differs (implies drawEveryFrame).
    bool checkDamage = false;
    // Compose every frame drawn whole, not from what changed (the playthrough benchmark's
    // yardstick).
    bool composeWhole = false;
    // Where to write the drawing's counts as JSON when the script ends; empty for nowhere.
    std::string stats;
};

struct Outcome {
    bool passed = false;
    // Set when the game ended the process (its exit dialog); the runner exits with it.
    std::optional<int> processStatus;
    double gameSeconds = 0; // the game time the script covered
    int shots = 0;          // `shot` lines written
    // The class of every activity scene that ran, in the order they first ran.
    std::vector<std::string> activities;
};

Outcome runScript(const Script& script, const Options& options);

} // namespace lagovine::runner
