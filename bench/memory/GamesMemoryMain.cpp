// The desktop program as a player runs it, with an observer that prints the process's memory
// each time the driver of --games has played a game to its end (make bench runs it with
// --play hard --games 100, bench/desktop-memory.sh):
//   memory game=N rss_kb=... peak_rss_kb=... heap_kb=...
#include <cstdio>
#include <memory>

#include "app/desktop/DesktopProgram.h"
#include "bench/memory/ProcessMemory.h"

namespace {

class MemoryAfterGames final : public app::LoopObserver {
  public:
    void windowOpened(unsigned long) override {}
    void beforeFrame() override {}
    void shotWritten(const std::string&) override {}
    void gameFinished(int games) override {
        const bench::ProcessMemory m = bench::ReadProcessMemory();
        std::printf("memory game=%d rss_kb=%zu peak_rss_kb=%zu heap_kb=%zu\n", games, m.rssKb,
                    m.peakRssKb, m.heapKb);
        std::fflush(stdout);
    }
};

}  // namespace

int main(int argc, char** argv) {
    return app::RunDesktopProgram(
        argc, argv, [](eng::Engine&) { return std::make_unique<MemoryAfterGames>(); });
}
