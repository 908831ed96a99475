// Characters as the program reads them where it may meet either system's habits: a folder separator
// typed either way, and a character that takes two units where text is UTF-16 (on Windows).
#pragma once

#include <wx/string.h>

#include <cstddef>

// Users type '/' on every system.
bool IsSeparator(wxUniChar c);
bool EndsInSeparator(const wxString& text);
// Where `text` holds a separator, from the start; wxString::npos when it holds none.
std::size_t FirstSeparator(const wxString& text);
std::size_t LastSeparator(const wxString& text);

// The second unit of a pair of UTF-16 units that make one character.
bool IsSecondHalfOfAPair(wxUniChar unit);
// The character that starts at `at`, and how many units it takes (one, or a pair where text is
// UTF-16).
wxUniChar CharacterAt(const wxString& text, std::size_t at, std::size_t& units);
// Where the character that ends just before `end` starts, no earlier than `start`.
std::size_t StartOfCharacterBefore(const wxString& text, std::size_t start, std::size_t end);
