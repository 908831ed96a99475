// How to get a newer yt-dlp, from how the one that ran was installed: the way that installed it is
// the way to update it, and a way that would fight it (pip over the system's package) is never
// offered.
#pragma once

#include "platform/Platform.h"

#include <wx/string.h>

#include <optional>

// The advice for yt-dlp installed as `install` says, or nothing when nothing says how it came.
std::optional<wxString> NewerDownloaderAdvice(const platform::DownloaderInstall& install);
