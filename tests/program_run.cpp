// Running the program under test as a user would, minus the terminal.
#include "program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

program_result run_program(const temp_folder& folder, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment)
{
    program_result result;
    int output[2];
    if (pipe(output) != 0)
        return result;
    pid_t child = fork();
    if (child == 0) {
        setsid();
        if (chdir(folder.path().c_str()) != 0)
            _exit(127);
        int nothing = open("/dev/null", O_RDWR);
        dup2(nothing, STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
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
        _exit(127);
    }
    close(output[1]);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    char buffer[4096];
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.timed_out = true;
            kill(child, SIGKILL);
            break;
        }
        pollfd readable = {output[0], POLLIN, 0};
        if (poll(&readable, 1, int(left.count())) < 0 && errno != EINTR)
            break;
        ssize_t got = read(output[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        result.output.append(buffer, std::size_t(got));
    }
    close(output[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status))
        result.exit_code = WEXITSTATUS(status);
    return result;
}
