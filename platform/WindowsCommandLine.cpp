#include "platform/WindowsCommandLine.h"

namespace platform {

namespace {

bool NeedsQuotes(const wxString& argument)
{
    return argument.empty() || argument.find_first_of(wxT(" \t\n\v\"")) != wxString::npos;
}

}  // namespace

// Backslashes are literal except in a run that ends at a double quote, where each pair stands for
// one backslash and an odd one escapes the quote. So a run is doubled before a quote, and before
// the closing quote, and left alone everywhere else.
wxString QuoteWindowsArgument(const wxString& argument)
{
    if (!NeedsQuotes(argument))
        return argument;
    wxString quoted = wxT("\"");
    std::size_t backslashes = 0;
    for (const wxUniChar c : argument) {
        if (c == wxT('\\')) {
            ++backslashes;
            continue;
        }
        if (c == wxT('"'))
            quoted.append(backslashes * 2 + 1, wxT('\\'));
        else
            quoted.append(backslashes, wxT('\\'));
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, wxT('\\'));
    quoted += wxT('"');
    return quoted;
}

wxString WindowsCommandLine(const wxString& program, const std::vector<wxString>& arguments)
{
    wxString line = wxT("\"") + program + wxT("\"");
    for (const wxString& argument : arguments)
        line += wxT(" ") + QuoteWindowsArgument(argument);
    return line;
}

}  // namespace platform
