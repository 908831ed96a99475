// Text from the system, which need not be valid UTF-8 (a file name, a line a program printed), as
// it is shown to the user.
#pragma once

#include <wx/string.h>

#include <string>

// The bytes read as UTF-8, each byte that is not part of a valid character shown as U+FFFD: one
// stray byte never turns the rest of the text into something else.
wxString FromUtf8Replacing(const std::string& bytes);

// How the bytes read as UTF-8: how many valid characters beyond ASCII they hold, and how many bytes
// are no part of a valid character.
struct Utf8Count {
    std::size_t multiByteCharacters = 0, invalidBytes = 0;
};
Utf8Count CountUtf8(const std::string& bytes);
