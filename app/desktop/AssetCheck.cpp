/*
 * Finds out which files the game needs by booting it on a throwaway engine and reading back what
 * it registered, then looks for each one in the folder. The list thus follows the registrations by
 * itself.
 */
#include "app/desktop/AssetCheck.h"

#include <cstdio>
#include <filesystem>
#include <set>

#include "platform/Engine.h"
#include "platform/gl/TextureStore.h"
#include "scenes/Boot.h"

namespace app {

namespace {

// Every file the renderer and the sound device will load, in order of name.
std::set<std::string> NeededFiles() {
    eng::Engine scratch;  // only to list what the game registers
    BootGame(scratch, GameServices{}, "");
    // The font is neither a sprite nor a clip, so it is put in by hand.
    std::set<std::string> files{gl::TextureStore::kUiFontFile};
    for (const auto& [path, sprite] : scratch.resources().sprites())
        if (!sprite->file.empty()) files.insert(sprite->file);
    for (const auto& [name, clip] : scratch.resources().clips())
        if (!clip->file.empty()) files.insert(clip->file);
    return files;
}

}  // namespace

std::string MissingAsset(const std::string& dir) {
    namespace fs = std::filesystem;
    // With an error code the file tests do not throw; a path that cannot be examined counts as
    // missing.
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        return "no asset folder at " + dir + " (give one with --assets DIR or TWINPATH_ASSETS)";
    const std::set<std::string> files = NeededFiles();
    std::string first;
    size_t missing = 0;
    // missing++ runs only for absent files and is 0 just once, so the first name is kept: with
    // three absent, the message names one and counts 2 more.
    for (const std::string& f : files)
        if (!fs::is_regular_file(fs::path(dir) / f, ec) && missing++ == 0) first = f;
    if (missing == 0) return "";
    return "the asset folder " + dir + " is incomplete: it has no " + first +
           (missing > 1 ? " (and " + std::to_string(missing - 1) + " more files are missing)" : "");
}

bool CheckAssetFolder(const std::string& dir) {
    const std::string missing = MissingAsset(dir);
    if (!missing.empty()) std::fprintf(stderr, "twinpath: %s\n", missing.c_str());
    return missing.empty();
}

}  // namespace app
