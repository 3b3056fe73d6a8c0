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

// When the object templates (with their sprites and clips) are registered: at boot, or later,
// when the first scene that uses them is built or the program calls RegisterTemplates() (the
// start-up scene uses none of them, so a program that starts there can have its first frame
// sooner and register them on a frame to spare).
enum class Templates { AtBoot, Later };

// Sets up a whole game on a fresh engine: its services, the game's state, every scene and
// (`templates`) every object template; then builds `firstScene` ("Start" for a player; empty:
// none yet). False, with nothing built, when no scene has that name.
bool BootGame(eng::Engine& engine, GameServices services, const std::string& firstScene = "Start",
              Templates templates = Templates::AtBoot);
// Registers the object templates, sprites and clips of the menu, the play scene and their
// decorations, unless they are already.
void RegisterTemplates(eng::Engine& engine);
