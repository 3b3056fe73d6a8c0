/*
 * Chooses the asset folder by precedence, without checking that it exists, and finds the running
 * program's path through Linux's /proc.
 */
#include "app/desktop/AssetFolder.h"

#include <filesystem>

namespace app {

std::string AssetFolder(const std::string& option, const char* env, const std::string& program,
                        const std::string& fromProgram) {
    if (!option.empty()) return option;
    if (env && *env) return env;
    if (program.empty()) return "";
    namespace fs = std::filesystem;
    // Tidied as text alone: links are not followed and the folder need not exist.
    return (fs::path(program).parent_path() / fromProgram).lexically_normal().string();
}

std::string RunningProgram() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? "" : self.string();
}

}  // namespace app
