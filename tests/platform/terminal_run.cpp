// SPDX-License-Identifier: MIT
// The program on a pseudo-terminal, started on its own or as the job of a small shell, and
// what the test sees of it and of the terminal.
#include "terminal_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

// Starts the program on the slave side of a pseudo-terminal and lets a test type, read and send
// signals from the master side. The child either becomes the program or stays as a small shell
// with the program as its job; then one pipe brings back the job's process number and another
// carries one-byte commands. pid_ is the child that is waited for, program_pid_ the one looked up
// in /proc, and they differ only under the shell. The waiting methods poll until a deadline, and
// those that wait for output, an end or a stop call screen() each turn, which drains the terminal
// and answers cursor questions.
terminal_run::terminal_run(const terminal_options& options) : late_answer_(options.late_cursor_answer)
{
    if (!options.city_file.empty())
        folder_.write("citys.txt", options.city_file);
    if (options.city_file_piped && mkfifo((folder_.path() / "citys.txt").c_str(), 0600) != 0)
        throw std::runtime_error("no named pipe");
    program_path_ = options.program;
    winsize size = {};
    size.ws_row = options.rows;
    size.ws_col = options.columns;
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0)
        throw std::runtime_error("no pseudo-terminal");
    // Taken before the child exists, so mode_as_at_start() compares with a mode the program has
    // had no chance to change.
    tcgetattr(slave_, &original_);
    if (!options.typed_before.empty())
        type(options.typed_before);
    if (!options.input_file.empty())
        folder_.write("input.txt", options.input_file);
    int commands[2], news[2];
    if (pipe(commands) != 0 || pipe(news) != 0)
        throw std::runtime_error("no pipe");
    // Everything the child needs is made before it is started.
    std::vector<std::string> environment = {"LC_ALL=C.UTF-8"};
#ifdef LAUNCHER_SETTING
    environment.push_back(LAUNCHER_SETTING);
#endif
    // The test's own entries come last because putenv runs in this order and a later entry
    // replaces an earlier one: LC_ALL=zh_CN.GBK wins over the C.UTF-8 above.
    environment.insert(environment.end(), options.environment.begin(), options.environment.end());
    std::vector<std::string> words;
#ifdef PROGRAM_LAUNCHER
    words.push_back(PROGRAM_LAUNCHER);
#endif
    words.push_back(options.program);
    words.insert(words.end(), options.arguments.begin(), options.arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of words, so words must not change or go away before the exec.
    for (auto& word : words)
        argv.push_back(&word[0]);
    argv.push_back(nullptr);

    pid_ = fork();
    if (pid_ == 0) {
        // Only a session leader without a controlling terminal can take one, so setsid must come
        // before TIOCSCTTY.
        setsid();
        ioctl(slave_, TIOCSCTTY, 0);
        if (chdir(folder_.path().c_str()) != 0)
            _exit(127);
        close(master_);
        // While the child held this write end, the shell could never see the end of its commands.
        close(commands[1]);
        close(news[0]);
        if (options.job == job_start::alone)
            start_program(options, environment, argv);
        run_shell(options, environment, argv, commands[0], news[1]);
    }
    close(commands[0]);
    // With the parent's copy open, the read below would wait forever if the shell died before it
    // sent the number.
    close(news[1]);
    commands_ = commands[1];
    program_pid_ = pid_;
    if (options.job != job_start::alone && read(news[0], &program_pid_, sizeof program_pid_) != sizeof program_pid_)
        throw std::runtime_error("the shell did not start the program");
    close(news[0]);
}

terminal_run::~terminal_run()
{
    // Only the child not yet waited for is killed: any other number may belong to
    // another process by now. A shell's job goes with the shell.
    if (pid_ > 0 && !ended_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    close(commands_);
    close(master_);
    close(slave_);
}

// Bytes written to the master arrive as keystrokes, so the terminal's current mode decides whether
// they are echoed, held until a line end or turned into signals.
void terminal_run::type(const std::string& keys)
{
    if (write(master_, keys.data(), keys.size()) != ssize_t(keys.size()))
        throw std::runtime_error("cannot type");
}

const std::string& terminal_run::screen()
{
    char buffer[4096];
    pollfd readable = {master_, POLLIN, 0};
    // A timeout of 0 takes what is there and never waits. output_ keeps everything since the
    // start, so a search in it also finds old text.
    while (poll(&readable, 1, 0) > 0) {
        ssize_t got = read(master_, buffer, sizeof buffer);
        if (got <= 0)
            break;
        output_.append(buffer, std::size_t(got));
    }
    // A question for the cursor, answered late where the terminal answers at all.
    std::size_t asked = output_.find("\x1b[6n", answered_to_);
    if (asked != std::string::npos && !late_answer_.empty()) {
        // The first call that sees the question only sets the time; a call at least 100 ms later
        // sends the answer. It therefore needs repeated calls, as the polling loops make.
        if (!answer_due_)
            answer_at_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        answer_due_ = true;
        if (std::chrono::steady_clock::now() >= answer_at_) {
            type(late_answer_);
            // The next search begins one byte past this question, so each one is answered once: a
            // question at 40 moves the search to 41.
            answered_to_ = asked + 1;
            answer_due_ = false;
        }
    }
    return output_;
}

bool terminal_run::waiting_for_key(std::chrono::milliseconds limit)
{
    return shows("按任意键继续...", limit);
}

bool terminal_run::shows(const std::string& text, std::chrono::milliseconds limit)
{
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
        // Read what there is first, every time: a terminal nobody reads fills up, and
        // the program stops at its next write.
        bool shown = screen().find(text) != std::string::npos;
        // The text alone is not enough: with echo still on, the program has not yet switched the
        // terminal for reading a key.
        if (!(mode().c_lflag & ECHO) && shown)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

bool terminal_run::printed(const std::string& text, std::chrono::milliseconds limit)
{
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
        if (screen().find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

bool terminal_run::still_running()
{
    int status;
    // A child can be collected only once, so the status is kept and ended_ prevents a second wait.
    // Under a shell this is the shell's end, which repeats that of the job.
    if (!ended_ && waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        status_ = status;
    }
    return !ended_;
}

// Gives the raw wait status, to be taken apart with WIFEXITED and its kin, or -1 when the time
// runs out. Output written after the last drain is picked up by the next screen() call.
int terminal_run::ended_with(std::chrono::milliseconds limit)
{
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
        screen();
        if (!still_running())
            return status_;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
}

bool terminal_run::stopped(std::chrono::milliseconds limit)
{
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
        screen();
        if (state() == 'T')
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

bool terminal_run::sleeping(std::chrono::milliseconds limit)
{
    std::error_code error;
    std::filesystem::path program = std::filesystem::canonical(program_path_, error);
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
        // Until the exec, the new process still runs the test's own binary, and a launcher would
        // show its own; comparing the link keeps their sleep from counting as the program's.
        std::filesystem::path running =
            std::filesystem::read_symlink("/proc/" + std::to_string(program_pid_) + "/exe", error);
        if (!error && running == program && state() == 'S')
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void terminal_run::feed_city_file(const std::string& bytes)
{
    // On a named pipe, the open waits until the program opens it for reading, and closing at the
    // end of this method gives the reader its end of file.
    std::ofstream pipe(folder_.path() / "citys.txt", std::ios::binary);
    pipe << bytes;
}

void terminal_run::signal(int signal_number)
{
    // The shell collects the job, so only the shell knows that the number still belongs to it. The
    // order takes two bytes: SIGTERM goes as 's' and then 15.
    if (pid_ != program_pid_) {
        tell_shell('s');
        tell_shell(char(signal_number));
    } else if (still_running()) {
        kill(pid_, signal_number);
    }
}

termios terminal_run::mode() const
{
    termios now;
    tcgetattr(slave_, &now);
    return now;
}

bool terminal_run::mode_as_at_start() const
{
    termios now = mode();
    return now.c_lflag == original_.c_lflag && now.c_iflag == original_.c_iflag &&
           now.c_oflag == original_.c_oflag && now.c_cc[VMIN] == original_.c_cc[VMIN] &&
           now.c_cc[VTIME] == original_.c_cc[VTIME];
}

bool terminal_run::mode_comes_back(std::chrono::milliseconds limit) const
{
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
        if (mode_as_at_start())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One last look after the deadline, so even a limit of zero checks once.
    return mode_as_at_start();
}

int terminal_run::unread_now() const
{
    int count = -1;
    ioctl(slave_, FIONREAD, &count);
    return count;
}

int terminal_run::left_unread() const
{
    termios now = mode();
    termios reading = now;
    // In line mode a lone y without a line end would not be readable; with ICANON off every
    // waiting byte counts. The bytes are consumed, so a second call does not find them again.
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

// Runs in the child and never returns: it ends in the exec or in exit status 127.
void terminal_run::start_program(const terminal_options& options, std::vector<std::string>& environment,
                                 std::vector<char*>& argv)
{
    int input = options.input_file.empty() ? slave_ : open("input.txt", O_RDONLY);
    dup2(input, STDIN_FILENO);
    int output = options.output_file.empty()
                     ? slave_
                     : open(options.output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(output, STDOUT_FILENO);
    dup2(slave_, STDERR_FILENO);
    // Comes after the dup2 calls, which still need the higher descriptors. It also drops the
    // shell's pipes, so the program holds no end of them open.
    for (int descriptor = 3; descriptor < 1024; ++descriptor)
        close(descriptor);
    for (int descriptor : options.closed)
        close(descriptor);
    if (options.slowed)
        share_a_processor();
    // What a shell ignores for itself, its jobs get back.
    for (int signal_number : {SIGTTOU, SIGTTIN, SIGTSTP})
        ::signal(signal_number, SIG_DFL);
    if (options.hangup_ignored)
        ::signal(SIGHUP, SIG_IGN);
    rlimit no_core = {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    // putenv keeps the pointer, not a copy, so these strings must live until the exec.
    for (auto& entry : environment)
        putenv(&entry[0]);
    execv(argv[0], argv.data());
    _exit(127);
}

void terminal_run::share_a_processor()
{
    cpu_set_t one;
    CPU_ZERO(&one);
    // The process is tied to the processor it runs on, and the child forked below inherits that,
    // so the two compete for one processor.
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);
    pid_t program = getpid();
    if (fork() == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The death signal is sent only for a parent that dies after the prctl; this check catches
        // one that was already gone.
        if (getppid() != program)
            _exit(0);
        for (;;) {
        }
    }
    // Lowered only after the fork: the spinning child keeps its priority and the program gets the
    // small share.
    setpriority(PRIO_PROCESS, 0, 19);
}

bool terminal_run::job_is_stopped(pid_t job)
{
    std::ifstream file("/proc/" + std::to_string(job) + "/stat");
    std::string line;
    if (!std::getline(file, line) || line.rfind(')') == std::string::npos)
        return false;
    // The state letter stands two places after the last parenthesis: in "812 (a b) T 811" that is
    // T. Searching from the right copes with a name that holds parentheses itself.
    return line.substr(line.rfind(')') + 2, 1) == "T";
}

void terminal_run::run_shell(const terminal_options& options, std::vector<std::string>& environment,
                             std::vector<char*>& argv, int commands, int news)
{
    // A background process that calls tcsetpgrp is stopped by SIGTTOU unless it ignores it. The
    // shell needs this to take the terminal back, and the job inherits it for its own call before
    // the exec.
    for (int signal_number : {SIGTTOU, SIGTTIN, SIGTSTP})
        ::signal(signal_number, SIG_IGN);
    bool in_front = options.job == job_start::foreground;
    pid_t shell = getpid();
    pid_t job = fork();
    if (job == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != shell)
            _exit(127);
        setpgid(0, 0);
        if (in_front)
            tcsetpgrp(slave_, getpid());
        start_program(options, environment, argv);
    }
    // Both parent and child set the group, since either may run first; whichever is second changes
    // nothing.
    setpgid(job, job);
    if (in_front)
        tcsetpgrp(slave_, job);
    if (write(news, &job, sizeof job) != sizeof job)
        _exit(127);
    for (;;) {
        pollfd command = {commands, POLLIN, 0};
        if (poll(&command, 1, 5) > 0) {
            char said = 0;
            if (read(commands, &said, 1) != 1) {
                close(commands);
                // poll skips a negative descriptor, so with the commands at an end the loop still
                // pauses 5 ms a turn and goes on watching the job.
                commands = -1;
            } else if (said == 'f' || said == 'b') {
                // As bash does: fg gives the job the terminal, and either continues it only
                // where it is stopped; a job that runs gets no SIGCONT.
                if (said == 'f')
                    tcsetpgrp(slave_, job);
                if (job_is_stopped(job))
                    kill(-job, SIGCONT);
            } else if (said == 's' && read(commands, &said, 1) == 1) {
                // The job is not waited for before the loop's next turn: it is there.
                kill(job, int(said));
            }
        }
        int status;
        if (waitpid(job, &status, WNOHANG | WUNTRACED) != job)
            continue;
        if (WIFSTOPPED(status)) {
            // A stopped job no longer reads the terminal, so the shell takes it back, and keeps it
            // until an 'f' hands it over again.
            tcsetpgrp(slave_, getpgrp());
            continue;
        }
        // The shell dies of the same signal, so the test's wait status shows a signal death and
        // not an exit code. The default action is set first because an ignored signal would not
        // end it.
        if (WIFSIGNALED(status)) {
            ::signal(WTERMSIG(status), SIG_DFL);
            raise(WTERMSIG(status));
        }
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 127);
    }
}

void terminal_run::tell_shell(char command)
{
    if (write(commands_, &command, 1) != 1)
        throw std::runtime_error("no shell to tell");
}

long long terminal_run::times_off_the_processor() const
{
    std::ifstream file("/proc/" + std::to_string(program_pid_) + "/status");
    for (std::string line; std::getline(file, line);) {
        // The match must be at the start of the line, or the nonvoluntary_ctxt_switches line would
        // fit as well.
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
            return std::stoll(line.substr(line.find(':') + 1));
    }
    return -1;
}

long long terminal_run::stat_field(int field) const
{
    std::ifstream file("/proc/" + std::to_string(program_pid_) + "/stat");
    std::string line;
    if (!std::getline(file, line))
        return 0;
    // The name in parentheses may hold blanks; the fields after it do not.
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string value;
    // Fields count from 1 and the text left begins at field 3, so field 5 takes three reads: from
    // "T 811 812" it yields 812.
    for (int k = 3; k <= field && rest >> value; ++k) {
    }
    // Field 3 is a letter and comes back as its character code; the others are read as numbers.
    return field == 3 ? value[0] : std::stoll(value);
}
