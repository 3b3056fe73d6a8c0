// The kill test's writer: opens the preferences file named on the command line and performs the
// record writes of RecordSequence.h one after another, until killed or until the count given as
// the second argument is reached. Before write n it reports "n\n" on standard output with a single
// unbuffered write, so the parent knows which write a kill may have interrupted.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/system/FilePrefs.h"
#include "tests/crash/RecordSequence.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s STORE [WRITES]\n", argv[0]);
        return 2;
    }
    const long limit = argc > 2 ? std::atol(argv[2]) : -1;
    eng::FilePrefs store(argv[1]);
    for (long n = 0; limit < 0 || n < limit; ++n) {
        std::string line = std::to_string(n) + "\n";
        if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return 3;
        crashtest::ApplyWrite(store, static_cast<int>(n));
        if (!store.waitWritten(std::chrono::seconds(30))) return 4;
    }
    return 0;
}
