// SPDX-License-Identifier: MIT
// Stop and go on, as a shell's job: Ctrl-Z and kill -TSTP stop the program for real (no
// processor time while stopped), the terminal goes back to the shell as the program found
// it, and fg puts the key wait's own mode back; a job started in the background does its
// work before the terminal can stop it. The program runs as the job of a small shell on a
// pseudo-terminal, so its process group is not orphaned and the system delivers the stops.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "program_texts.h"
#include "terminal_run.h"
#include "twenty_cities.h"

namespace {

using namespace std::chrono_literals;

// Whether the terminal is in the key wait's mode: no echo, no line mode.
bool in_key_mode(const terminal_run& run)
{
    return !(run.mode().c_lflag & (ECHO | ICANON));
}

bool comes_into_key_mode(const terminal_run& run)
{
    for (auto end = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < end;) {
        if (in_key_mode(run))
            return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

// Stopped, with the terminal as at the start and no processor time used meanwhile.
void expect_stopped_and_quiet(terminal_run& run)
{
    ASSERT_TRUE(run.stopped()) << "state " << run.state();
    EXPECT_TRUE(run.mode_as_at_start()) << "the shell must get the terminal as the program found it";
    long long before = run.cpu_ticks();
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(run.state(), 'T');
    EXPECT_EQ(run.cpu_ticks(), before) << "a stopped program uses no processor time";
}

// Given the terminal again by fg: back in the key wait's mode, and still waiting.
void expect_the_wait_back_after_fg(terminal_run& run, const char* after)
{
    run.foreground();
    EXPECT_TRUE(comes_into_key_mode(run)) << "after " << after << " the wait echoes and waits for Enter";
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(run.still_running()) << "the wait ended without a key";
}

// One key ends the wait: the program exits, the key read, the terminal as it found it.
void expect_a_key_to_end_it(terminal_run& run)
{
    run.type("x");
    EXPECT_TRUE(exited_normally(run.ended_with()));
    EXPECT_EQ(run.left_unread(), 0) << "the key is read, not echoed or left";
    EXPECT_TRUE(run.mode_as_at_start());
}

TEST(job_control, kill_tstp_at_the_key_prompt_stops_it_and_fg_resumes_the_wait)
{
    terminal_options options;
    options.job = job_start::foreground;
    terminal_run run(options);
    ASSERT_TRUE(run.waiting_for_key()) << run.screen();
    // Twice, so that the second stop meets the handler the first one put back.
    for (int stop = 1; stop <= 2; ++stop) {
        SCOPED_TRACE("stop " + std::to_string(stop));
        run.signal(SIGTSTP);
        expect_stopped_and_quiet(run);
        expect_the_wait_back_after_fg(run, "fg");
        EXPECT_NE(run.state(), 'R') << "it waits without using the processor";
    }
    expect_a_key_to_end_it(run);
}

// Continued in the background (bg) and then given the terminal by a shell's fg, which sends
// no SIGCONT to a job that runs: the wait stops again in the background as it sets its
// mode, with the shell's terminal untouched, and fg continues it in its own mode. Stopped
// during the search, bg lets the search run on to the result first.
TEST(job_control, kill_tstp_then_bg_then_fg_resumes_the_wait_in_its_own_mode)
{
    for (bool during_the_search : {false, true}) {
        SCOPED_TRACE(during_the_search ? "stopped during the search" : "stopped at the key prompt");
        terminal_options options;
        options.job = job_start::foreground;
        if (during_the_search) {
            options.city_file = costliest_cities();
            options.slowed = true;
        }
        terminal_run run(options);
        if (during_the_search)
            ASSERT_TRUE(run.printed(utf8::START)) << run.screen();
        else
            ASSERT_TRUE(run.waiting_for_key()) << run.screen();
        run.signal(SIGTSTP);
        expect_stopped_and_quiet(run);
        long long before = run.times_off_the_processor();
        run.background();
        // It runs, and stops again where it sets the wait's mode.
        auto stopped_again = [&] { return run.times_off_the_processor() > before && run.state() == 'T'; };
        for (auto end = std::chrono::steady_clock::now() + (during_the_search ? 120s : 10s);
             std::chrono::steady_clock::now() < end && !stopped_again();)
            run.printed(utf8::PROMPT, 5ms);
        ASSERT_TRUE(stopped_again()) << "continued in the background, the wait did not stop: state " << run.state();
        ASSERT_TRUE(run.printed(utf8::PROMPT)) << run.screen();
        EXPECT_EQ(run.folder().exists("result.txt"), true);
        expect_stopped_and_quiet(run);
        expect_the_wait_back_after_fg(run, "bg and fg");
        expect_a_key_to_end_it(run);
    }
}

// SIGSTOP, which no handler sees, leaves the terminal in the wait's mode; the shell puts its
// own back as it takes the terminal (bash does, for a job stopped by a signal), and fg's
// SIGCONT puts the wait's mode back in turn.
TEST(job_control, kill_stop_then_fg_resumes_the_wait_in_its_own_mode)
{
    terminal_options options;
    options.job = job_start::foreground;
    terminal_run run(options);
    ASSERT_TRUE(run.waiting_for_key()) << run.screen();
    termios line_mode = run.mode();
    line_mode.c_lflag |= ECHO | ICANON | ISIG | IEXTEN;
    for (int stop = 1; stop <= 2; ++stop) {
        SCOPED_TRACE("stop " + std::to_string(stop));
        run.signal(SIGSTOP);
        ASSERT_TRUE(run.stopped()) << "state " << run.state();
        run.set_mode(line_mode);
        expect_the_wait_back_after_fg(run, "fg");
    }
    expect_a_key_to_end_it(run);
}

// Before the key wait the program has changed nothing on the terminal, and every signal
// does what it always does: Ctrl-Z stops it where it is, and fg lets it go on.
TEST(job_control, ctrl_z_before_the_report_stops_it_and_fg_goes_on)
{
    struct moment {
        const char* name;
        bool during_the_search;
    };
    const moment moments[] = {
        // A named pipe that the test fills only later holds the program there for as long
        // as the test needs.
        {"while it reads its city file", false},
        // The costliest search there is, slowed down to some seconds.
        {"during the search", true},
    };
    for (const auto& at : moments) {
        SCOPED_TRACE(at.name);
        terminal_options options;
        options.job = job_start::foreground;
        options.environment = {"TERM=xterm"};
        if (at.during_the_search) {
            options.city_file = costliest_cities();
            options.slowed = true;
        } else {
            options.city_file = "";
            options.city_file_piped = true;
        }
        terminal_run run(options);
        if (at.during_the_search)
            ASSERT_TRUE(run.printed(utf8::START)) << run.screen();
        else
            ASSERT_TRUE(run.sleeping()) << "the program never came to read its city file";
        run.type("\x1a");
        expect_stopped_and_quiet(run);
        EXPECT_EQ(run.folder().exists("result.txt"), false) << "it stopped too late to show anything";
        run.foreground();
        if (!at.during_the_search)
            run.feed_city_file("0, 0\n1, 0\n0, 1\n1, 1\n");
        ASSERT_TRUE(run.waiting_for_key(120s)) << run.screen();
        run.type("x");
        EXPECT_TRUE(exited_normally(run.ended_with()));
        EXPECT_TRUE(run.folder().exists("result.txt"));
        EXPECT_TRUE(run.mode_as_at_start());
    }
}

TEST(job_control, a_stop_the_system_discards_leaves_the_wait_in_its_own_mode)
{
    // Alone on its terminal the program leads its session, and its process group has no
    // shell to give the terminal to: the system discards a stop sent to it.
    terminal_run run;
    ASSERT_TRUE(run.waiting_for_key()) << run.screen();
    run.signal(SIGTSTP);
    std::this_thread::sleep_for(300ms);
    EXPECT_NE(run.state(), 'T');
    EXPECT_TRUE(in_key_mode(run)) << "the wait must not go on echoing and waiting for Enter";
    run.type("x");
    EXPECT_TRUE(exited_normally(run.ended_with()));
    EXPECT_EQ(run.left_unread(), 0);
    EXPECT_TRUE(run.mode_as_at_start());
}

TEST(job_control, a_background_start_searches_and_writes_the_result_before_it_stops)
{
    struct search {
        const char* name;
        bool slowed;
    };
    // Slowed down, the search takes seconds, so that anything that set the terminal's mode
    // on the way would stop it before the result is written.
    const search searches[] = {{"twenty cities", false}, {"twenty cities, on a busy machine", true}};
    for (const auto& searched : searches) {
        SCOPED_TRACE(searched.name);
        terminal_options options;
        options.city_file = TWENTY_CITIES;
        options.environment = {"TERM=xterm"};
        options.slowed = searched.slowed;
        options.job = job_start::background;
        terminal_run run(options);
        // The terminal stops a job in the background that sets its mode: only the key wait
        // does, once the report is out and the result written.
        ASSERT_TRUE(run.stopped(120s)) << run.screen();
        ASSERT_TRUE(run.printed("\xe6\x8c\x89\xe4\xbb\xbb\xe6\x84\x8f\xe9\x94\xae\xe7\xbb\xa7\xe7\xbb\xad..."))
            << "no key prompt (按任意键继续...) before the stop: " << run.screen();
        EXPECT_EQ(run.folder().read("result.txt"), TWENTY_RESULT);
        if (!searched.slowed) {
            std::string shown = run.screen();
            EXPECT_EQ(shown, either_second(shown, with_crlf(utf8_report(false, TWENTY_LENGTH, TWENTY_ORDER)),
                                           with_crlf(utf8_report(true, TWENTY_LENGTH, TWENTY_ORDER))));
        }
        EXPECT_TRUE(run.mode_as_at_start());
        run.foreground();
        EXPECT_TRUE(comes_into_key_mode(run));
        run.type("x");
        EXPECT_TRUE(exited_normally(run.ended_with()));
        EXPECT_TRUE(run.mode_as_at_start());
    }
}

}  // namespace
