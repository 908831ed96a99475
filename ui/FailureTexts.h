// What the user reads when a download could not start or did not succeed, and the decisions those
// texts rest on: whether the downloader failed, and for whose reason.
#pragma once

#include "platform/Platform.h"

#include <wx/string.h>

#include <optional>
#include <string>

// The system's own text for an error, in the language the system speaks.
wxString SystemErrorText(int errorCode);

// What the user reads when a folder could not be prepared before the downloader was started: it
// names the folder and the system's reason.
wxString FolderFailureText(const platform::FolderFailure& failure);

// What the user reads when something the downloader left in its private folder could not be
// removed: the path and why.
wxString LeftBehindText(const platform::LeftBehind& left);

// "Execution of command '...' failed (error N: reason)", worded as the toolkit's own message.
wxString LaunchFailureText(const platform::LaunchFailure& failure);

// The downloader started but did not end with success.
bool DownloaderFailed(const platform::ProcessOutcome& outcome);

// The downloader failed for a reason of the system's (no space left, a read-only file system, no
// permission, a name too long, a file in the way, a settings file that is missing), which a newer
// downloader would not mend.
bool FailedForTheSystemsReason(const platform::ProcessOutcome& outcome);

// The downloader failed, and a newer one might succeed: not for the system's reason, nor for one no
// release mends (a server that refused the connection or has no such page, the user's own settings
// file that could not be read, a locale whose character set cannot write the video's title).
bool NewerDownloaderMayHelp(const platform::ProcessOutcome& outcome);

// The downloader failed for want of space: the disk full, or the user's quota used up.
bool FailedForWantOfSpace(const platform::ProcessOutcome& outcome);

// The downloader's reasons name the path it was given in place of the user's folder: they name the
// user's folder again.
void NameTheUsersFolder(platform::ProcessOutcome& outcome, const wxString& given, const wxString& folder);

// What the user reads after a run that did not succeed, or nothing after a successful one. A control
// in the downloader's reason that would change the direction of the text is shown by its code.
std::optional<wxString> DownloadFailureText(const platform::ProcessOutcome& outcome);

// A line of a program's output as text: UTF-8 when it is; a line with no character beyond ASCII
// that is still not UTF-8 in the system's code page for programs where it reads as one, otherwise as
// Latin-1 so that no byte is dropped; in any other line each byte that is not part of a valid
// character shown as U+FFFD.
wxString DecodeOutputLine(const std::string& bytes);
