// SPDX-License-Identifier: MIT
// City files of random cities for the tests that need a search of a given size.
#pragma once

#include <random>
#include <string>

// count cities in the square from 0 to 1000, the same ones for the same count.
inline std::string random_cities(int count)
{
    std::mt19937_64 random(count);
    std::uniform_real_distribution<double> coordinate(0, 1000);
    std::string text;
    for (int k = 0; k < count; ++k)
        text += std::to_string(coordinate(random)) + ", " + std::to_string(coordinate(random)) + "\n";
    return text;
}
