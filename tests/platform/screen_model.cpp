// SPDX-License-Identifier: MIT
// What a terminal shows for the bytes a program writes, as the Windows console tests read it.
#include "screen_model.h"

// Plays a program's output onto a grid of cells, one string per column, and keeps the rows that
// scroll off as finished lines. draw splits the bytes into controls, escape sequences and
// characters; obey moves the cursor or erases, and put writes at the cursor, calling line_feed
// when a line is full. lines and cursor_line both count from the result of every_line, so their
// numbers agree. Cells and cursor carry over from one draw to the next, but a sequence or
// character must lie whole within one call.
bool screen_model::draw(const std::string& bytes)
{
    for (std::size_t k = 0; k < bytes.size();) {
        unsigned char c = bytes[k];
        if (c == '\r') {
            column_ = 0;
            ++k;
        } else if (c == '\n') {
            line_feed();
            ++k;
        } else if (c == '\b') {
            if (column_ > 0)
                --column_;
            ++k;
        } else if (c == 0x1B) {
            // A sequence cut off at the end of the bytes has length 0 and is refused like an
            // unknown one; what came before it is already on the screen.
            std::size_t length = sequence_length(bytes, k);
            if (length == 0 || !obey(bytes.substr(k, length))) {
                unknown_ = bytes.substr(k, 8);
                return false;
            }
            sequences_.insert(bytes.substr(k, length));
            k += length;
        } else {
            // The lead byte gives the length: 中 is E4 B8 AD, so 0xE4 makes 3 bytes and a width of
            // 2.
            std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            // The Chinese characters and full-width forms take two columns.
            put(bytes.substr(k, length), length == 3 ? 2 : 1);
            k += length;
        }
    }
    return true;
}

std::vector<std::string> screen_model::every_line(std::size_t& empty_at_top) const
{
    std::vector<std::string> shown = scrolled_off_;
    for (const auto& row : cells_) {
        std::string line;
        for (const auto& cell : row)
            line += cell;
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        shown.push_back(line);
    }
    empty_at_top = 0;
    while (empty_at_top < shown.size() && shown[empty_at_top].empty())
        ++empty_at_top;
    return shown;
}

std::vector<std::string> screen_model::lines() const
{
    std::size_t first;
    std::vector<std::string> shown = every_line(first);
    // Stopping at first keeps the range below valid: with nothing but empty rows, first equals the
    // size and the result is empty.
    while (shown.size() > first && shown.back().empty())
        shown.pop_back();
    return std::vector<std::string>(shown.begin() + long(first), shown.end());
}

int screen_model::cursor_line() const
{
    std::size_t first;
    every_line(first);
    // With 3 lines scrolled off, the cursor on row 2 and 1 empty line at the top, this is 3 + 2 -
    // 1 = 4.
    return int(scrolled_off_.size()) + row_ - int(first);
}

std::size_t screen_model::sequence_length(const std::string& bytes, std::size_t k)
{
    if (k + 1 >= bytes.size())
        return 0;
    if (bytes[k + 1] != '[')
        return 2;
    for (std::size_t end = k + 2; end < bytes.size(); ++end) {
        unsigned char c = bytes[end];
        if (c >= 0x40 && c <= 0x7E)
            return end - k + 1;
    }
    return 0;
}

bool screen_model::obey(const std::string& sequence)
{
    // The literal is in two pieces because the 7 would otherwise be read as one more hex digit of
    // the escape.
    if (sequence == "\x1b" "7") {
        saved_row_ = row_;
        saved_column_ = column_;
        return true;
    }
    if (sequence == "\x1b" "8") {
        row_ = saved_row_;
        column_ = saved_column_;
        return true;
    }
    if (sequence.size() < 3 || sequence[1] != '[')
        return false;
    std::string parameters = sequence.substr(2, sequence.size() - 3);
    char final = sequence.back();
    if (parameters == "?25" && (final == 'l' || final == 'h'))
        return true;  // hide or show the cursor
    int first = 1, second = 1;
    if (!numbers(parameters, first, second))
        return false;
    switch (final) {
    case 'J':  // erase below
        if (parameters.empty()) {
            clear_from_cursor();
            for (int r = row_ + 1; r < rows_; ++r)
                cells_[r].clear();
            return true;
        }
        return false;
    case 'K':  // erase to the end of the line
        if (parameters.empty()) {
            clear_from_cursor();
            return true;
        }
        return false;
    case 'A':
        row_ = row_ - first < 0 ? 0 : row_ - first;
        return true;
    case 'B':
        row_ = row_ + first >= rows_ ? rows_ - 1 : row_ + first;
        return true;
    case 'C':
        column_ = column_ + first >= columns_ ? columns_ - 1 : column_ + first;
        return true;
    case 'D':
        column_ = column_ - first < 0 ? 0 : column_ - first;
        return true;
    case 'H':
        // The sequence counts from 1, the grid from 0: parameters 3;5 give row 2, column 4. A
        // place off the screen returns false, which ends the draw.
        row_ = first - 1;
        column_ = second - 1;
        return row_ >= 0 && row_ < rows_ && column_ >= 0 && column_ < columns_;
    default:
        return false;
    }
}

bool screen_model::numbers(const std::string& parameters, int& first, int& second)
{
    if (parameters.empty())
        return true;
    std::size_t split = parameters.find(';');
    // Without a semicolon, split is npos and a takes the whole text. In 1;2;3 the second part is
    // 2;3, whose semicolon fails the digit check.
    std::string a = parameters.substr(0, split);
    std::string b = split == std::string::npos ? "" : parameters.substr(split + 1);
    for (const std::string* part : {&a, &b}) {
        if (part->find_first_not_of("0123456789") != std::string::npos)
            return false;
    }
    if (!a.empty())
        first = std::stoi(a);
    if (!b.empty())
        second = std::stoi(b);
    return true;
}

void screen_model::line_feed()
{
    if (row_ + 1 < rows_) {
        ++row_;
        return;
    }
    // The top row scrolls off; a saved cursor keeps its place on the screen, not on
    // the text, as terminals do.
    std::string line;
    for (const auto& cell : cells_.front())
        line += cell;
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    scrolled_off_.push_back(line);
    // One row out and one in keeps cells_ at rows_ entries, so row_ stays a valid index.
    cells_.erase(cells_.begin());
    cells_.emplace_back();
}

void screen_model::put(const std::string& character, int width)
{
    // A full line wraps only when the next character comes: after column 79 of 80 is written the
    // cursor stands at 80. A wide character at column 79 wraps as well, since 79 + 2 > 80.
    if (column_ + width > columns_) {
        column_ = 0;
        line_feed();
    }
    auto& row = cells_[row_];
    if (int(row.size()) < column_ + width)
        row.resize(column_ + width, " ");
    row[column_] = character;
    // The second half of a wide character is an empty cell, so columns stay true while joining the
    // row adds nothing for it.
    for (int extra = 1; extra < width; ++extra)
        row[column_ + extra] = "";
    column_ += width;
}

void screen_model::clear_from_cursor()
{
    auto& row = cells_[row_];
    if (int(row.size()) > column_)
        row.resize(column_);
}
