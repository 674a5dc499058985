// SPDX-License-Identifier: MIT
// What a terminal shows for the bytes a program writes: UTF-8 text (a Chinese character
// two columns wide), CR, LF and backspace, lines that wrap and a screen that scrolls, and
// the few control sequences that wine's console uses. A sequence outside those is an
// error, and every sequence met is kept, so a test can say which may appear.
#pragma once

#include <set>
#include <string>
#include <vector>

class screen_model {
public:
    screen_model(int columns, int rows) : columns_(columns), rows_(rows), cells_(rows) {}

    // False at a control sequence the model does not know; unknown() says which.
    bool draw(const std::string& bytes);

    // Every line, those scrolled off the top first, without trailing blanks; the empty
    // rows at the top and at the bottom left out.
    std::vector<std::string> lines() const;

    // The line the cursor stands on, counted as lines() counts them, and its column.
    int cursor_line() const;
    int cursor_column() const { return column_; }

    const std::string& unknown() const { return unknown_; }
    const std::set<std::string>& sequences() const { return sequences_; }

private:
    // The length of the escape sequence at k, or 0 when it is not one the model parses.
    static std::size_t sequence_length(const std::string& bytes, std::size_t k);

    bool obey(const std::string& sequence);

    // "", "n" or "n;m"; missing numbers stay 1.
    static bool numbers(const std::string& parameters, int& first, int& second);

    // Every line, those scrolled off first, without trailing blanks; and how many empty ones
    // stand at the top.
    std::vector<std::string> every_line(std::size_t& empty_at_top) const;

    void line_feed();

    void put(const std::string& character, int width);

    void clear_from_cursor();

    int columns_;
    int rows_;
    std::vector<std::vector<std::string>> cells_;
    std::vector<std::string> scrolled_off_;
    int row_ = 0;
    int column_ = 0;
    int saved_row_ = 0;
    int saved_column_ = 0;
    std::string unknown_;
    std::set<std::string> sequences_;
};
