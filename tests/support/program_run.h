// SPDX-License-Identifier: MIT
// Runs the real program in a folder, in a new session with no controlling terminal, so the
// key wait at the end returns at once. The build names the program (PROGRAM_PATH) and what
// starts it, if anything (PROGRAM_LAUNCHER: wine for the Windows program, with the one
// environment entry it needs in LAUNCHER_SETTING).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "temp_folder.h"

struct program_result {
    std::string output;    // every byte written to standard output
    std::string errors;    // every byte written to standard error
    int exit_code = -1;    // -1 when it did not end normally
    int signal = 0;        // the signal that ended it, if one did
    long peak_kb = 0;      // the most memory it held at once
    long page_faults = 0;  // the pages of memory it touched first, each one a fault
};

// Where the program's standard output goes.
enum class output_to {
    pipe,         // a pipe the test reads: output holds every byte
    closed,       // no standard output at all
    gone_reader,  // a pipe whose reading end is already closed
};

// The text with the line ends the program's platform writes in text mode: CR LF for the
// Windows program (the build names them in LINE_END), LF elsewhere.
std::string with_line_ends(const std::string& text);

// Extra environment entries ("NAME=value") go to the program as they are. The program is
// the one the build names, unless another is given.
program_result run_program(const temp_folder& folder, const std::vector<std::string>& arguments = {},
                           const std::vector<std::string>& environment = {}, output_to output = output_to::pipe,
                           const std::string& program = PROGRAM_PATH);

// The same in any folder.
program_result run_program_in(const std::filesystem::path& folder, const std::string& program,
                              const std::vector<std::string>& arguments = {},
                              const std::vector<std::string>& environment = {}, output_to output = output_to::pipe);
