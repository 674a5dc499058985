// Running the program under test as a user would, minus the terminal.
#include "program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

// Forks a child that execs the program with its standard output on a pipe, while the parent drains
// that pipe until end of file and only then reaps the child. Reading first matters: a child that
// fills the pipe would block, and a wait begun before the reading would never return. When the
// pipe cannot be made, the result keeps its defaults.
program_result run_program(const temp_folder& folder, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment, output_to output)
{
    program_result result;
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0)
        return result;
    // Closed before the fork, so neither process holds a read end and the program's writes meet a
    // broken pipe.
    if (output == output_to::gone_reader)
        close(pipe_ends[0]);
    pid_t child = fork();
    if (child == 0) {
        setsid();
        if (chdir(folder.path().c_str()) != 0)
            _exit(127);
        int nothing = open("/dev/null", O_RDWR);
        dup2(nothing, STDIN_FILENO);
        close(nothing);
        if (output == output_to::closed)
            close(STDOUT_FILENO);
        else
            dup2(pipe_ends[1], STDOUT_FILENO);
        if (output != output_to::gone_reader)
            close(pipe_ends[0]);
        close(pipe_ends[1]);
        // putenv keeps the pointer itself, so the strings must live until execv copies them.
        for (const auto& entry : environment)
            putenv(const_cast<char*>(entry.c_str()));
        std::vector<char*> argv;
#ifdef PROGRAM_LAUNCHER
        argv.push_back(const_cast<char*>(PROGRAM_LAUNCHER));
#endif
        argv.push_back(const_cast<char*>(PROGRAM_PATH));
        for (const auto& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails; _exit leaves the stdio buffers copied from the parent
        // unflushed.
        _exit(127);
    }
    // While the parent held this write end, read would never report end of file.
    close(pipe_ends[1]);
    if (output != output_to::gone_reader) {
        // One limit for the whole output: each pass waits only for what remains of the 300
        // seconds.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(300);
        char buffer[4096];
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                result.timed_out = true;
                kill(child, SIGKILL);
                break;
            }
            pollfd readable = {pipe_ends[0], POLLIN, 0};
            if (poll(&readable, 1, int(left.count())) < 0 && errno != EINTR)
                break;
            ssize_t got = read(pipe_ends[0], buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            result.output.append(buffer, std::size_t(got));
        }
        close(pipe_ends[0]);
    }
    int status = 0;
    rusage usage = {};
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    // After a death by signal exit_code keeps its default.
    if (WIFEXITED(status))
        result.exit_code = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    result.peak_kb = usage.ru_maxrss;
    return result;
}
