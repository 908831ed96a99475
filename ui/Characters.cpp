#include "ui/Characters.h"

#include "platform/Platform.h"

namespace {

bool IsFirstHalfOfAPair(wxUniChar unit) { return unit.GetValue() >= 0xD800 && unit.GetValue() <= 0xDBFF; }

const wxString& Separators()
{
    static const wxString both = wxString(wxT("/")) + platform::PathSeparator;
    return both;
}

}  // namespace

bool IsSeparator(wxUniChar c) { return c == wxT('/') || c == platform::PathSeparator; }

bool EndsInSeparator(const wxString& text) { return !text.empty() && IsSeparator(text.Last()); }

std::size_t FirstSeparator(const wxString& text) { return text.find_first_of(Separators()); }

std::size_t LastSeparator(const wxString& text) { return text.find_last_of(Separators()); }

bool IsSecondHalfOfAPair(wxUniChar unit) { return unit.GetValue() >= 0xDC00 && unit.GetValue() <= 0xDFFF; }

wxUniChar CharacterAt(const wxString& text, std::size_t at, std::size_t& units)
{
    units = 1;
    if (sizeof(wchar_t) == 2 && IsFirstHalfOfAPair(text[at]) && at + 1 < text.length()
        && IsSecondHalfOfAPair(text[at + 1])) {
        units = 2;
        return wxUniChar(0x10000 + ((text[at].GetValue() - 0xD800) << 10) + (text[at + 1].GetValue() - 0xDC00));
    }
    return text[at];
}

std::size_t StartOfCharacterBefore(const wxString& text, std::size_t start, std::size_t end)
{
    const std::size_t at = end - 1;
    return at > start && IsSecondHalfOfAPair(text[at]) ? end - 2 : at;
}
