// Runs a program of the build as a user would, and catches what it says and how it ends.
#pragma once

#include <string>
#include <vector>

namespace gametest {

struct ProgramRun {
    int status = -1;  // exit status, or 128 + the signal that ended it
    std::string out, err;
};

// Runs argv[0] with argv, with `env` ("NAME=value") added to this process's environment. With
// `interruptAfterLines` above 0 it gets a Ctrl-C (SIGINT) once it has printed that many lines.
ProgramRun RunProgram(const std::vector<std::string>& argv,
                      const std::vector<std::string>& env = {}, int interruptAfterLines = 0);

}  // namespace gametest
