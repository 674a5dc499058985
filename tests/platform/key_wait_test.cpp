// SPDX-License-Identifier: MIT
// The key wait at the end of a run, on a pseudo-terminal that the test drives like a user.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "program_texts.h"
#include "terminal_run.h"

namespace {

using namespace std::chrono_literals;

TEST(key_wait, waits_for_one_key_without_echo)
{
    terminal_run run;
    ASSERT_TRUE(run.waiting_for_key()) << run.screen();
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(run.still_running());
    termios mode = run.mode();
    EXPECT_FALSE(mode.c_lflag & ICANON);
    EXPECT_TRUE(mode.c_oflag & OPOST) << "output processing stays on";

    run.type("x");
    EXPECT_TRUE(exited_normally(run.ended_with()));
    std::string shown = run.screen();
    EXPECT_EQ(shown.substr(shown.find(utf8::PROMPT)), utf8::PROMPT + "\r\n")
        << "the key is not echoed, and the cursor goes to a new line";
    EXPECT_TRUE(run.mode_as_at_start());
    EXPECT_EQ(run.left_unread(), 0);
}

TEST(key_wait, shows_utf8_text_on_a_utf8_terminal)
{
    terminal_run run;
    ASSERT_TRUE(run.waiting_for_key());
    run.type("q");
    ASSERT_TRUE(exited_normally(run.ended_with()));
    const std::string& shown = run.screen();
    EXPECT_EQ(shown, either_second(shown, with_crlf(utf8_report(false, "4.000000", "00\n01\n03\n02\n") + "\n"),
                                   with_crlf(utf8_report(true, "4.000000", "00\n01\n03\n02\n") + "\n")));
}

TEST(key_wait, one_whole_key_ends_it_and_the_next_one_stays_for_the_shell)
{
    struct key {
        const char* name;
        std::string bytes;
    };
    const key keys[] = {
        {"arrow up", "\x1b[A"},
        {"F5", "\x1b[15~"},
        {"F12", "\x1b[24~"},
        {"Delete", "\x1b[3~"},
        {"Page Up", "\x1b[5~"},
        {"Page Down", "\x1b[6~"},
        {"shift and page down", "\x1b[6;2~"},
        {"F1 as SS3", "\x1bOP"},
        {"F1 on the Linux console", "\x1b[[A"},
        {"Alt and a letter", "\x1b" "a"},
        {"Alt and an accented letter", "\x1b\xc3\xa9"},
        {"Alt and a Chinese character", "\x1b\xe4\xb8\xad"},
        {"Alt and an arrow", "\x1b\x1b[A"},
        {"a Chinese character in UTF-8", "\xe4\xb8\xad"},
        {"Ctrl-C is a key like any other", "\x03"},
        {"Enter", "\r"},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        terminal_run run;
        ASSERT_TRUE(run.waiting_for_key());
        // The key and the next one arrive together, as from a fast typist or a paste.
        run.type(k.bytes + "y");
        EXPECT_TRUE(exited_normally(run.ended_with()));
        EXPECT_EQ(run.left_unread(), 1) << "the key must be read whole, and the y left";
        EXPECT_TRUE(run.mode_as_at_start());
    }
}

// Over a slow link the bytes of one key come tens of milliseconds apart: the wait takes the
// rest of a character or a sequence begun, so the key is one key and nothing of it is left
// for the shell. (Escape alone is the one byte that ends the wait unless more follows at
// once: the test below.)
TEST(key_wait, a_key_whose_bytes_come_tens_of_milliseconds_apart_is_one_key)
{
    struct key {
        const char* name;
        std::vector<std::string> parts;  // as they come, 30 ms apart
    };
    const key keys[] = {
        {"a Chinese character in UTF-8", {"\xe4", "\xb8", "\xad"}},
        {"a four-byte emoji", {"\xf0", "\x9f", "\x98", "\x80"}},
        {"F5", {"\x1b[", "1", "5", "~"}},
        {"shift and page down", {"\x1b[", "6", ";", "2", "~"}},
        {"F1 on the Linux console", {"\x1b[", "[", "A"}},
        {"F1 as SS3", {"\x1bO", "P"}},
        {"Alt and a Chinese character", {"\x1b\xe4", "\xb8", "\xad"}},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        terminal_run run;
        ASSERT_TRUE(run.waiting_for_key());
        for (std::size_t part = 0; part < k.parts.size(); ++part) {
            if (part > 0)
                std::this_thread::sleep_for(30ms);
            run.type(k.parts[part]);
        }
        EXPECT_TRUE(exited_normally(run.ended_with()));
        EXPECT_EQ(run.left_unread(), 0) << "a part of the key was left for the shell";
        EXPECT_TRUE(run.mode_as_at_start());
    }
}

TEST(key_wait, escape_alone_ends_it_and_a_key_typed_soon_after_stays_for_the_shell)
{
    terminal_run run;
    ASSERT_TRUE(run.waiting_for_key());
    run.type("\x1b");
    // Once the program has the Escape (the terminal hands it on a moment later), a fast
    // typist's next key, not part of it.
    std::this_thread::sleep_for(20ms);
    for (int tries = 0; tries < 1000 && run.unread_now() != 0; ++tries)
        std::this_thread::sleep_for(1ms);
    std::this_thread::sleep_for(60ms);
    run.type("y");
    EXPECT_TRUE(exited_normally(run.ended_with()));
    EXPECT_EQ(run.left_unread(), 1);
    EXPECT_TRUE(run.mode_as_at_start());
}

TEST(key_wait, a_key_typed_during_the_search_ends_it_at_once)
{
    terminal_options typed;
    typed.typed_before = "k";
    terminal_run run(typed);
    EXPECT_TRUE(exited_normally(run.ended_with()));
    EXPECT_EQ(run.left_unread(), 0);
    EXPECT_TRUE(run.mode_as_at_start());
}

TEST(key_wait, redirected_standard_input_does_not_end_it)
{
    terminal_options redirected;
    redirected.input_file = "x\ny\n";
    terminal_run run(redirected);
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
        run.signal(signal_number);
        int status = run.ended_with();
        ASSERT_NE(status, -1);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number);
        EXPECT_TRUE(run.mode_as_at_start());
    }
}

TEST(key_wait, a_hangup_ignored_as_nohup_does_leaves_it_waiting)
{
    terminal_options ignored;
    ignored.hangup_ignored = true;
    terminal_run run(ignored);
    ASSERT_TRUE(run.waiting_for_key());
    run.signal(SIGHUP);
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(run.still_running());
    run.type("x");
    EXPECT_TRUE(exited_normally(run.ended_with()));
    EXPECT_TRUE(run.mode_as_at_start());
}

}  // namespace
