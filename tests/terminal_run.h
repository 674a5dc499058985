// The program on the slave side of a pseudo-terminal that is its controlling terminal,
// driven by the test like a user at a terminal. The build names the program (PROGRAM_PATH)
// and what starts it, if anything (PROGRAM_LAUNCHER: wine, which gives a Windows program a
// real console on the terminal; LAUNCHER_SETTING, one environment entry it needs).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "temp_folder.h"

struct terminal_options {
    std::string city_file = "0, 0\n1, 0\n0, 1\n1, 1\n";
    std::string typed_before;              // typed before the program even starts
    std::string input_file;                // standard input from this file, when not empty
    std::vector<std::string> environment;  // "NAME=value", on top of LC_ALL=C.UTF-8; "NAME=" empties it
    std::string program = PROGRAM_PATH;    // what runs, through PROGRAM_LAUNCHER where there is one
    std::vector<std::string> arguments;
    unsigned short columns = 80;
    unsigned short rows = 40;
};

// A wait status that says the program ended by itself with status 0.
inline bool exited_normally(int status)
{
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class terminal_run {
public:
    explicit terminal_run(const terminal_options& options = {})
    {
        folder_.write("citys.txt", options.city_file);
        winsize size = {};
        size.ws_row = options.rows;
        size.ws_col = options.columns;
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0)
            throw std::runtime_error("no pseudo-terminal");
        tcgetattr(slave_, &original_);
        if (!options.typed_before.empty())
            type(options.typed_before);
        if (!options.input_file.empty())
            folder_.write("input.txt", options.input_file);
        pid_ = fork();
        if (pid_ == 0) {
            setsid();
            ioctl(slave_, TIOCSCTTY, 0);
            if (chdir(folder_.path().c_str()) != 0)
                _exit(127);
            int input = options.input_file.empty() ? slave_ : open("input.txt", O_RDONLY);
            dup2(input, STDIN_FILENO);
            dup2(slave_, STDOUT_FILENO);
            dup2(slave_, STDERR_FILENO);
            close(master_);
            rlimit no_core = {0, 0};
            setrlimit(RLIMIT_CORE, &no_core);
            setenv("LC_ALL", "C.UTF-8", 1);
#ifdef LAUNCHER_SETTING
            putenv(const_cast<char*>(LAUNCHER_SETTING));
#endif
            for (const auto& entry : options.environment)
                putenv(const_cast<char*>(entry.c_str()));
            std::vector<char*> argv;
#ifdef PROGRAM_LAUNCHER
            argv.push_back(const_cast<char*>(PROGRAM_LAUNCHER));
#endif
            argv.push_back(const_cast<char*>(options.program.c_str()));
            for (const auto& argument : options.arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }

    ~terminal_run()
    {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(master_);
        close(slave_);
    }

    terminal_run(const terminal_run&) = delete;
    terminal_run& operator=(const terminal_run&) = delete;

    void type(const std::string& keys)
    {
        if (write(master_, keys.data(), keys.size()) != ssize_t(keys.size()))
            throw std::runtime_error("cannot type");
    }

    // Everything the program has shown so far.
    const std::string& screen()
    {
        char buffer[4096];
        pollfd readable = {master_, POLLIN, 0};
        while (poll(&readable, 1, 0) > 0) {
            ssize_t got = read(master_, buffer, sizeof buffer);
            if (got <= 0)
                break;
            output_.append(buffer, std::size_t(got));
        }
        return output_;
    }

    // True once the program shows the key prompt with the terminal switched for the wait
    // (wine's console keeps it switched for as long as it runs).
    bool waiting_for_key(std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        return shows("按任意键继续...", limit);
    }

    // True once the screen holds the text and the terminal does not echo.
    bool shows(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
            // Read what there is first, every time: a terminal nobody reads fills up, and
            // the program stops at its next write.
            bool shown = screen().find(text) != std::string::npos;
            termios mode;
            tcgetattr(slave_, &mode);
            if (!(mode.c_lflag & ECHO) && shown)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    bool still_running()
    {
        int status;
        if (!ended_ && waitpid(pid_, &status, WNOHANG) == pid_) {
            ended_ = true;
            status_ = status;
        }
        return !ended_;
    }

    // The wait status once the program has ended, or -1 when it has not within the limit.
    int ended_with(std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
            if (!still_running())
                return status_;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return -1;
    }

    termios mode() const
    {
        termios now;
        tcgetattr(slave_, &now);
        return now;
    }

    bool mode_as_at_start() const
    {
        termios now = mode();
        return now.c_lflag == original_.c_lflag && now.c_iflag == original_.c_iflag &&
               now.c_oflag == original_.c_oflag && now.c_cc[VMIN] == original_.c_cc[VMIN] &&
               now.c_cc[VTIME] == original_.c_cc[VTIME];
    }

    // True once the terminal's settings are back as they were at the start: wine's console,
    // a process of its own, may put them back a moment after the program has ended.
    bool mode_comes_back(std::chrono::milliseconds limit = std::chrono::seconds(5)) const
    {
        for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
            if (mode_as_at_start())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return mode_as_at_start();
    }

    // Bytes typed that nobody has read: what the shell would get after the program.
    int left_unread() const
    {
        int count = -1;
        ioctl(slave_, FIONREAD, &count);
        return count;
    }

    pid_t pid() const { return pid_; }

private:
    temp_folder folder_;
    int master_ = -1;
    int slave_ = -1;
    pid_t pid_ = -1;
    termios original_{};
    std::string output_;
    bool ended_ = false;
    int status_ = 0;
};
