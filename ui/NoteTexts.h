// What the user reads about a download that went through, but not quite as asked.
#pragma once

#include "ui/SettingsFiles.h"

#include <wx/string.h>

#include <optional>
#include <vector>

// What the user reads about downloaded files that had a name the downloader reads as settings, in
// the folder they chose: what was renamed and why, or what they should rename themselves. Nothing
// when there were none.
std::optional<wxString> RenamedSettingsFilesText(const std::vector<RenamedSettingsFile>& files, const wxString& folder);

// What the user reads after a download that went through, when the video and its sound came as two
// files into `folder` for want of ffmpeg (the advice on getting it follows on a line of its own).
wxString UnmergedFormatsText(const wxString& folder);

// ... when a file was in `folder` already and was not downloaded again.
wxString AlreadyDownloadedText(const wxString& folder);

// ... when the list of downloaded files that the program keeps in its private folder could not be
// written, because `fullFolder`, which holds that folder, is full.
wxString FullWorkingFolderText(const wxString& folder, const wxString& fullFolder);
