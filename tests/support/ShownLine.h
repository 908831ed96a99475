// How a message box lays out one line of its text: each line takes its direction from its first
// letter or mark, inside an isolate too (as Pango, which lays out GTK's boxes, finds it; a box that
// skips isolates finds the same where a line starts with a mark), and an isolate left open runs to
// the line's end.
#pragma once

#include <wx/string.h>

struct ShownLine {
    bool balanced = true;  // every isolate opened on the line is closed on it, and none more
    char direction = '-';  // 'R' right to left, 'L' left to right, '-' neither (no letter)
};

// Right to left for Arabic letters and RIGHT-TO-LEFT MARK, left to right for ASCII letters and
// LEFT-TO-RIGHT MARK: the letters the tests' texts hold.
inline ShownLine Shown(const wxString& line)
{
    ShownLine shown;
    int depth = 0;
    for (wxUniChar c : line) {
        const auto code = c.GetValue();
        if (code >= 0x2066 && code <= 0x2068)
            ++depth;
        else if (code == 0x2069 && --depth < 0)
            shown.balanced = false;
        else if (shown.direction == '-' && (code == 0x200F || (code >= 0x0620 && code <= 0x064A)))
            shown.direction = 'R';
        else if (shown.direction == '-'
                 && (code == 0x200E || (code < 0x80 && ((code | 0x20) >= 'a' && (code | 0x20) <= 'z'))))
            shown.direction = 'L';
    }
    shown.balanced = shown.balanced && depth == 0;
    return shown;
}
