// Keeps the first non-blank line of a program's output, such as its answer to --version, and
// ignores everything after it at no cost.
#pragma once

#include <cstddef>
#include <string>

class FirstLine {
public:
    // Longer lines are cut to their first this many bytes.
    static constexpr std::size_t MaxLineBytes = 4096;

    void Feed(const char* data, std::size_t size);
    // Blanks at either end and a line end of "\r\n" are not part of the line.
    std::string Line() const;

private:
    std::string line_;
    bool complete_ = false;
};
