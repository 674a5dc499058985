// The packages as a user gets them: made by CPack from this build, unpacked into a folder
// of the test's own (nothing on the machine changes), and the programs in them run on the
// sample city file that came with them. PACKAGE_GENERATOR says which: DEB for the Linux
// build, ZIP for the Windows build, whose programs run under wine.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "program_run.h"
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

#ifdef DEBIAN_PACKAGE
// The output of a command, or "" when it fails.
std::string command_output(const std::string& command)
{
    std::string output;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, got);
    return pclose(pipe) == 0 ? output : "";
}
#endif

// The report of the sample's ten cities: 开始穷举,请等待... 用时小于1秒! (or 用时1秒!, for a run
// that crosses a second), 最短行程176.856519, 最佳访问序列:, the order, 按任意键继续...
std::string sample_report(bool one_second)
{
    return with_line_ends(std::string("\xbf\xaa\xca\xbc\xc7\xee\xbe\xd9,\xc7\xeb\xb5\xc8\xb4\xfd...") +
                 (one_second ? "\n\xd3\xc3\xca\xb1" "1\xc3\xeb!\n" : "\n\xd3\xc3\xca\xb1\xd0\xa1\xd3\xda" "1\xc3\xeb!\n") +
                 "\n\xd7\xee\xb6\xcc\xd0\xd0\xb3\xcc" "176.856519\n"
                 "\xd7\xee\xbc\xd1\xb7\xc3\xce\xca\xd0\xf2\xc1\xd0:\n"
                 "00\n07\n09\n03\n08\n05\n04\n01\n02\n06\n"
                 "\xb0\xb4\xc8\xce\xd2\xe2\xbc\xfc\xbc\xcc\xd0\xf8...");
}

TEST(package, unpacked_it_runs_the_sample_that_comes_with_it)
{
    temp_folder work;
    fs::path made = work.path() / "made";
    ASSERT_EQ(std::system(("'" CPACK "' -G " PACKAGE_GENERATOR " --config '" PACKAGE_CONFIG "' -B '" + made.string() +
                           "' >/dev/null")
                              .c_str()),
              0);
    fs::path package;
    for (const auto& entry : fs::directory_iterator(made)) {
        std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && (name.size() > 4 && (name.substr(name.size() - 4) == ".deb" ||
                                                            name.substr(name.size() - 4) == ".zip")))
            package = entry.path();
    }
    ASSERT_FALSE(package.empty()) << "no package made";

    fs::path root = work.path() / "root";
    fs::create_directory(root);
    fs::path programs, documents;
    std::string suffix;
#ifdef DEBIAN_PACKAGE
    EXPECT_EQ(command_output("dpkg-deb -f '" + package.string() + "' Package"), "shortest-tour\n");
    std::string depends = command_output("dpkg-deb -f '" + package.string() + "' Depends");
    EXPECT_NE(depends.find("libc6"), std::string::npos) << depends;
    EXPECT_NE(depends.find("libstdc++6"), std::string::npos) << depends;
    EXPECT_FALSE(command_output("dpkg-deb -f '" + package.string() + "' Description").empty());
    ASSERT_EQ(std::system(("dpkg-deb -x '" + package.string() + "' '" + root.string() + "'").c_str()), 0);
    programs = root / "usr/bin";
    documents = root / "usr/share/doc/shortest_tour";
#else
    ASSERT_EQ(std::system(("cd '" + root.string() + "' && '" CMAKE "' -E tar xf '" + package.string() + "'").c_str()), 0);
    // One folder, with everything side by side, so a double-click finds the sample.
    fs::directory_iterator top(root);
    ASSERT_NE(top, fs::directory_iterator());
    programs = documents = top->path();
    suffix = ".exe";
#endif
    for (const fs::path& file : {programs / ("shortest_tour" + suffix), programs / ("tour_picture" + suffix),
                                 documents / "README.md", documents / "citys.txt"})
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
    EXPECT_EQ(contents(documents / "README.md"), contents(SOURCE_DIR "/README.md"));
    EXPECT_EQ(contents(documents / "citys.txt"), contents(SOURCE_DIR "/examples/citys.txt"));

    // In the folder that holds the sample, as a user would start it.
    program_result run = run_program_in(documents, (programs / ("shortest_tour" + suffix)).string());
    EXPECT_EQ(run.exit_code, 0);
    if (run.output != sample_report(false)) {
        EXPECT_EQ(run.output, sample_report(true));
    }
    EXPECT_EQ(contents(documents / "result.txt"), with_line_ends("0\n7\n9\n3\n8\n5\n4\n1\n2\n6\n"));

    program_result picture = run_program_in(documents, (programs / ("tour_picture" + suffix)).string());
    EXPECT_EQ(picture.exit_code, 0) << picture.output;
    EXPECT_EQ(contents(documents / "tour.svg"), contents(SOURCE_DIR "/examples/tour.svg"))
        << "the sample picture in examples/ is the one the program draws";
}

}  // namespace
