// SPDX-License-Identifier: MIT
// Writing "tour.svg": the picture's text under another name first, then put in place.
#include "picture/picture_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "picture/tour_svg.h"

bool save_picture(const drawn_tour& tour, const char* length_text, const picture_words& words)
{
    std::size_t size = 0;
    const char* text = tour_svg_text(tour, length_text, words, &size);
    if (!text)
        return false;
    // Written under another name first, so a picture that cannot be written whole leaves
    // the older one as it was.
    const char* part = "tour.svg.part";
    std::FILE* file = std::fopen(part, "wb");
    if (!file)
        return false;
    // Flushed before it is closed: some C libraries (wine's msvcrt) forget, in what fclose
    // returns, that the flush inside it failed, and a picture cut short would pass.
    bool written = std::fwrite(text, 1, size, file) == size && std::fflush(file) == 0;
    written = std::fclose(file) == 0 && written;
    // Renamed over the older one by the library's own rename, which replaces a file on
    // Windows too, where the C library's will not.
    std::error_code error;
    if (written)
        std::filesystem::rename(part, "tour.svg", error);
    if (!written || error) {
        std::remove(part);
        return false;
    }
    return true;
}
