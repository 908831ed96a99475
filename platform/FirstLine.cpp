/*
 * Gathers output, however it is split into chunks, until a line with text ends or the buffer
 * fills.
 */
#include "platform/FirstLine.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

void FirstLine::Feed(const char* data, std::size_t size)
{
    for (std::size_t i = 0; i < size && !complete_; ++i) {
        const char c = data[i];
        if (c != '\n') {
            // Byte 4097 ends the line even if all bytes kept are blank; Line() then stays empty.
            if (line_.size() < MaxLineBytes)
                line_.push_back(c);
            else
                complete_ = true;  // cut here
        } else if (Line().empty()) {
            line_.clear();
        } else {
            complete_ = true;
        }
    }
}

std::string FirstLine::Line() const
{
    std::size_t first = 0, last = line_.size();
    while (first < last && IsBlank(line_[first]))
        ++first;
    // For " 2.1\r", first stops at 1 and last at 4, giving "2.1".
    while (last > first && IsBlank(line_[last - 1]))
        --last;
    return line_.substr(first, last - first);
}
