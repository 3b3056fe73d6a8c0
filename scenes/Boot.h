// One way to start the game, for every program, test and benchmark.
#pragma once

#include <memory>
#include <string>

#include "platform/Engine.h"

// What a program hands the game when it starts it. An empty service keeps the engine's own
// (preferences in memory, no sound, no advertising, no
// vibration).
struct GameServices {
    std::unique_ptr<eng::PrefsStore> prefs;
    std::unique_ptr<eng::AudioDevice> audio;
    std::unique_ptr<eng::AdClient> ads;
    std::unique_ptr<eng::Device> device;
    eng::AdSettings adSettings;  // the identifiers the game passes to the ad network
};

// Hands the ad identifiers to the start-up controller's state (part of booting).
void ApplyAdSettings(eng::Engine& engine, const eng::AdSettings& ids);

// Sets up a whole game on a fresh engine: its services, the game's state, every object
// template and scene; then builds `firstScene` ("Start" for a player; empty: none yet). False,
// with nothing built, when no scene has that name.
bool BootGame(eng::Engine& engine, GameServices services, const std::string& firstScene = "Start");
