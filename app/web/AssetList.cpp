// Writes every asset file the game registers (sprites and sound clips), one a line, to the file
// named by the first argument: the web build ships exactly these. The next three name files for
// what the first screens (the start-up scene and the menu) show: in every language, only in
// English, only in Chinese. The page downloads those of its player's language before its first
// frame and the rest after it, the other language's pictures among them.
// Usage: tp_asset_list ALL FIRST FIRST_ENGLISH FIRST_CHINESE
// Runs under node at build time.
#include <cstdio>
#include <set>
#include <string>

#include "platform/Engine.h"
#include "scenes/Boot.h"

namespace {

// The pictures the scene shows now: the UI's, and the world's when a camera looks at it.
void CollectShown(const eng::Engine& engine, std::set<std::string>& files) {
    const bool world = engine.mainCamera() != nullptr;
    engine.forEachObject([&](const eng::GameObject& o) {
        if (o.markedForDestroy() || !o.activeInHierarchy()) return;
        if (auto* s = o.getComponent<eng::SpriteRenderer>(); world && s && s->sprite)
            files.insert(s->sprite->file);
        if (auto* i = o.getComponent<eng::UiImage>(); i && i->sprite) files.insert(i->sprite->file);
        if (auto* m = o.getComponent<eng::MeshRenderer>(); world && m && m->texture)
            files.insert(m->texture->file);
    });
}

// What the start-up scene and the menu show over their first seconds in a language.
void CollectFirstScreens(const std::string& language, std::set<std::string>& files) {
    eng::Engine engine;
    engine.system().language = language;
    BootGame(engine, {});
    for (int frame = 0; frame < 60 * 4; ++frame) {
        const std::string before = engine.sceneName();
        engine.frame(1.0f / 60.0f);
        // A scene built at the end of this frame has not had its first steps yet: what it
        // hides in them (the menu's help picture) is not on its screens.
        if (engine.sceneName() == before) CollectShown(engine, files);
    }
}

bool WriteLines(const char* path, const std::set<std::string>& lines) {
    std::FILE* out = std::fopen(path, "w");
    if (!out) return false;
    for (const std::string& f : lines)
        if (!f.empty()) std::fprintf(out, "%s\n", f.c_str());
    return std::fclose(out) == 0;
}

}  // namespace

// What `of` holds and `common` does not.
std::set<std::string> Without(const std::set<std::string>& of,
                              const std::set<std::string>& common) {
    std::set<std::string> rest;
    for (const std::string& f : of)
        if (!common.count(f)) rest.insert(f);
    return rest;
}

int main(int argc, char** argv) {
    if (argc < 5) return 2;
    eng::Engine engine;
    BootGame(engine, {}, "");
    std::set<std::string> files;
    for (const auto& [path, sprite] : engine.resources().sprites())
        files.insert(sprite->file);
    for (const auto& [name, clip] : engine.resources().clips())
        files.insert(clip->file);
    // Every language other than Chinese shows the English pictures.
    std::set<std::string> english, chinese;
    CollectFirstScreens("English", english);
    CollectFirstScreens("Chinese", chinese);
    std::set<std::string> common;
    for (const std::string& f : english)
        if (chinese.count(f)) common.insert(f);
    return WriteLines(argv[1], files) && WriteLines(argv[2], common) &&
                   WriteLines(argv[3], Without(english, common)) &&
                   WriteLines(argv[4], Without(chinese, common))
               ? 0
               : 1;
}
