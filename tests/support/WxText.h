// The tests' text, always UTF-8, as the toolkit's strings.
#pragma once

#include <wx/string.h>

#include <string>
#include <vector>

inline wxString W(const std::string& utf8) { return wxString::FromUTF8(utf8.c_str()); }

inline std::vector<wxString> WxStrings(const std::vector<std::string>& utf8)
{
    std::vector<wxString> strings;
    for (const std::string& text : utf8)
        strings.push_back(W(text));
    return strings;
}
