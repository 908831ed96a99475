#include "platform/ErrorTail.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// Where the line would end without its trailing blanks.
std::size_t EndWithoutBlanks(const std::string& line)
{
    std::size_t end = line.size();
    while (end > 0 && IsBlank(line[end - 1]))
        --end;
    return end;
}

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// A line cut at the length limit may end inside a UTF-8 character; drop that character's start.
void DropCutCharacter(std::string& line)
{
    std::size_t start = line.size();
    while (start > 0 && line.size() - start < 3 && IsContinuationByte(line[start - 1]))
        --start;
    if (start == 0)
        return;
    const auto lead = static_cast<unsigned char>(line[start - 1]);
    const std::size_t expected = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (line.size() - (start - 1) < expected)
        line.resize(start - 1);
}

}  // namespace

void ErrorTail::Feed(const char* data, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        const char c = data[i];
        if (c == '\n')
            EndLine();
        else if (c == '\r')
            CarriageReturn();
        else if (line_.size() < MaxLineBytes)
            line_.push_back(c);
        else
            lineWasCut_ = true;
    }
}

void ErrorTail::Finish() { EndLine(); }

// Progress meters rewrite their line with '\r', so each rewrite is a line of its own. But a line
// that so far holds only a label such as "ERROR:" introduces the text after the '\r' (the
// downloader writes "ERROR: \r[download] Got error: ..."), and the two stay one line.
void ErrorTail::CarriageReturn()
{
    const std::size_t end = EndWithoutBlanks(line_);
    const bool onlyALabel = end > 0 && line_[end - 1] == ':' && line_.find_first_of(" \t") >= end && !lineWasCut_;
    if (!onlyALabel) {
        EndLine();
        return;
    }
    line_.resize(end);
    line_.push_back(' ');
}

void ErrorTail::EndLine()
{
    if (lineWasCut_)
        DropCutCharacter(line_);
    lineWasCut_ = false;
    line_.resize(EndWithoutBlanks(line_));
    if (!line_.empty()) {
        if (line_.compare(0, 6, "ERROR:") == 0)
            lastErrorLine_ = line_;
        lastNonBlankLine_.swap(line_);
    }
    line_.clear();
}
