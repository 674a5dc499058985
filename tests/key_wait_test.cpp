// The key wait at the end of a run, on a pseudo-terminal that the test drives like a user.
#include <gtest/gtest.h>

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
#include <cstring>
#include <string>
#include <thread>

#include "temp_folder.h"

namespace {

using namespace std::chrono_literals;

// Marks the start of the wait for waiting_for_key and must be the last text on the screen. The
// bytes match only because the child runs with LC_ALL set to C.UTF-8.
const char UTF8_PROMPT[] = "按任意键继续...";

// The program on the slave side of a pseudo-terminal that is its controlling terminal.
class terminal_run {
public:
    // typed_before: what the user types before the program even starts.
    explicit terminal_run(const std::string& typed_before = "", const std::string& input_file = "")
    {
        folder_.write("citys.txt", "0, 0\n1, 0\n0, 1\n1, 1\n");
        // The test keeps both ends open until the destructor. Its own slave descriptor lets it
        // query the terminal mode and the unread bytes even after the program has ended.
        if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0)
            throw std::runtime_error("no pseudo-terminal");
        // Taken before the fork, so these are the settings from before the program could change
        // any of them; mode_as_at_start compares against them.
        tcgetattr(slave_, &original_);
        if (!typed_before.empty())
            type(typed_before);
        if (!input_file.empty())
            folder_.write("input.txt", input_file);
        pid_ = fork();
        if (pid_ == 0) {
            // Only a session leader without a controlling terminal can acquire one, so setsid has
            // to come before TIOCSCTTY.
            setsid();
            ioctl(slave_, TIOCSCTTY, 0);
            if (chdir(folder_.path().c_str()) != 0)
                _exit(127);
            // The relative name resolves only after the chdir above. With an input file, just
            // standard input is redirected; output, errors and the controlling terminal stay on
            // the pseudo-terminal.
            int input = input_file.empty() ? slave_ : open("input.txt", O_RDONLY);
            dup2(input, STDIN_FILENO);
            dup2(slave_, STDOUT_FILENO);
            dup2(slave_, STDERR_FILENO);
            close(master_);
            // The default action of SIGQUIT, which one test sends, is to dump core; a zero limit
            // keeps a core file from being written.
            rlimit no_core = {0, 0};
            setrlimit(RLIMIT_CORE, &no_core);
            setenv("LC_ALL", "C.UTF-8", 1);
            execl(PROGRAM_PATH, PROGRAM_PATH, static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit skips the exit handlers and buffered output
            // copied from the test process, and 127 makes exited_normally false.
            _exit(127);
        }
    }

    ~terminal_run()
    {
        // Once still_running has reaped the child, its pid may belong to another process, so the
        // kill is only for a child not yet reaped.
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(master_);
        close(slave_);
    }

    // A failed ASSERT_EQ returns from this function only, so the calling test goes on after it.
    void type(const std::string& keys) { ASSERT_EQ(write(master_, keys.data(), keys.size()), ssize_t(keys.size())); }

    // Everything the program has shown so far.
    const std::string& screen()
    {
        char buffer[4096];
        pollfd readable = {master_, POLLIN, 0};
        // A timeout of zero takes only what has already arrived, so this never waits for the
        // program; output_ accumulates over calls.
        while (poll(&readable, 1, 0) > 0) {
            ssize_t got = read(master_, buffer, sizeof buffer);
            if (got <= 0)
                break;
            output_.append(buffer, std::size_t(got));
        }
        return output_;
    }

    // True once the program has switched the terminal for the wait.
    bool waiting_for_key(std::chrono::milliseconds limit = 10s)
    {
        for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
            termios mode;
            tcgetattr(slave_, &mode);
            // Both are needed: a key typed from here on is not echoed by the terminal, and the
            // prompt is already captured.
            if (!(mode.c_lflag & ECHO) && screen().find(UTF8_PROMPT) != std::string::npos)
                return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }

    bool still_running()
    {
        int status;
        // With WNOHANG, waitpid gives 0 while the child runs and its pid just once after the end,
        // so the status is kept for later calls.
        pid_t ended = waitpid(pid_, &status, WNOHANG);
        if (ended == pid_) {
            ended_ = true;
            status_ = status;
        }
        return !ended_;
    }

    // The wait status once the program has ended, or -1 when it has not within the limit.
    int ended_with(std::chrono::milliseconds limit = 10s)
    {
        for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
            if (!still_running())
                return status_;
            std::this_thread::sleep_for(5ms);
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

    // Bytes typed that nobody has read: what the shell would get after the program.
    int left_unread() const
    {
        // Stays -1 if the ioctl fails, so that a failure cannot pass for an empty queue.
        int count = -1;
        ioctl(slave_, FIONREAD, &count);
        return count;
    }

    pid_t pid() const { return pid_; }

private:
    // Members are destroyed after the destructor's body, so the folder outlives the program
    // running in it.
    temp_folder folder_;
    int master_ = -1;
    int slave_ = -1;
    pid_t pid_ = -1;
    termios original_{};
    std::string output_;
    bool ended_ = false;
    int status_ = 0;
};

bool exited_normally(int status)
{
    // -1 is the timeout value of ended_with, not a wait status, so it is ruled out before the
    // macros look at it.
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(key_wait, waits_for_one_key_without_echo)
{
    terminal_run run;
    ASSERT_TRUE(run.waiting_for_key()) << run.screen();
    // A wait that ended without a key would have time to show itself here.
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(run.still_running());
    termios mode = run.mode();
    EXPECT_FALSE(mode.c_lflag & ICANON);
    EXPECT_TRUE(mode.c_oflag & OPOST) << "output processing stays on";

    run.type("x");
    EXPECT_TRUE(exited_normally(run.ended_with()));
    std::string shown = run.screen();
    // Compares everything from the prompt onwards, so an echoed "x" after it would fail.
    EXPECT_EQ(shown.substr(shown.find(UTF8_PROMPT)), UTF8_PROMPT) << "the key is not echoed";
    EXPECT_TRUE(run.mode_as_at_start());
    EXPECT_EQ(run.left_unread(), 0);
}

TEST(key_wait, shows_utf8_text_on_a_utf8_terminal)
{
    terminal_run run;
    ASSERT_TRUE(run.waiting_for_key());
    run.type("q");
    ASSERT_TRUE(exited_normally(run.ended_with()));
    // Output processing turns each line end into CR LF on the way to the screen.
    EXPECT_EQ(run.screen(),
              "开始穷举,请等待...\r\n用时小于1秒!\r\n\r\n最短行程4.000000\r\n最佳访问序列:\r\n"
              "00\r\n01\r\n03\r\n02\r\n按任意键继续...");
}

TEST(key_wait, one_whole_key_sequence_ends_it_and_none_of_it_is_left)
{
    struct key {
        const char* name;
        std::string bytes;
    };
    // A partly read sequence shows up in left_unread: F5 is five bytes, so taking one would leave
    // four. Ctrl-C must also end in a normal exit, not in death by SIGINT.
    const key keys[] = {
        {"arrow up", "\x1b[A"},
        {"F5", "\x1b[15~"},
        {"F1 as SS3", "\x1bOP"},
        {"F1 on the Linux console", "\x1b[[A"},
        {"shift and page down", "\x1b[6;2~"},
        {"Escape alone", "\x1b"},
        {"Alt and a letter", "\x1b" "a"},
        {"a Chinese character in UTF-8", "中"},
        {"Ctrl-C is a key like any other", "\x03"},
        {"Enter", "\r"},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        terminal_run run;
        ASSERT_TRUE(run.waiting_for_key());
        run.type(k.bytes);
        EXPECT_TRUE(exited_normally(run.ended_with()));
        EXPECT_EQ(run.left_unread(), 0);
        EXPECT_TRUE(run.mode_as_at_start());
    }
}

TEST(key_wait, a_key_typed_during_the_search_ends_it_at_once)
{
    // The key is queued before the fork. There is no waiting_for_key here, because the wait may be
    // over before a poll could see it.
    terminal_run run("k");
    EXPECT_TRUE(exited_normally(run.ended_with()));
    EXPECT_EQ(run.left_unread(), 0);
    EXPECT_TRUE(run.mode_as_at_start());
}

TEST(key_wait, redirected_standard_input_does_not_end_it)
{
    // The file holds bytes that would end the wait at once if it read standard input; only the key
    // typed on the terminal may do so.
    terminal_run run("", "x\ny\n");
    ASSERT_TRUE(run.waiting_for_key());
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(run.still_running());
    run.type(" ");
    EXPECT_TRUE(exited_normally(run.ended_with()));
}

TEST(key_wait, a_signal_that_ends_the_program_restores_the_terminal)
{
    for (int signal_number : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signal_number));
        terminal_run run;
        ASSERT_TRUE(run.waiting_for_key());
        kill(run.pid(), signal_number);
        int status = run.ended_with();
        ASSERT_NE(status, -1);
        // The program must die of the signal itself; catching it, restoring the terminal and then
        // exiting with a code would fail here.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number);
        EXPECT_TRUE(run.mode_as_at_start());
    }
}

}  // namespace
