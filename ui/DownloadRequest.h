// What the user asks for, as the dialog's fields hold it: whether the input is acceptable, and the
// folder as the user means it.
#pragma once

#include <wx/string.h>

#include <optional>

// A field's text as the user means it: spaces, tabs and line breaks around it (from a paste, say),
// and invisible format characters there (zero-width spaces, byte-order marks, direction marks), are
// not part of it; those inside it are.
wxString TrimmedField(const wxString& text);

// The message for input the user must correct, or nothing when the download may start. The folder
// is checked first; an address passes when it is longer than three characters and is one line:
// two addresses one per line must never run together into one.
std::optional<wxString> CheckDownloadInput(const wxString& folder, const wxString& address);

// What a paste into the address field puts there: the first line of the pasted text that holds
// anything but blanks, without the line break; the whole text when it is one line.
wxString FirstLineOfPaste(const wxString& pasted);

// The folder as the user means it: a leading "~", alone or before a separator, stands for the home
// folder, as in the toolkit's own folder chooser; a '~' anywhere else is part of a name. Nothing
// when the folder needs the home folder and `home` is empty: no guess is made.
std::optional<wxString> FolderWithHome(const wxString& folder, const wxString& home);

// What the user reads when a folder needs the home folder and none is known.
wxString NoHomeFolderText();
