// SPDX-License-Identifier: MIT
// The packages as a user gets them, made once for all these tests from the upstream tarball
// (PACKAGE_OUTPUT says where): with DEBIAN_PACKAGE, the source package and the packages
// dpkg-buildpackage builds from it, checked also by lintian and man where they are
// installed, and the licence the sources carry; else the Windows zip the package preset
// delivers, whose programs run under wine. Each test unpacks into a folder of its own, so
// nothing on the machine changes.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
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

#ifdef DEBIAN_PACKAGE
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The package itself, not its debug symbols.
fs::path the_package()
{
    for (const auto& entry : fs::directory_iterator(PACKAGE_OUTPUT)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("shortest-tour_", 0) == 0 && entry.path().extension() == ".deb")
            return entry.path();
    }
    return {};
}
#else
// A tool the test runs in a folder, not through the launcher of the program under test:
// its exit status.
int run_tool(const fs::path& folder, const std::vector<std::string>& command)
{
    pid_t child = fork();
    if (child == 0) {
        int nothing = open("/dev/null", O_RDWR);
        for (int descriptor = 0; descriptor <= 2; ++descriptor)
            dup2(nothing, descriptor);
        if (chdir(folder.c_str()) != 0)
            _exit(127);
        std::vector<char*> argv;
        for (const std::string& word : command)
            argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The folder the package preset delivers into, and the folder CPack works in.
const fs::path delivered = fs::path(PACKAGE_OUTPUT) / "packages";
const fs::path cpack_folder = fs::path(PACKAGE_OUTPUT) / "package";

fs::path the_package()
{
    for (const auto& entry : fs::directory_iterator(delivered))
        if (entry.path().extension() == ".zip")
            return entry.path();
    return {};
}
#endif

// Where the unpacked package put the programs and the sample.
struct unpacked_package {
    fs::path root, programs, documents, sample_folder;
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
    unpacked.sample_folder = unpacked.documents / "examples";
#else
    EXPECT_EQ(run_tool(unpacked.root, {CMAKE, "-E", "tar", "xf", package.string()}), 0);
    // One folder, with everything side by side, so a double-click finds the sample.
    fs::directory_iterator top(unpacked.root);
    if (top != fs::directory_iterator())
        unpacked.programs = unpacked.documents = unpacked.sample_folder = top->path();
    unpacked.suffix = ".exe";
#endif
    return unpacked;
}

// The report of the sample's ten cities, with the timing line as the program words it.
std::string sample_report(const std::string& elapsed)
{
    return with_line_ends(gbk_report(elapsed, "176.856519", "00\n07\n09\n03\n08\n05\n04\n01\n02\n06\n"));
}

TEST(package, unpacked_it_runs_the_sample_that_comes_with_it)
{
    temp_folder work;
    fs::path package = the_package();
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
    for (const fs::path& file : {program, picture_program, unpacked.sample_folder / "citys.txt"})
        ASSERT_TRUE(fs::is_regular_file(file)) << file;
    EXPECT_EQ(contents(unpacked.sample_folder / "citys.txt"), contents(SOURCE_DIR "/examples/citys.txt"));

    // In the folder that holds the sample, as a user would start it.
    program_result run = run_program_in(unpacked.sample_folder, program.string());
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.output,
              either_second(run.output, sample_report(gbk::UNDER_ONE_SECOND), sample_report(gbk::ONE_SECOND)));
    EXPECT_EQ(contents(unpacked.sample_folder / "result.txt"), with_line_ends("0\n7\n9\n3\n8\n5\n4\n1\n2\n6\n"));

    program_result picture = run_program_in(unpacked.sample_folder, picture_program.string());
    EXPECT_EQ(picture.exit_code, 0) << picture.output;
    EXPECT_EQ(contents(unpacked.sample_folder / "tour.svg"), contents(SOURCE_DIR "/examples/tour.svg"))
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

#ifdef DEBIAN_PACKAGE
// What dpkg-buildpackage makes of the source package, called as doc/building.md calls
// it, so that its install line finds the package.
TEST(package, is_named_as_the_readme_names_it)
{
    temp_folder work;
    if (run_program_in(work.path(), "/usr/bin/dpkg", {"--print-architecture"}).output != "amd64\n")
        GTEST_SKIP() << "doc/building.md names the packages of x86-64 machines";
    std::set<std::string> made = names_in(PACKAGE_OUTPUT);
    for (const std::string name :
         {"shortest-tour_1.0.0.orig.tar.xz", "shortest-tour_1.0.0-1.debian.tar.xz", "shortest-tour_1.0.0-1.dsc",
          "shortest-tour_1.0.0-1_amd64.deb", "shortest-tour-dbgsym_1.0.0-1_amd64.deb",
          "shortest-tour_1.0.0-1_amd64.changes"})
        EXPECT_EQ(made.count(name), 1u) << "no " << name << " made";
    std::string building = contents(SOURCE_DIR "/doc/building.md");
    for (const std::string said : {"sudo apt install ../shortest-tour_1.0.0-1_amd64.deb", "dpkg-buildpackage -us -uc",
                                   "shortest-tour_1.0.0.orig.tar.xz", "shortest-tour-dbgsym_1.0.0-1_amd64.deb"})
        EXPECT_NE(building.find(said), std::string::npos) << "doc/building.md does not say " << said;
}

// Debian's places: the documents in the folder named after the package, compressed but for
// the copyright, with both changelogs; the sample and its picture among the examples, and
// the page's screenshot where the README's link finds it; a manual page for each program.
TEST(package, holds_the_documents_where_debian_keeps_them)
{
    temp_folder work;
    fs::path package = the_package();
    ASSERT_FALSE(package.empty()) << "no package made";
    unpacked_package unpacked = unpack(work, package);

    EXPECT_EQ(names_in(unpacked.documents), (std::set<std::string>{"README.md.gz", "changelog.gz", "changelog.Debian.gz",
                                                                   "copyright", "examples", "doc"}));
    EXPECT_EQ(names_in(unpacked.documents / "examples"), (std::set<std::string>{"citys.txt", "tour.svg"}));
    EXPECT_EQ(contents(unpacked.documents / "examples/tour.svg"), contents(SOURCE_DIR "/examples/tour.svg"));
    EXPECT_EQ(names_in(unpacked.documents / "doc"), (std::set<std::string>{"page.png"}));
    EXPECT_EQ(contents(unpacked.documents / "doc/page.png"), contents(SOURCE_DIR "/doc/page.png"));
    const std::pair<const char*, const char*> compressed[] = {
        {"README.md.gz", SOURCE_DIR "/README.md"},
        {"changelog.gz", SOURCE_DIR "/doc/changelog"},
        {"changelog.Debian.gz", SOURCE_DIR "/debian/changelog"},
    };
    for (const auto& [name, source] : compressed) {
        SCOPED_TRACE(name);
        EXPECT_EQ(run_program_in(work.path(), GZIP_COMMAND, {"-dc", (unpacked.documents / name).string()}).output,
                  contents(source));
    }
    EXPECT_EQ(contents(unpacked.documents / "copyright"), contents(SOURCE_DIR "/debian/copyright"));
    EXPECT_EQ(names_in(unpacked.root / "usr/share/man/man1"),
              (std::set<std::string>{"shortest_tour.1.gz", "tour_picture.1.gz"}));
}

// Every picture the installed README shows is in the package, where its link leads from
// the README's folder.
TEST(package, the_installed_readme_shows_only_pictures_the_package_holds)
{
    temp_folder work;
    fs::path package = the_package();
    ASSERT_FALSE(package.empty()) << "no package made";
    unpacked_package unpacked = unpack(work, package);
    std::string readme =
        run_program_in(work.path(), GZIP_COMMAND, {"-dc", (unpacked.documents / "README.md.gz").string()}).output;
    std::regex picture(R"(!\[[^\]]*\]\(([^)]+)\))");
    int shown = 0;
    for (auto link = std::sregex_iterator(readme.begin(), readme.end(), picture); link != std::sregex_iterator(); ++link) {
        ++shown;
        std::string target = (*link)[1].str();
        EXPECT_TRUE(fs::is_regular_file(unpacked.documents / target)) << "the README shows " << target;
    }
    EXPECT_GT(shown, 0);
}

// What a Debian user and the archive see of the programs' package: a description that
// apt search finds by the problem it solves, and the source packages of what the page
// links statically.
TEST(package, says_what_it_solves_and_what_it_links_statically)
{
    temp_folder work;
    fs::path package = the_package();
    ASSERT_FALSE(package.empty()) << "no package made";
    std::string description = run_program_in(work.path(), DPKG_DEB, {"-f", package.string(), "Description"}).output;
    EXPECT_NE(description.find("travelling salesman problem"), std::string::npos) << description;
#ifdef PAGE_FILE
    std::string linked = run_program_in(work.path(), DPKG_DEB, {"-f", package.string(), "Static-Built-Using"}).output;
    EXPECT_TRUE(std::regex_search(linked, std::regex(R"(\bwasi-libc \(= [^)]+\))"))) << linked;
    EXPECT_TRUE(std::regex_search(linked, std::regex(R"(\bllvm-toolchain-[0-9]+ \(= [^)]+\))"))) << linked;
    for (const auto& entry : fs::directory_iterator(PACKAGE_OUTPUT)) {
        if (entry.path().filename().string().find("-dbgsym_") == std::string::npos)
            continue;
        std::string field = run_program_in(work.path(), DPKG_DEB, {"-f", entry.path().string(), "Static-Built-Using"}).output;
        EXPECT_EQ(field.find_first_not_of('\n'), std::string::npos)
            << entry.path().filename() << ": debug symbols link nothing, but say " << field;
    }
#endif
}

// A package of the library's, by the start of its file name.
fs::path library_package(const std::string& name)
{
    for (const auto& entry : fs::directory_iterator(PACKAGE_OUTPUT)) {
        std::string file = entry.path().filename().string();
        if (file.rfind(name + "_", 0) == 0 && entry.path().extension() == ".deb")
            return entry.path();
    }
    return {};
}

// Every file and link a package holds, relative to its root, but its documents.
std::set<std::string> files_in(const fs::path& root)
{
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // As the names stand: fs::relative would follow the links.
        std::string name = entry.path().lexically_relative(root).generic_string();
        if ((entry.is_symlink() || entry.is_regular_file()) && name.rfind("usr/share/doc/", 0) != 0)
            files.insert(name);
    }
    return files;
}

// The library's three packages, unpacked side by side as an installation would put them:
// each holds its own files, depends on what it needs, and together they build and run a
// C program through pkg-config and give Python the module.
TEST(package, the_library_comes_in_a_shared_library_a_development_and_a_python_package)
{
    temp_folder work;
    fs::path root = work.path() / "root";
    fs::create_directory(root);
    std::map<std::string, std::set<std::string>> held;
    std::string multiarch;
    for (const char* name : {"libshortest-tour1", "libshortest-tour-dev", "python3-shortest-tour"}) {
        SCOPED_TRACE(name);
        fs::path package = library_package(name);
        ASSERT_FALSE(package.empty()) << "no package made";
        fs::path alone = work.path() / name;
        fs::create_directory(alone);
        ASSERT_EQ(run_program_in(work.path(), DPKG_DEB, {"-x", package.string(), alone.string()}).exit_code, 0);
        ASSERT_EQ(run_program_in(work.path(), DPKG_DEB, {"-x", package.string(), root.string()}).exit_code, 0);
        held[name] = files_in(alone);
        for (const std::string& file : held[name])
            if (file.rfind("usr/lib/", 0) == 0 && file.find("/libshortest_tour.so") != std::string::npos)
                multiarch = file.substr(8, file.find('/', 8) - 8);
    }
    ASSERT_FALSE(multiarch.empty());
    const std::string lib = "usr/lib/" + multiarch + "/";
    EXPECT_EQ(held["libshortest-tour1"],
              (std::set<std::string>{lib + "libshortest_tour.so.1", lib + "libshortest_tour.so.1.0.0"}));
    EXPECT_EQ(held["libshortest-tour-dev"],
              (std::set<std::string>{"usr/include/shortest_tour/shortest_tour.h",
                                     "usr/include/shortest_tour/shortest_tour.hpp", lib + "libshortest_tour.so",
                                     lib + "libshortest_tour.a", lib + "pkgconfig/shortest_tour.pc",
                                     lib + "cmake/shortest_tour/shortest_tourConfig.cmake",
                                     lib + "cmake/shortest_tour/shortest_tourConfigVersion.cmake",
                                     lib + "cmake/shortest_tour/shortest_tourTargets.cmake",
                                     lib + "cmake/shortest_tour/shortest_tourTargets-release.cmake",
                                     "usr/share/man/man3/shortest_tour.3.gz"}));
    const std::string module = "usr/lib/python3/dist-packages/shortest_tour/";
    EXPECT_EQ(held["python3-shortest-tour"],
              (std::set<std::string>{module + "__init__.py", module + "__init__.pyi", module + "py.typed",
                                     module + "_location.py"}));
    std::string dev_depends =
        run_program_in(work.path(), DPKG_DEB, {"-f", library_package("libshortest-tour-dev").string(), "Depends"}).output;
    EXPECT_NE(dev_depends.find("libshortest-tour1 (= 1.0.0-1)"), std::string::npos) << dev_depends;
    std::string python_depends =
        run_program_in(work.path(), DPKG_DEB, {"-f", library_package("python3-shortest-tour").string(), "Depends"}).output;
    EXPECT_NE(python_depends.find("python3-numpy"), std::string::npos) << python_depends;
    EXPECT_NE(python_depends.find("libshortest-tour1"), std::string::npos) << python_depends;
    EXPECT_EQ(run_program_in(work.path(), DPKG_DEB,
                             {"-f", library_package("python3-shortest-tour").string(), "Architecture"})
                  .output,
              "all\n");

    // The installed names: /usr, found by the system's own search paths.
    std::string pc = contents(root / lib / "pkgconfig/shortest_tour.pc");
    EXPECT_NE(pc.find("\nprefix=/usr\n"), std::string::npos) << pc;
    EXPECT_NE(pc.find("\nlibdir=${prefix}/lib/" + multiarch + "\n"), std::string::npos) << pc;
    EXPECT_NE(contents(root / module / "_location.py").find("LIBRARY = None"), std::string::npos);

    // A C program through pkg-config, with the unpacked root in place of the system's.
#ifdef PKG_CONFIG_COMMAND
    program_result flags = run_program_in(
        work.path(), PKG_CONFIG_COMMAND, {"--cflags", "--libs", "shortest_tour"},
        {"PKG_CONFIG_SYSROOT_DIR=" + root.string(), "PKG_CONFIG_LIBDIR=" + (root / lib / "pkgconfig").string()});
    ASSERT_EQ(flags.exit_code, 0) << flags.errors;
    std::vector<std::string> compile = {SOURCE_DIR "/tests/library/consumers/pkg_config_consumer.c", "-o",
                                        (work.path() / "consumer").string()};
    std::istringstream words(flags.output);
    for (std::string word; words >> word;)
        compile.push_back(word);
    program_result built = run_program_in(work.path(), C_COMPILER, compile);
    ASSERT_EQ(built.exit_code, 0) << built.output << built.errors;
    program_result ran = run_program_in(work.path(), (work.path() / "consumer").string(), {},
                                        {"LD_LIBRARY_PATH=" + (root / lib).string()});
    EXPECT_EQ(ran.output, "walk 2: 0 1 2, library 1.0.0\n");
#endif
#ifdef PYTHON_COMMAND
    program_result python = run_program_in(
        work.path(), PYTHON_COMMAND,
        {"-c", "import shortest_tour\nprint(shortest_tour.solve([[0, 1, 9], [9, 0, 1], [1, 9, 0]], end=2))"},
        {"PYTHONPATH=" + (root / "usr/lib/python3/dist-packages").string(), "LD_LIBRARY_PATH=" + (root / lib).string()});
    EXPECT_EQ(python.output, "(array([0, 1, 2], dtype=int32), 2.0)\n") << python.errors;
#endif
}

#ifdef LINTIAN
// Debian's own checker on the source package, the package and its debug symbols: no error
// and no warning but the one that a first upload closes no bug in Debian's tracker, and
// none of its notes on hardening or on sections a package should not carry.
TEST(package, lintian_finds_no_error_and_no_warning)
{
    temp_folder work;
    fs::path changes;
    for (const auto& entry : fs::directory_iterator(PACKAGE_OUTPUT))
        if (entry.path().extension() == ".changes")
            changes = entry.path();
    ASSERT_FALSE(changes.empty()) << "no .changes made";
    // lintian leaves files of its own in TMPDIR: the test's folder takes them away.
    program_result lint = run_program_in(work.path(), LINTIAN,
                                         {"--fail-on", "error,warning", "--display-info", "--suppress-tags",
                                          "initial-upload-closes-no-bugs", changes.string()},
                                         {"TMPDIR=" + work.path().string()});
    EXPECT_EQ(lint.exit_code, 0) << lint.output << lint.errors;
    for (const std::string& line : lines_of(lint.output)) {
        EXPECT_NE(line.substr(0, 3), "E: ") << line;
        EXPECT_NE(line.substr(0, 3), "W: ") << line;
        EXPECT_EQ(line.find("hardening-"), std::string::npos) << line;
        EXPECT_EQ(line.find("binary-has-unneeded-section"), std::string::npos) << line;
    }
}
#endif

#ifdef MAN_COMMAND
// Each program's manual page as man shows it from the package: the formatter has nothing
// to warn of, and the page tells what the program reads, writes and prints, in Chinese
// too, and how it ends.
TEST(package, man_shows_a_page_for_each_program)
{
    temp_folder work;
    fs::path package = the_package();
    ASSERT_FALSE(package.empty()) << "no package made";
    unpacked_package unpacked = unpack(work, package);
    // The library's page comes with its development package.
    ASSERT_EQ(run_program_in(work.path(), DPKG_DEB,
                             {"-x", library_package("libshortest-tour-dev").string(), unpacked.root.string()})
                  .exit_code,
              0);

    struct page_case {
        const char* page;
        std::vector<std::string> says;
    };
    const page_case cases[] = {
        {"../man3/shortest_tour.3.gz",
         {"shortest_tour_solve_matrix", "shortest_tour_solve_points", "shortest_tour_solver_new",
          "shortest_tour_status_text", "SHORTEST_TOUR_NO_MEMORY", "SHORTEST_TOUR_NO_FINITE_WALK", "row_stride",
          "lexicographic order", "736 MiB", "THREADS"}},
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

        // At any width no line end breaks a program's name with a hyphen: joined again
        // where the formatter hyphenated, the text holds the names as often as without.
        for (const char* width : {"60", "65", "70", "75", "80", "90"}) {
            SCOPED_TRACE(std::string("MANWIDTH=") + width);
            std::string output = run_program_in(work.path(), MAN_COMMAND,
                                                {"-E", "UTF-8", "-l", (unpacked.root / "usr/share/man/man1" / c.page).string()},
                                                {"LC_ALL=C.UTF-8", std::string("MANWIDTH=") + width})
                                     .output;
            // "\u2010" at a line end: the hyphen the formatter breaks a word with.
            std::string joined = std::regex_replace(output, std::regex("\xe2\x80\x90\n *"), "");
            std::string apart = std::regex_replace(output, std::regex("\n *"), " ");
            for (const std::string name : {"shortest_tour", "tour_picture"}) {
                auto count = [&](const std::string& in) {
                    std::size_t found = 0;
                    for (std::size_t at = in.find(name); at != std::string::npos; at = in.find(name, at + 1))
                        ++found;
                    return found;
                };
                EXPECT_EQ(count(joined), count(apart)) << name << " broken at a line end:\n" << output;
            }
        }
    }
}
#endif

// The source package unpacked as dpkg-source unpacks it for anyone who builds it.
fs::path unpacked_source(const temp_folder& work)
{
    fs::path dsc;
    for (const auto& entry : fs::directory_iterator(PACKAGE_OUTPUT))
        if (entry.path().extension() == ".dsc")
            dsc = entry.path();
    EXPECT_FALSE(dsc.empty()) << "no .dsc made";
    fs::path sources = work.path() / "sources";
    program_result unpacked = run_program_in(work.path(), DPKG_SOURCE, {"--skip-patches", "-x", dsc.string(), sources.string()});
    EXPECT_EQ(unpacked.exit_code, 0) << unpacked.output << unpacked.errors;
    return sources;
}

// Every source file of the source package says its licence in its first line, or in the
// line after a script's #! line, in a comment of its language. A file without one is in the
// table below, with the reason.
TEST(licence, every_source_file_carries_the_spdx_line)
{
    const std::set<std::string> spdx_lines = {
        "// SPDX-License-Identifier: MIT",        // C++, JavaScript
        "# SPDX-License-Identifier: MIT",         // CMake, shell, make, Debian's control files
        ".\\\" SPDX-License-Identifier: MIT",     // roff: the manual pages
        "<!-- SPDX-License-Identifier: MIT -->",  // HTML, XML
        "/* SPDX-License-Identifier: MIT */",     // C, CSS
    };
    // A name that ends in / stands for everything in that folder.
    const std::pair<const char*, const char*> without[] = {
        {"LICENSE", "the licence itself"},
        {"debian/copyright", "the licence as Debian reads it"},
        {"README.md", "a document for readers"},
        {"doc/README-windows.txt", "the zip's document for readers"},
        {"doc/changelog", "a document for readers"},
        {"debian/changelog", "dpkg reads every line of it"},
        {"debian/source/format", "dpkg reads it whole"},
        {"CMakePresets.json", "JSON has no comments"},
        {"examples/", "the sample and its picture, held byte for byte to what the programs make"},
        {"doc/page.png", "the page's screenshot: a picture, not text"},
        {"tests/fuzz/corpus/", "the fuzzer's seeds: bytes, not code"},
        {"tests/fuzz/library_corpus/", "the fuzzer's seeds: bytes, not code"},
    };
    temp_folder work;
    fs::path sources = unpacked_source(work);
    std::size_t checked = 0;
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(sources)) {
        if (!entry.is_regular_file())
            continue;
        std::string name = fs::relative(entry.path(), sources).generic_string();
        names.insert(name);
        bool exempt = std::any_of(std::begin(without), std::end(without), [&](const auto& w) {
            std::string path = w.first;
            return path.back() == '/' ? name.rfind(path, 0) == 0 : name == path;
        });
        if (exempt)
            continue;
        std::vector<std::string> lines = lines_of(contents(entry.path()));
        std::size_t at = !lines.empty() && lines[0].rfind("#!", 0) == 0 ? 1 : 0;
        EXPECT_TRUE(at < lines.size() && spdx_lines.count(lines[at]) == 1)
            << name << " does not start with an SPDX-License-Identifier: MIT line";
        ++checked;
    }
    for (const auto& w : without) {
        std::string path = w.first;
        bool present = std::any_of(names.begin(), names.end(), [&](const std::string& name) {
            return path.back() == '/' ? name.rfind(path, 0) == 0 : name == path;
        });
        EXPECT_TRUE(present) << path << " is no longer in the sources: take it out of the table";
    }
    for (const char* marked : {"CMakeLists.txt", ".ci/run", "debian/rules", "doc/shortest_tour.1", "solver/limit.cpp"})
        EXPECT_EQ(names.count(marked), 1u) << marked << " is not in the source package";
    EXPECT_GT(checked, 100u);
}

// A deb822 paragraph: its fields in order, each value with its continuation lines after a
// line end, each of those without its first blank.
using paragraph = std::vector<std::pair<std::string, std::string>>;

std::vector<paragraph> deb822_paragraphs(const std::string& text)
{
    std::vector<paragraph> paragraphs;
    bool in_paragraph = false;
    for (const std::string& line : lines_of(text)) {
        if (line.find_first_not_of(" \t") == std::string::npos) {
            in_paragraph = false;
        } else if (line[0] == ' ' || line[0] == '\t') {
            if (!in_paragraph) {
                ADD_FAILURE() << "a continuation line outside a field: " << line;
                continue;
            }
            paragraphs.back().back().second += "\n" + line.substr(1);
        } else {
            std::size_t colon = line.find(':');
            if (colon == std::string::npos || colon == 0) {
                ADD_FAILURE() << "neither a field nor a continuation: " << line;
                continue;
            }
            if (!in_paragraph)
                paragraphs.emplace_back();
            in_paragraph = true;
            std::string value = line.substr(colon + 1);
            value.erase(0, value.find_first_not_of(" \t"));
            paragraphs.back().emplace_back(line.substr(0, colon), value);
        }
    }
    return paragraphs;
}

std::string field(const paragraph& fields, const std::string& name)
{
    for (const auto& [key, value] : fields)
        if (key == name)
            return value;
    return "(none)";
}

// The machine-readable copyright as Debian's copyright format reads it: a header paragraph
// that names the program, then one paragraph for every file under the Expat licence.
TEST(licence, the_copyright_file_is_a_header_and_a_files_paragraph)
{
    temp_folder work;
    fs::path sources = unpacked_source(work);
    std::vector<paragraph> paragraphs = deb822_paragraphs(contents(sources / "debian/copyright"));
    ASSERT_EQ(paragraphs.size(), 2u) << "not a header and one Files paragraph, with a blank line between";
    EXPECT_EQ(field(paragraphs[0], "Format"), "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/");
    EXPECT_EQ(field(paragraphs[0], "Upstream-Name"), "shortest_tour");
    EXPECT_EQ(field(paragraphs[0], "Files"), "(none)") << "the header holds a Files field";
    EXPECT_EQ(field(paragraphs[1], "Files"), "*");
    EXPECT_EQ(field(paragraphs[1], "Copyright"), "2026 shortest_tour developers");
    EXPECT_EQ(field(paragraphs[1], "License").substr(0, 6), "Expat\n") << "no Expat licence with its text";
}

// LICENSE, and the licence text and holder in the copyright file, say the same.
TEST(licence, license_and_the_copyright_file_say_the_same)
{
    temp_folder work;
    fs::path sources = unpacked_source(work);
    std::vector<std::string> licence = lines_of(contents(sources / "LICENSE"));
    ASSERT_GT(licence.size(), 4u);
    EXPECT_EQ(licence[0], "MIT License");
    EXPECT_EQ(licence[2], "Copyright (c) 2026 shortest_tour developers");
    std::string terms;
    for (std::size_t k = 4; k < licence.size(); ++k)
        terms += (k > 4 ? "\n" : "") + licence[k];

    std::vector<paragraph> paragraphs = deb822_paragraphs(contents(sources / "debian/copyright"));
    ASSERT_EQ(paragraphs.size(), 2u);
    EXPECT_EQ("Copyright (c) " + field(paragraphs[1], "Copyright"), licence[2]);
    // After the name of the licence, its text: a line of a single dot is a blank line.
    std::vector<std::string> text = lines_of(field(paragraphs[1], "License"));
    ASSERT_GT(text.size(), 1u);
    EXPECT_EQ(text[0], "Expat");
    std::string copyright_terms;
    for (std::size_t k = 1; k < text.size(); ++k)
        copyright_terms += (k > 1 ? "\n" : "") + (text[k] == "." ? std::string() : text[k]);
    EXPECT_EQ(copyright_terms, terms);
}
#else
// The zip is called what doc/building.md calls it, so that the user's double-click finds
// it.
TEST(package, is_named_as_the_readme_names_it)
{
    fs::path package = the_package();
    ASSERT_FALSE(package.empty()) << "no package made";
    EXPECT_EQ(package.filename().string(), "shortest-tour-1.0.0-windows-x86_64.zip");
    std::string building = contents(SOURCE_DIR "/doc/building.md");
    EXPECT_NE(building.find("`build/packages/`"), std::string::npos);
    EXPECT_NE(building.find("shortest-tour-1.0.0-windows-x86_64.zip"), std::string::npos)
        << "doc/building.md names another package";
}

// The package preset delivers the zip and its checksum, and nothing else, into
// build/packages/; the checksum names the zip beside it, so that sha256sum -c checks the
// copy a user has, wherever the folder went.
TEST(package, is_delivered_with_a_checksum_that_checks_the_copy)
{
    const std::string zip = "shortest-tour-1.0.0-windows-x86_64.zip";
    ASSERT_TRUE(fs::is_directory(delivered)) << "nothing delivered";
    EXPECT_EQ(names_in(delivered), (std::set<std::string>{zip, zip + ".sha256"}));
    EXPECT_TRUE(std::regex_match(contents(delivered / (zip + ".sha256")), std::regex("[0-9a-f]{64}  " + zip + "\n")))
        << contents(delivered / (zip + ".sha256"));
    EXPECT_TRUE(fs::is_regular_file(cpack_folder / zip)) << "CPack's own copy stays where CPack made it";

    temp_folder work;
    fs::path copy = work.path() / "copy";
    fs::copy(delivered, copy);
    EXPECT_EQ(run_tool(copy, {SHA256SUM, "-c", zip + ".sha256"}), 0);
    // A copy that lost a byte fails: the check reads the copy, not CPack's.
    fs::resize_file(copy / zip, fs::file_size(copy / zip) - 1);
    EXPECT_NE(run_tool(copy, {SHA256SUM, "-c", zip + ".sha256"}), 0) << "sha256sum -c did not read the copy of the zip";
}

// The README of the zip is for Windows users: plain text that every Notepad shows right,
// UTF-8 with a byte-order mark and CR LF line ends, beside the programs, the licence and the
// sample.
TEST(package, holds_a_readme_for_windows_users)
{
    temp_folder work;
    fs::path package = the_package();
    ASSERT_FALSE(package.empty()) << "no package made";
    unpacked_package unpacked = unpack(work, package);

    std::set<std::string> names = {"shortest_tour.exe", "tour_picture.exe", "citys.txt", "README.txt", "LICENSE.txt"};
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
    for (const char* said : {"citys.txt", "result.txt", "tour_picture", "double-click", "cmd", "license.txt"})
        EXPECT_NE(words.find(said), std::string::npos) << "it does not say " << said;
    for (const char* unsaid : {"apt-get", "apt install", "cmake", "sudo", "/usr/"})
        EXPECT_EQ(words.find(unsaid), std::string::npos) << "it speaks of " << unsaid;
}

// The zip carries the licence of the sources, with the Windows line ends Notepad wants.
TEST(licence, the_zip_carries_the_licence)
{
    temp_folder work;
    fs::path package = the_package();
    ASSERT_FALSE(package.empty()) << "no package made";
    unpacked_package unpacked = unpack(work, package);
    std::string licence = contents(unpacked.documents / "LICENSE.txt");
    EXPECT_EQ(licence.substr(0, 13), "MIT License\r\n");
    EXPECT_EQ(licence, with_line_ends(contents(SOURCE_DIR "/LICENSE")));
}
#endif

}  // namespace
