#include "ui/DownloadRequest.h"

#include "ui/Characters.h"

#include <wx/arrstr.h>
#include <wx/intl.h>

namespace {

// Unicode's format characters (category Cf): invisible, and never meant at a field's ends.
bool IsFormatCharacter(wxUniChar c)
{
    const auto code = c.GetValue();
    return code == 0x00AD || (code >= 0x0600 && code <= 0x0605) || code == 0x061C || code == 0x06DD || code == 0x070F
           || code == 0x08E2 || code == 0x180E || (code >= 0x200B && code <= 0x200F)
           || (code >= 0x202A && code <= 0x202E) || (code >= 0x2060 && code <= 0x2064)
           || (code >= 0x2066 && code <= 0x206F) || code == 0xFEFF || (code >= 0xFFF9 && code <= 0xFFFB)
           || code == 0x110BD || code == 0x110CD || (code >= 0x13430 && code <= 0x13438)
           || (code >= 0x1BCA0 && code <= 0x1BCA3) || (code >= 0x1D173 && code <= 0x1D17A) || code == 0xE0001
           || (code >= 0xE0020 && code <= 0xE007F);
}

}  // namespace

wxString TrimmedField(const wxString& text)
{
    auto isInvisible = [](wxUniChar c) {
        return (c.GetValue() < 0x10000 && wxIsspace(static_cast<wxChar>(c.GetValue()))) || IsFormatCharacter(c);
    };
    // The format characters outside the basic plane are looked for by the pair.
    std::size_t start = 0, units = 1;
    while (start < text.length() && isInvisible(CharacterAt(text, start, units)))
        start += units;
    std::size_t end = text.length();
    while (end > start) {
        const std::size_t at = StartOfCharacterBefore(text, start, end);
        if (!isInvisible(CharacterAt(text, at, units)) || at + units != end)
            break;
        end = at;
    }
    return text.substr(start, end - start);
}

std::optional<wxString> CheckDownloadInput(const wxString& folder, const wxString& address)
{
    if (folder.empty())
        return wxString(_("Please select folder to download"));
    if (address.length() <= 3)
        // TRANSLATORS: The address of the web page whose media is to be downloaded.
        return wxString(_("Please enter URL"));
    if (address.find_first_of(wxT("\r\n")) != wxString::npos)
        // TRANSLATORS: The URL field holds several lines, such as two addresses pasted one per line.
        return wxString(_("Please enter one address at a time: the URL field holds more than one line."));
    return std::nullopt;
}

wxString FirstLineOfPaste(const wxString& pasted)
{
    for (const wxString& line : wxSplit(pasted, wxT('\n'), wxT('\0'))) {
        wxString kept = line;
        if (kept.EndsWith(wxT("\r")))
            kept.RemoveLast();
        if (!TrimmedField(kept).empty())
            return kept;
    }
    return wxString();
}

std::optional<wxString> FolderWithHome(const wxString& folder, const wxString& home)
{
    const bool meansHome = folder.StartsWith(wxT("~")) && (folder.length() == 1 || IsSeparator(folder[1]));
    if (!meansHome)
        return folder;
    if (home.empty())
        return std::nullopt;
    if (folder.length() == 1)
        return home;
    wxString joined = home;
    while (EndsInSeparator(joined))
        joined.RemoveLast();
    return joined + folder.Mid(1);
}

wxString NoHomeFolderText()
{
    // TRANSLATORS: The user typed a folder starting with "~", which stands for the home folder.
    return _("Please type the whole folder: no home folder is known for \"~\"");
}
