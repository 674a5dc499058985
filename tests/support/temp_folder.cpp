// SPDX-License-Identifier: MIT
// Fresh folders for tests.
#include "temp_folder.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

// Makes a folder with a random name in the system's temporary directory and removes it with its
// contents at the end of the object's life. Files are reached through path_, so enter is needed
// only where the process itself must stand in the folder.
temp_folder::temp_folder()
{
    std::mt19937_64 random(std::random_device{}() ^ uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = std::filesystem::temp_directory_path() / ("shortest_tour_" + std::to_string(random()));
        // False when the name already exists, so a folder made by another run is not taken over;
        // another number is tried, up to 100 times.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

temp_folder::~temp_folder()
{
    std::error_code ignored;
    // previous_ is set only by enter; the process leaves the folder before it is removed.
    if (!previous_.empty())
        std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void temp_folder::enter()
{
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
}

void temp_folder::write(const std::string& name, const std::string& bytes) const
{
    std::ofstream file(path_ / name, std::ios::binary);
    file << bytes;
}

std::string temp_folder::read(const std::string& name) const
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream file(path_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool temp_folder::exists(const std::string& name) const
{
    return std::filesystem::exists(path_ / name);
}
