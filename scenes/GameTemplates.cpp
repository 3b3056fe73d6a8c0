// Sprites and sound clips of the menu, the panels and the play screen. The asset build draws
// each picture under the file name given here.
#include "scenes/GameContent.h"
#include "scenes/Scenes.h"

namespace {

struct SpriteDef {
    const char* path;
    int width, height;
};

// Panel and button pictures (pixels at the 1080 x 1920 reference size).
constexpr SpriteDef kSprites[] = {
    {"Menu/help_en", 960, 1440},
    {"Menu/help_zh", 960, 1440},
    {"Sprite/Mahjong/MainMenu/menu_back", 1080, 1920},
    {"Sprite/Mahjong/MainMenu/pb_easy", 600, 180},
    {"Sprite/Mahjong/MainMenu/pb_hard", 600, 180},
    {"Sprite/Mahjong/MainMenu/pb_help", 600, 180},
    {"Sprite/Mahjong/MainMenu/pb_settings", 180, 180},
    {"Sprite/Mahjong/MainMenu/pb_stats", 180, 180},
    {"Sprite/Mahjong/MainMenu/dialog", 960, 1600},
    {"Sprite/Mahjong/MainMenu/pb_choice", 440, 170},
    {"Sprite/Mahjong/MainMenu/pb_back", 440, 170},
    {"Sprite/Mahjong/MainMenu/pb_reset", 440, 170},
    {"Sprite/Mahjong/MainMenu/playback", 1024, 1024},
    {"Sprite/Mahjong/MainMenu/play_top", 1080, 340},
    {"Sprite/Mahjong/MainMenu/pbp_home", 128, 128},
    {"Sprite/Mahjong/MainMenu/pbp_hint", 128, 128},
    {"Sprite/Mahjong/MainMenu/pbp_reshuffle", 128, 128},
    {"Sprite/Mahjong/MainMenu/pbp_pause", 128, 128},
    {"Sprite/Mahjong/MainMenu/pbp_sound_on", 128, 128},
    {"Sprite/Mahjong/MainMenu/pbp_sound_off", 128, 128},
    {"Sprite/Mahjong/MainMenu/done_clear", 840, 900},
    {"Sprite/Mahjong/MainMenu/done_again", 320, 140},
    {"Sprite/Mahjong/MainMenu/done_home", 320, 140},
};

// Clips of the play screen's sound cues, named like the slots they fill.
constexpr struct {
    const char* name;
    float seconds;
} kClips[] = {
    {"AudioPaired", 0.4f}, {"AudioDick", 0.15f}, {"AudioFinal", 1.5f}, {"AudioGameOver", 1.2f},
    {"AudioGood", 0.6f},   {"AudioStart", 0.8f}, {"AudioShift", 0.5f}, {"AudioNext", 0.3f},
};

}  // namespace

void RegisterGameTemplates(eng::Engine& engine) {
    eng::Resources& res = engine.resources();
    for (const SpriteDef& s : kSprites) {
        eng::Sprite sprite;
        sprite.path = s.path;
        sprite.file = std::string(s.path) + ".png";
        sprite.width = s.width;
        sprite.height = s.height;
        res.addSprite(sprite);
    }
    for (const auto& c : kClips) {
        eng::AudioClip clip;
        clip.name = c.name;
        clip.file = std::string("Audio/") + c.name + ".wav";
        clip.seconds = c.seconds;
        res.addClip(clip);
    }
}
