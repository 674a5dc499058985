// The packages as a user gets them: made by CPack from this build, unpacked into a folder
// of the test's own (nothing on the machine changes), the programs in them run on the
// sample city file that came with them, and the documents looked at where users look.
// PACKAGE_GENERATOR says which: DEB for the Linux build, checked also by lintian and man
// where they are installed; ZIP for the Windows build, whose programs run under wine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"
#include "program_texts.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::set<std::string> names_in(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The package CPack makes of this build, into a folder of the test's own.
fs::path make_package(const temp_folder& work)
{
    fs::path made = work.path() / "made";
    if (std::system(("'" CPACK "' -G " PACKAGE_GENERATOR " --config '" PACKAGE_CONFIG "' -B '" + made.string() +
                     "' >/dev/null")
                        .c_str()) != 0)
        return {};
    for (const auto& entry : fs::directory_iterator(made)) {
        std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && (name.size() > 4 && (name.substr(name.size() - 4) == ".deb" ||
                                                            name.substr(name.size() - 4) == ".zip")))
            return entry.path();
    }
    return {};
}

// Where the unpacked package put the programs and the documents.
struct unpacked_package {
    fs::path root, programs, documents;
    std::string suffix;  // of the programs' file names
};

unpacked_package unpack(const temp_folder& work, const fs::path& package)
{
    unpacked_package unpacked;
    unpacked.root = work.path() / "root";
    fs::create_directory(unpacked.root);
#ifdef DEBIAN_PACKAGE
    EXPECT_EQ(run_program_in(work.path(), DPKG_DEB, {"-x", package.string(), unpacked.root.string()}).exit_code, 0);
    unpacked.programs = unpacked.root / "usr/bin";
    unpacked.documents = unpacked.root / "usr/share/doc/shortest-tour";
#else
    EXPECT_EQ(std::system(("cd '" + unpacked.root.string() + "' && '" CMAKE "' -E tar xf '" + package.string() + "'")
                              .c_str()),
              0);
    // One folder, with everything side by side, so a double-click finds the sample.
    fs::directory_iterator top(unpacked.root);
    if (top != fs::directory_iterator())
        unpacked.programs = unpacked.documents = top->path();
    unpacked.suffix = ".exe";
#endif
    return unpacked;
}

// The report of the sample's ten cities, for a run within one second or across one.
std::string sample_report(bool one_second)
{
    return with_line_ends(gbk::START + (one_second ? gbk::ONE_SECOND : gbk::UNDER_ONE_SECOND) + gbk::LENGTH +
                          "176.856519\n" + gbk::ORDER + "00\n07\n09\n03\n08\n05\n04\n01\n02\n06\n" + gbk::PROMPT);
}

TEST(package, unpacked_it_runs_the_sample_that_comes_with_it)
{
    temp_folder work;
    fs::path package = make_package(work);
    ASSERT_FALSE(package.empty()) << "no package made";
#ifdef DEBIAN_PACKAGE
    EXPECT_EQ(run_program_in(work.path(), DPKG_DEB, {"-f", package.string(), "Package"}).output, "shortest-tour\n");
    std::string depends = run_program_in(work.path(), DPKG_DEB, {"-f", package.string(), "Depends"}).output;
    EXPECT_NE(depends.find("libc6"), std::string::npos) << depends;
    EXPECT_NE(depends.find("libstdc++6"), std::string::npos) << depends;
#endif
    unpacked_package unpacked = unpack(work, package);
    fs::path program = unpacked.programs / ("shortest_tour" + unpacked.suffix);
    fs::path picture_program = unpacked.programs / ("tour_picture" + unpacked.suffix);
    for (const fs::path& file : {program, picture_program, unpacked.documents / "citys.txt"})
        ASSERT_TRUE(fs::is_regular_file(file)) << file;
    EXPECT_EQ(contents(unpacked.documents / "citys.txt"), contents(SOURCE_DIR "/examples/citys.txt"));

    // In the folder that holds the sample, as a user would start it.
    program_result run = run_program_in(unpacked.documents, program.string());
    EXPECT_EQ(run.exit_code, 0);
    if (run.output != sample_report(false)) {
        EXPECT_EQ(run.output, sample_report(true));
    }
    EXPECT_EQ(contents(unpacked.documents / "result.txt"), with_line_ends("0\n7\n9\n3\n8\n5\n4\n1\n2\n6\n"));

    program_result picture = run_program_in(unpacked.documents, picture_program.string());
    EXPECT_EQ(picture.exit_code, 0) << picture.output;
    EXPECT_EQ(contents(unpacked.documents / "tour.svg"), contents(SOURCE_DIR "/examples/tour.svg"))
        << "the sample picture in examples/ is the one the program draws";

#ifdef PAGE_FILE
    // The page beside the programs: with what the package shares on Linux, in the one
    // folder on Windows.
#ifdef DEBIAN_PACKAGE
    fs::path page = unpacked.root / "usr/share/shortest-tour/shortest_tour.html";
#else
    fs::path page = unpacked.programs / "shortest_tour.html";
#endif
    ASSERT_TRUE(fs::is_regular_file(page)) << page;
    EXPECT_EQ(contents(page), contents(PAGE_FILE));
#endif
}

// The package is called what the README calls it, so that the README's install line and
// the user's double-click find it.
TEST(package, is_named_as_the_readme_names_it)
{
    temp_folder work;
    fs::path package = make_package(work);
    ASSERT_FALSE(package.empty()) << "no package made";
#ifdef DEBIAN_PACKAGE
    const std::string name = "shortest-tour_1.0.0_amd64.deb";
    if (run_program_in(work.path(), "/usr/bin/dpkg", {"--print-architecture"}).output != "amd64\n")
        GTEST_SKIP() << "the README names the package of x86-64 machines";
#else
    const std::string name = "shortest-tour-1.0.0-windows-x86_64.zip";
#endif
    EXPECT_EQ(package.filename().string(), name);
    std::string readme = contents(SOURCE_DIR "/README.md");
    EXPECT_NE(readme.find("`build/packages/`"), std::string::npos);
    EXPECT_NE(readme.find(name), std::string::npos) << "the README names another package";
}

#ifdef DEBIAN_PACKAGE
// Debian's places: the documents in the folder named after the package, compressed but
// for the copyright and the small sample; a manual page for each program.
TEST(package, holds_the_documents_where_debian_keeps_them)
{
    temp_folder work;
    fs::path package = make_package(work);
    ASSERT_FALSE(package.empty()) << "no package made";
    unpacked_package unpacked = unpack(work, package);

    EXPECT_EQ(names_in(unpacked.documents),
              (std::set<std::string>{"README.md.gz", "changelog.gz", "copyright", "citys.txt"}));
    EXPECT_EQ(run_program_in(work.path(), GZIP_COMMAND, {"-dc", (unpacked.documents / "README.md.gz").string()}).output,
              contents(SOURCE_DIR "/README.md"));
    EXPECT_EQ(run_program_in(work.path(), GZIP_COMMAND, {"-dc", (unpacked.documents / "changelog.gz").string()}).output,
              contents(SOURCE_DIR "/doc/changelog"));
    EXPECT_EQ(contents(unpacked.documents / "copyright"), contents(SOURCE_DIR "/doc/copyright"));
    EXPECT_EQ(names_in(unpacked.root / "usr/share/man/man1"),
              (std::set<std::string>{"shortest_tour.1.gz", "tour_picture.1.gz"}));
}
#else
// The README of the zip is for Windows users: plain text that every Notepad shows right,
// UTF-8 with a byte-order mark and CR LF line ends, beside the programs and the sample.
TEST(package, holds_a_readme_for_windows_users)
{
    temp_folder work;
    fs::path package = make_package(work);
    ASSERT_FALSE(package.empty()) << "no package made";
    unpacked_package unpacked = unpack(work, package);

    std::set<std::string> names = {"shortest_tour.exe", "tour_picture.exe", "citys.txt", "README.txt"};
#ifdef PAGE_FILE
    names.insert("shortest_tour.html");
#endif
    EXPECT_EQ(names_in(unpacked.documents), names);
    std::string readme = contents(unpacked.documents / "README.txt");
    ASSERT_EQ(readme.substr(0, 3), "\xef\xbb\xbf") << "no byte-order mark";
    std::size_t lines = 0;
    for (std::size_t k = 0; k < readme.size(); ++k) {
        if (readme[k] == '\n') {
            ++lines;
            ASSERT_TRUE(k > 0 && readme[k - 1] == '\r') << "line " << lines << " ends in a bare LF";
        } else if (readme[k] == '\r') {
            ASSERT_TRUE(k + 1 < readme.size() && readme[k + 1] == '\n') << "a bare CR after line " << lines;
        }
    }
    EXPECT_GT(lines, 20u);
    EXPECT_EQ(readme.substr(readme.size() - 2), "\r\n");

    std::string words = readme;
    std::transform(words.begin(), words.end(), words.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* said : {"citys.txt", "result.txt", "tour_picture", "double-click", "cmd"})
        EXPECT_NE(words.find(said), std::string::npos) << "it does not say " << said;
    for (const char* unsaid : {"apt-get", "apt install", "cmake", "sudo", "/usr/"})
        EXPECT_EQ(words.find(unsaid), std::string::npos) << "it speaks of " << unsaid;
}
#endif

#if defined(DEBIAN_PACKAGE) && defined(LINTIAN)
// Debian's own checker on the package: no error and no warning, and none of its notes on
// hardening or on sections a package should not carry.
TEST(package, lintian_finds_no_error_and_no_warning)
{
    temp_folder work;
    fs::path package = make_package(work);
    ASSERT_FALSE(package.empty()) << "no package made";
    // lintian leaves files of its own in TMPDIR: the test's folder takes them away.
    program_result lint = run_program_in(work.path(), LINTIAN,
                                         {"--fail-on", "error,warning", "--display-info", package.string()},
                                         {"TMPDIR=" + work.path().string()});
    EXPECT_EQ(lint.exit_code, 0) << lint.output << lint.errors;
    std::istringstream lines(lint.output);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_NE(line.substr(0, 3), "E: ") << line;
        EXPECT_NE(line.substr(0, 3), "W: ") << line;
        EXPECT_EQ(line.find("hardening-"), std::string::npos) << line;
        EXPECT_EQ(line.find("binary-has-unneeded-section"), std::string::npos) << line;
    }
}
#endif

#if defined(DEBIAN_PACKAGE) && defined(MAN_COMMAND)
// Each program's manual page as man shows it from the package: the formatter has nothing
// to warn of, and the page tells what the program reads, writes and prints, in Chinese
// too, and how it ends.
TEST(package, man_shows_a_page_for_each_program)
{
    temp_folder work;
    fs::path package = make_package(work);
    ASSERT_FALSE(package.empty()) << "no package made";
    unpacked_package unpacked = unpack(work, package);

    struct page_case {
        const char* page;
        std::vector<std::string> says;
    };
    const page_case cases[] = {
        {"shortest_tour.1.gz",
         {"shortest_tour", "citys.txt", "result.txt", "EXIT STATUS",
          "\xe8\xaf\xbb\xe5\x8f\x96\xe6\x96\x87\xe4\xbb\xb6\xe5\xa4\xb1\xe8\xb4\xa5",  // 读取文件失败, in UTF-8
          "\xe6\x8c\x89\xe4\xbb\xbb\xe6\x84\x8f\xe9\x94\xae\xe7\xbb\xa7\xe7\xbb\xad...",  // 按任意键继续...
          "Press any key to continue"}},
        {"tour_picture.1.gz",
         {"tour_picture", "citys.txt", "result.txt", "tour.svg", "EXIT STATUS",
          "\xe5\xb7\xb2\xe7\x94\xbb\xe5\x87\xba\xe8\xa1\x8c\xe7\xa8\x8b",  // 已画出行程 (the tour is drawn)
          "The tour is drawn"}},
    };
    for (const page_case& c : cases) {
        SCOPED_TRACE(c.page);
        program_result shown =
            run_program_in(work.path(), MAN_COMMAND,
                           {"--warnings", "-E", "UTF-8", "-l", (unpacked.root / "usr/share/man/man1" / c.page).string()},
                           {"LC_ALL=C.UTF-8", "MANWIDTH=80"});
        EXPECT_EQ(shown.exit_code, 0);
        EXPECT_EQ(shown.errors, "");
        // The words as they read, whatever blanks and line ends justification put between them.
        std::string text;
        for (char c : shown.output) {
            bool blank = c == ' ' || c == '\n';
            if (!blank || (!text.empty() && text.back() != ' '))
                text += blank ? ' ' : c;
        }
        for (const std::string& said : c.says)
            EXPECT_NE(text.find(said), std::string::npos) << "the page does not say " << said << "\n" << shown.output;
    }
}
#endif

}  // namespace
