// Keeps the two lines of a program's error output that explain a failure, however much it prints:
// memory stays bounded by the longest line kept, not by the output's size.
#pragma once

#include <cstddef>
#include <string>

class ErrorTail {
public:
    // Longer lines are cut to their first this many bytes.
    static constexpr std::size_t MaxLineBytes = 4096;

    void Feed(const char* data, std::size_t size);
    // Counts an unterminated last line as a line.
    void Finish();

    const std::string& LastErrorLine() const { return lastErrorLine_; }
    const std::string& LastNonBlankLine() const { return lastNonBlankLine_; }

private:
    void EndLine();
    void CarriageReturn();

    std::string line_;
    bool lineWasCut_ = false;
    std::string lastErrorLine_;
    std::string lastNonBlankLine_;
};
