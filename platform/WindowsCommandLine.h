// A Windows program receives one command-line string, not an argument vector; the C runtime (and
// CommandLineToArgvW) split it again by documented rules. Quoting by exactly those rules is what
// makes every argument arrive as itself, whatever quotes, backslashes or blanks it holds.
#pragma once

#include <wx/string.h>

#include <vector>

namespace platform {

// One argument, quoted only when it must be: empty, or holding a blank or a double quote.
wxString QuoteWindowsArgument(const wxString& argument);

// The command line that starts `program` (a full path, which cannot hold a double quote) with
// `arguments`. The program name is always quoted, since its own parsing knows no escapes.
wxString WindowsCommandLine(const wxString& program, const std::vector<wxString>& arguments);

}  // namespace platform
