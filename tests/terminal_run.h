// SPDX-License-Identifier: MIT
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

#include "screen_model.h"
#include "temp_folder.h"

struct terminal_options {
    std::string city_file = "0, 0\n1, 0\n0, 1\n1, 1\n";  // empty: no city file at all
    std::string typed_before;              // typed before the program even starts
    std::string input_file;                // standard input from this file, when not empty
    std::string output_file;               // standard output to this file, when not empty
    bool hangup_ignored = false;           // started with SIGHUP ignored, as nohup does
    std::vector<std::string> environment;  // "NAME=value", on top of LC_ALL=C.UTF-8; "NAME=" empties it
    std::string program = PROGRAM_PATH;    // what runs, through PROGRAM_LAUNCHER where there is one
    std::vector<std::string> arguments;
    unsigned short columns = 80;
    unsigned short rows = 40;
    // Answer the program's questions for the cursor's place as a terminal does, from a
    // screen that already shows shown_before (with the cursor behind it), on the bottom row
    // where in_use is set, as a shell's prompt would be.
    bool answers_cursor = false;
    bool in_use = false;
    std::string shown_before;
};

// A wait status that says the program ended by itself with status 0.
inline bool exited_normally(int status)
{
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class terminal_run {
public:
    explicit terminal_run(const terminal_options& options = {})
        : answers_cursor_(options.answers_cursor), live_(options.columns, options.rows, options.in_use)
    {
        live_.feed(options.shown_before);
        if (!options.city_file.empty())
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
            int output = options.output_file.empty()
                             ? slave_
                             : open(options.output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(output, STDOUT_FILENO);
            dup2(slave_, STDERR_FILENO);
            close(master_);
            if (options.hangup_ignored)
                signal(SIGHUP, SIG_IGN);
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
            if (answers_cursor_) {
                live_.feed(std::string(buffer, std::size_t(got)));
                for (int asked = live_.take_cursor_questions(); asked > 0; --asked)
                    type(live_.cursor_answer());
            }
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

    // True once the program has written the text, whatever the terminal's mode.
    bool printed(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
            if (screen().find(text) != std::string::npos)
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

    // Sets the terminal's mode from outside, as a shell does when it takes the terminal back.
    void set_mode(const termios& mode) { tcsetattr(slave_, TCSANOW, &mode); }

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

    // Bytes typed that the program has not read yet, as the terminal counts them now.
    int unread_now() const
    {
        int count = -1;
        ioctl(slave_, FIONREAD, &count);
        return count;
    }

    // Bytes typed that nobody has read: what the shell gets after the program. The terminal
    // hands typed bytes on a moment later (on a busy machine, some time later), and in line
    // mode a key without Enter would not count yet: so they are read out of line mode,
    // until none has come for a tenth of a second.
    int left_unread() const
    {
        termios now = mode();
        termios reading = now;
        reading.c_lflag &= ~tcflag_t(ICANON | ECHO);
        reading.c_cc[VMIN] = 0;
        reading.c_cc[VTIME] = 0;
        tcsetattr(slave_, TCSANOW, &reading);
        int count = 0;
        pollfd readable = {slave_, POLLIN, 0};
        while (poll(&readable, 1, 100) > 0) {
            char buffer[64];
            ssize_t got = read(slave_, buffer, sizeof buffer);
            if (got <= 0)
                break;
            count += int(got);
        }
        tcsetattr(slave_, TCSANOW, &now);
        return count;
    }

    pid_t pid() const { return pid_; }

    const temp_folder& folder() const { return folder_; }

    // The window narrowed or widened, as a user drags it: the program is told by SIGWINCH.
    void resize(unsigned short columns)
    {
        screen();
        winsize size = {};
        ioctl(master_, TIOCGWINSZ, &size);
        size.ws_col = columns;
        ioctl(master_, TIOCSWINSZ, &size);
        live_.resize(columns);
    }

    // The screen as it stands now, for a run that answers questions for the cursor: every
    // byte drawn as it came, the changes of size at the moments they were made.
    std::vector<std::string> live_lines()
    {
        screen();
        return live_.lines();
    }

    const std::set<std::string>& live_sequences() const { return live_.sequences(); }

private:
    bool answers_cursor_ = false;
    screen_model live_;
    temp_folder folder_;
    int master_ = -1;
    int slave_ = -1;
    pid_t pid_ = -1;
    termios original_{};
    std::string output_;
    bool ended_ = false;
    int status_ = 0;
};
