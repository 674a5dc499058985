// SPDX-License-Identifier: MIT
// The program under abuse: huge and odd city files, and output that goes nowhere. It must
// end with the right result or with the read failure, in constant memory, and never lose
// the result file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "program_run.h"
#include "temp_folder.h"

namespace {

const std::string TRIANGLE_ORDER = "0\n1\n2\n";

// Feeds a city file through a named pipe, so that gigabytes cost no disk: the head, then
// the filler repeated, then the tail. A program that never opens the pipe leaves the
// writer waiting only until the test is done with it.
class piped_city_file {
public:
    piped_city_file(const temp_folder& folder, std::string head, std::string filler, long long repeats,
                    std::string tail)
    {
        std::string path = (folder.path() / "citys.txt").string();
        if (mkfifo(path.c_str(), 0600) != 0)
            throw std::runtime_error("no named pipe");
        writer_ = std::thread([=] {
            // Opening for writing waits for a reader; without blocking, it is retried
            // until one comes or the test is done.
            int pipe_end = -1;
            while (pipe_end < 0 && !done_) {
                pipe_end = open(path.c_str(), O_WRONLY | O_NONBLOCK);
                if (pipe_end < 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            if (pipe_end < 0)
                return;
            fcntl(pipe_end, F_SETFL, fcntl(pipe_end, F_GETFL) & ~O_NONBLOCK);
            auto send = [&](const std::string& bytes) {
                for (std::size_t sent = 0; sent < bytes.size();) {
                    ssize_t done = write(pipe_end, bytes.data() + sent, bytes.size() - sent);
                    if (done < 0 && errno == EINTR)
                        continue;
                    if (done <= 0)
                        return false;
                    sent += std::size_t(done);
                }
                return true;
            };
            bool open_still = send(head);
            for (long long k = 0; open_still && k < repeats; ++k)
                open_still = send(filler);
            if (open_still)
                send(tail);
            close(pipe_end);
        });
    }
    ~piped_city_file()
    {
        done_ = true;
        writer_.join();
    }

private:
    std::atomic<bool> done_{false};
    std::thread writer_;
};

long small_run_peak_kb()
{
    temp_folder folder;
    folder.write("citys.txt", "0, 0\n3, 0\n0, 4\n");
    return run_program(folder).peak_kb;
}

TEST(abuse, a_gigabyte_of_white_space_reads_in_constant_memory)
{
    long baseline = small_run_peak_kb();
    temp_folder folder;
    program_result run;
    {
        // 1 MiB of blanks, tabs and line ends, 1024 times.
        std::string filler;
        for (int k = 0; k < 256 * 1024; ++k)
            filler += " \t\r\n";
        piped_city_file file(folder, "0, 0\n3, 0\n0, 4\n", filler, 1024, "");
        run = run_program(folder);
    }
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(folder.read("result.txt"), TRIANGLE_ORDER);
    EXPECT_LT(run.peak_kb, baseline + 8 * 1024) << "baseline " << baseline << " KiB";
}

TEST(abuse, a_number_of_a_hundred_million_digits_reads_in_constant_memory)
{
    long baseline = small_run_peak_kb();
    temp_folder folder;
    program_result run;
    {
        // 0.000...03e100000001 with 10^8 zeros: the x of the second city is 3.
        std::string zeros(1000000, '0');
        piped_city_file file(folder, "0, 0\n0.", zeros, 100, "3e100000001, 0\n0, 4\n");
        run = run_program(folder);
    }
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(folder.read("result.txt"), TRIANGLE_ORDER);
    EXPECT_NE(run.output.find("\n\xd7\xee\xb6\xcc\xd0\xd0\xb3\xcc" "12.000000\n"), std::string::npos);
    EXPECT_LT(run.peak_kb, baseline + 8 * 1024) << "baseline " << baseline << " KiB";
}

#if !defined(PROGRAM_LAUNCHER)
// How often the system fell back to small pages where a program asked for a large one, so
// far: a count of the whole system's.
long long large_page_fallbacks()
{
    std::ifstream counters("/proc/vmstat");
    std::string name;
    long long value = 0;
    while (counters >> name >> value) {
        if (name == "thp_fault_fallback")
            return value;
    }
    return -1;
}

// The search's table of twenty cities, 38 MiB, on large pages of 2 MiB: some twenty page
// faults for it where small pages would take ten thousand, so the run's faults stay in the
// hundreds. Where the system has no large pages to give, there is nothing to show.
TEST(abuse, twenty_cities_search_on_large_pages)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' shadow memory takes faults of its own";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the sanitizers' shadow memory takes faults of its own";
#endif
#endif
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes((std::istreambuf_iterator<char>(setting)), std::istreambuf_iterator<char>());
    if (modes.find("[never]") != std::string::npos || modes.empty())
        GTEST_SKIP() << "this system gives no large pages";
    std::string city_file;
    for (int k = 0; k < 20; ++k) {
        char line[64];
        std::snprintf(line, sizeof line, "%d, %d\n", k * 37 % 20, k * k % 11);
        city_file += line;
    }
    temp_folder folder;
    folder.write("citys.txt", city_file);
    long long fallbacks = large_page_fallbacks();
    program_result run = run_program(folder);
    ASSERT_EQ(run.exit_code, 0);
    if (run.page_faults >= 1000 && large_page_fallbacks() != fallbacks)
        GTEST_SKIP() << "the system had no large pages free: " << run.page_faults << " page faults";
    EXPECT_LT(run.page_faults, 1000);
}
#endif

TEST(abuse, cities_can_be_piped_in)
{
    temp_folder folder;
    program_result run;
    {
        piped_city_file file(folder, "0, 0\n1, 0\n", "", 0, "0, 1\n1, 1\n");
        run = run_program(folder);
    }
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(folder.read("result.txt"), "0\n1\n3\n2\n");
}

TEST(abuse, a_city_file_that_cannot_be_read_fails_cleanly)
{
    struct unreadable {
        const char* name;
        void (*make)(const temp_folder&);
    };
    const unreadable cases[] = {
        {"a folder", [](const temp_folder& f) { std::filesystem::create_directory(f.path() / "citys.txt"); }},
        {"no read permission",
         [](const temp_folder& f) {
             f.write("citys.txt", "0, 0\n1, 1\n");
             chmod((f.path() / "citys.txt").c_str(), 0200);
         }},
        {"a dangling link", [](const temp_folder& f) { std::filesystem::create_symlink("nowhere", f.path() / "citys.txt"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "no read permission" && geteuid() == 0) {
            // Permissions do not stop root; nothing to show here.
            continue;
        }
        temp_folder folder;
        c.make(folder);
        program_result run = run_program(folder);
        // "读取文件失败": reading the file failed
        EXPECT_EQ(run.output, "\xb6\xc1\xc8\xa1\xce\xc4\xbc\xfe\xca\xa7\xb0\xdc");
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_FALSE(folder.exists("result.txt"));
    }
}

TEST(abuse, output_that_goes_nowhere_still_leaves_the_result_file)
{
    for (output_to output : {output_to::closed, output_to::gone_reader}) {
        SCOPED_TRACE(output == output_to::closed ? "standard output closed" : "the reader has gone");
        temp_folder folder;
        folder.write("citys.txt", "0, 0\n1, 0\n0, 1\n1, 1\n");
        program_result run = run_program(folder, {}, {}, output);
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(folder.read("result.txt"), "0\n1\n3\n2\n");
    }
}

}  // namespace
