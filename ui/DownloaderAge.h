// Whether a downloader that failed may simply be too old. Sites change every few weeks, and a
// download that fails only because the downloader predates the change is the most common failure
// of all; the user is told so in a line of their own.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include <optional>
#include <string>

// The release date in what a downloader prints for --version: its first word is a version that
// begins with a date, "2023.03.04" (sometimes followed by more, "2024.08.06.232751"). Nothing when
// there is no such word or the date does not exist.
struct DownloaderRelease {
    wxString version;  // as printed
    wxDateTime date;
};
std::optional<DownloaderRelease> ParseDownloaderVersion(const std::string& printed);

// How many whole months before `today` `released` was, counting a month only once it has passed
// entirely, so that "more than" stays true; nothing when that is six months or less.
std::optional<int> MonthsOld(const wxDateTime& released, const wxDateTime& today);

// "yt-dlp 2023.03.04 is more than 3 years old; a newer yt-dlp may fix this.", for the
// downloader named `program` ("yt-dlp" or "youtube-dl") that printed `printedVersion` (for
// youtube-dl: "...; yt-dlp, its maintained successor, may fix this."): whole months below a year
// ("more than 7 months old"), whole years from then on, each a number. Nothing when it is no more than six
// months old or its version says no date.
std::optional<wxString> OutdatedDownloaderHint(const wxString& program, const std::string& printedVersion,
                                               const wxDateTime& today);
