// Runs the real program in a folder, in a new session with no controlling terminal, so the
// key wait at the end returns at once. The build names the program (PROGRAM_PATH) and what
// starts it, if anything (PROGRAM_LAUNCHER: wine for the Windows program).
#pragma once

#include <string>
#include <vector>

#include "temp_folder.h"

struct program_result {
    std::string output;    // every byte written to standard output
    int exit_code = -1;    // -1 when it did not end normally
    bool timed_out = false;
};

// Extra environment entries ("NAME=value") go to the program as they are.
program_result run_program(const temp_folder& folder, const std::vector<std::string>& arguments = {},
                           const std::vector<std::string>& environment = {});
