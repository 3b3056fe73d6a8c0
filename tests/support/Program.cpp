/*
 * Runs another program to its end and collects its output and exit status. Standard output comes
 * through a pipe, read as it arrives so that lines can be counted for the interrupt. Standard
 * error goes to a temporary file, so the child cannot block on a second pipe that nobody is
 * reading.
 */
#include "tests/support/Program.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

extern char** environ;

namespace gametest {

namespace {

// This process's environment with `extra` added; a name given in `extra` replaces its value.
std::vector<std::string> Environment(const std::vector<std::string>& extra) {
    std::vector<std::string> out;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // Keeps the '=' in the name, so an extra "PATH=x" replaces PATH but leaves PATHEXT alone.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        if (std::none_of(extra.begin(), extra.end(),
                         [&](const std::string& x) { return x.rfind(name, 0) == 0; }))
            out.push_back(entry);
    }
    out.insert(out.end(), extra.begin(), extra.end());
    return out;
}

// The pointers lead into the given strings, which must outlive them unchanged. The closing null
// marks the end of the list for execve.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

ProgramRun RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                      int interruptAfterLines) {
    ProgramRun r;
    // Built before the fork, since allocating memory in the child is not async-signal-safe.
    std::vector<std::string> args = argv, vars = Environment(env);
    std::vector<char*> argp = Pointers(args), envp = Pointers(vars);
    char errPath[] = "/tmp/tp_program_err_XXXXXX";
    const int errFd = mkstemp(errPath);
    int out[2];
    if (errFd < 0 || pipe(out) != 0) return r;
    const pid_t pid = fork();
    if (pid < 0) return r;
    if (pid == 0) {  // only async-signal-safe calls until exec
        dup2(out[1], STDOUT_FILENO);
        dup2(errFd, STDERR_FILENO);
        close(out[0]);
        execve(argp[0], argp.data(), envp.data());
        _exit(127);
    }
    // While the parent holds a write end open, read would never report the end of the output.
    close(out[1]);
    close(errFd);
    int lines = 0;
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) {
        r.out.append(buf, static_cast<size_t>(n));
        const int before = lines;
        lines += static_cast<int>(std::count(buf, buf + n, '\n'));
        // Fires once, on the read that crosses the limit: with a limit of 3, going from 2 lines to
        // 5 sends SIGINT, and going from 5 to 6 does not.
        if (interruptAfterLines > 0 && before < interruptAfterLines && lines >= interruptAfterLines)
            kill(pid, SIGINT);
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // Follows the shell's convention: a child ended by SIGINT, signal 2, gives 130.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream err(errPath);
    std::stringstream text;
    text << err.rdbuf();
    r.err = text.str();
    unlink(errPath);
    return r;
}

}  // namespace gametest
