// SPDX-License-Identifier: MIT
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

#ifndef LINE_END
// Starts a program as a child process in a given folder and gathers what it writes, how it ended
// and what it used. run_program passes a temp_folder's path on to run_program_in, which forks,
// wires up the child's streams and replaces the child with the program. The parent then reads both
// pipes until they end or the time is up, and only after that waits for the child. A result with
// exit_code -1 and signal 0 means that the pipes could not be made.
#define LINE_END "\n"
#endif

std::string with_line_ends(const std::string& text)
{
    std::string converted;
    for (char c : text) {
        if (c == '\n')
            converted += LINE_END;
        else
            converted += c;
    }
    return converted;
}

program_result run_program(const temp_folder& folder, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment, output_to output, const std::string& program)
{
    return run_program_in(folder.path(), program, arguments, environment, output);
}

program_result run_program_in(const std::filesystem::path& folder, const std::string& program,
                              const std::vector<std::string>& arguments,
                              const std::vector<std::string>& environment, output_to output)
{
    program_result result;
    int pipe_ends[2];
    int error_ends[2];
    if (pipe(pipe_ends) != 0 || pipe(error_ends) != 0)
        return result;
    // Closed before the fork, so that neither process holds a reading end and the program's writes
    // to the pipe fail.
    if (output == output_to::gone_reader)
        close(pipe_ends[0]);
    pid_t child = fork();
    if (child == 0) {
        setsid();
        // 127 is also the code when execv fails, as shells report a command they cannot start.
        if (chdir(folder.c_str()) != 0)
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
        dup2(error_ends[1], STDERR_FILENO);
        close(error_ends[0]);
        close(error_ends[1]);
#ifdef LAUNCHER_SETTING
        putenv(const_cast<char*>(LAUNCHER_SETTING));
#endif
        // putenv keeps the pointer instead of copying; the strings last until execv, which is long
        // enough.
        for (const auto& entry : environment)
            putenv(const_cast<char*>(entry.c_str()));
        std::vector<char*> argv;
#ifdef PROGRAM_LAUNCHER
        argv.push_back(const_cast<char*>(PROGRAM_LAUNCHER));
#endif
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const auto& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        // execv finds the end of the arguments by this null pointer. With a launcher defined,
        // argv[0] is the launcher and the program is its first argument.
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only if execv fails; _exit skips the exit handlers and stream buffers copied
        // from the test process.
        _exit(127);
    }
    // While the parent held a writing end, its reads would never see the end of the stream.
    close(pipe_ends[1]);
    close(error_ends[1]);
    // Both streams at once, so that neither pipe fills up and stalls the program.
    pollfd streams[2] = {{output == output_to::gone_reader ? -1 : pipe_ends[0], POLLIN, 0}, {error_ends[0], POLLIN, 0}};
    std::string* kept[2] = {&result.output, &result.errors};
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    char buffer[4096];
    while (streams[0].fd >= 0 || streams[1].fd >= 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            // After 300 seconds the child is killed, so the wait below returns and signal holds
            // SIGKILL.
            kill(child, SIGKILL);
            break;
        }
        if (poll(streams, 2, int(left.count())) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int k = 0; k < 2; ++k) {
            // A hang-up can come with bytes still in the pipe, so it leads to a read too; a read
            // of 0 bytes ends the stream.
            if (streams[k].fd < 0 || !(streams[k].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            ssize_t got = read(streams[k].fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                close(streams[k].fd);
                streams[k].fd = -1;
                continue;
            }
            kept[k]->append(buffer, std::size_t(got));
        }
    }
    for (const pollfd& stream : streams)
        if (stream.fd >= 0)
            close(stream.fd);
    int status = 0;
    rusage usage = {};
    // wait4 gives the usage of this one child, where getrusage would add up all children waited
    // for.
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status))
        result.exit_code = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    result.peak_kb = usage.ru_maxrss;
    result.page_faults = usage.ru_minflt + usage.ru_majflt;
    return result;
}
