// SPDX-License-Identifier: MIT
// The program on the slave side of a pseudo-terminal that is its controlling terminal,
// driven by the test like a user at a terminal: started on its own, or as the job of a small
// shell, in the foreground or in the background. The build names the program (PROGRAM_PATH)
// and what starts it, if anything (PROGRAM_LAUNCHER: wine, which gives a Windows program a
// real console on the terminal; LAUNCHER_SETTING, one environment entry it needs).
#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <termios.h>

#include <chrono>
#include <string>
#include <vector>

#include "temp_folder.h"

// How the program is started on the terminal.
enum class job_start {
    alone,       // as the session leader itself, with no shell
    foreground,  // as a shell's job in the foreground, as a shell runs a command
    background,  // as a shell's job in the background, as `command &` runs it
};

struct terminal_options {
    std::string city_file = "0, 0\n1, 0\n0, 1\n1, 1\n";  // empty: none
    bool city_file_piped = false;          // citys.txt a named pipe, which feed_city_file fills
    std::string typed_before;              // typed before the program even starts
    std::string input_file;                // standard input from this file, when not empty
    std::string output_file;               // standard output to this file, when not empty
    std::vector<int> closed;               // standard descriptors closed, as <&- >&- 2>&- do
    bool hangup_ignored = false;           // started with SIGHUP ignored, as nohup does
    std::vector<std::string> environment;  // "NAME=value", on top of LC_ALL=C.UTF-8; "NAME=" empties it
    std::string program = PROGRAM_PATH;    // what runs, through PROGRAM_LAUNCHER where there is one
    // The program on one processor with a busy loop at the test's own priority, the program
    // at the lowest, as on a slow or busy machine: the largest search then takes seconds
    // (more where other work shares that processor too, so the tests of such runs wait
    // minutes at most).
    bool slowed = false;
    std::vector<std::string> arguments;
    unsigned short columns = 80;
    unsigned short rows = 40;
    job_start job = job_start::alone;
    // What the terminal sends a tenth of a second after it is asked where its cursor is
    // (ESC [ 6 n), as a terminal at the end of a slow link answers; empty: it never answers.
    std::string late_cursor_answer;
};

// A wait status that says the program ended by itself with status 0.
inline bool exited_normally(int status)
{
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class terminal_run {
public:
    explicit terminal_run(const terminal_options& options = {});

    ~terminal_run();

    terminal_run(const terminal_run&) = delete;
    terminal_run& operator=(const terminal_run&) = delete;

    void type(const std::string& keys);

    // Everything the program has shown so far.
    const std::string& screen();

    // True once the program shows the key prompt with the terminal switched for the wait
    // (wine's console keeps it switched for as long as it runs).
    bool waiting_for_key(std::chrono::milliseconds limit = std::chrono::seconds(10));

    // True once the screen holds the text and the terminal does not echo.
    bool shows(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(10));

    // True once the program has written the text, whatever the terminal's mode.
    bool printed(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(10));

    bool still_running();

    // The wait status once the program has ended, or -1 when it has not within the limit.
    int ended_with(std::chrono::milliseconds limit = std::chrono::seconds(10));

    // The job's state as the system has it: 'R' running, 'S' sleeping, 'T' stopped, and so
    // on; 0 once it has gone.
    char state() const { return char(stat_field(3)); }

    // The processor time the program has used so far, in clock ticks.
    long long cpu_ticks() const { return stat_field(14) + stat_field(15); }

    // How often the program has given up the processor so far (to wait, or stopped): where
    // this grew and the program is stopped, it has run and stopped again.
    long long times_off_the_processor() const;

    // True once the program is stopped.
    bool stopped(std::chrono::milliseconds limit = std::chrono::seconds(10));

    // True once the program itself runs and waits for something, which the system says.
    bool sleeping(std::chrono::milliseconds limit = std::chrono::seconds(10));

    // Writes the named pipe that citys.txt is, and closes it: the end of the city file.
    void feed_city_file(const std::string& bytes);

    // The shell's fg: the job gets the terminal, and is continued where it is stopped (a
    // job that runs gets no SIGCONT, as from bash).
    void foreground() { tell_shell('f'); }

    // The shell's bg: a stopped job is continued, and stays in the background.
    void background() { tell_shell('b'); }

    // Sends the program a signal, as kill does: through its shell where it has one, which
    // alone knows whether the program is still there to get it.
    void signal(int signal_number);

    // Sets the terminal's mode from outside, as a shell does when it takes the terminal back.
    void set_mode(const termios& mode) { tcsetattr(slave_, TCSANOW, &mode); }

    termios mode() const;

    bool mode_as_at_start() const;

    // True once the terminal's settings are back as they were at the start: wine's console,
    // a process of its own, may put them back a moment after the program has ended.
    bool mode_comes_back(std::chrono::milliseconds limit = std::chrono::seconds(5)) const;

    // Bytes typed that the program has not read yet, as the terminal counts them now.
    int unread_now() const;

    // Bytes typed that nobody has read: what the shell gets after the program. The terminal
    // hands typed bytes on a moment later (on a busy machine, some time later), and in line
    // mode a key without Enter would not count yet: so they are read out of line mode,
    // until none has come for a tenth of a second.
    int left_unread() const;

    // The program itself, also where a shell started it: for looking at it, not for
    // signals (signal() sends those).
    pid_t pid() const { return program_pid_; }

    const temp_folder& folder() const { return folder_; }

private:
    // In the child: the program, with the standard streams the options give it.
    void start_program(const terminal_options& options, std::vector<std::string>& environment,
                       std::vector<char*>& argv);

    // In the child: the processor it runs on now becomes its only one, and a busy loop of its
    // own shares it, at the priority the child has; the child itself goes down to the
    // lowest. The loop ends with the program. Both stay in one session, where the system
    // weighs their priorities against each other.
    static void share_a_processor();

    // In the child: a shell of a few lines with job control. It starts the program as a job
    // of its own, in the foreground or the background; takes the terminal back when the job
    // stops, as shells do (leaving its modes as the job left them); gives it back and
    // continues the job at the test's fg, continues it at bg; and ends as the job ended.
    [[noreturn]] void run_shell(const terminal_options& options, std::vector<std::string>& environment,
                                std::vector<char*>& argv, int commands, int news);

    void tell_shell(char command);

    // In the shell: whether its job is stopped, as the system has it.
    static bool job_is_stopped(pid_t job);

    // A field of the program's line in /proc, counted from 1 as proc(5) counts them; the
    // state as its character.
    long long stat_field(int field) const;

    temp_folder folder_;
    std::string program_path_;
    std::string late_answer_;
    std::size_t answered_to_ = 0;
    bool answer_due_ = false;
    std::chrono::steady_clock::time_point answer_at_;
    int master_ = -1;
    int slave_ = -1;
    int commands_ = -1;
    pid_t pid_ = -1;
    pid_t program_pid_ = -1;
    termios original_{};
    std::string output_;
    bool ended_ = false;
    int status_ = 0;
};
