// One download from start to end: the downloader found, kept to the user's own settings, run in a
// private working folder of its own, and waited for.
#pragma once

#include "platform/Platform.h"

#include <wx/string.h>

// Blocks until the downloader has ended or could not be started. `folder` is absolute, or relative to
// this program's working folder. Safe to call from a worker thread; `stop` ends the run from another.
platform::ProcessOutcome RunDownload(const wxString& folder, const wxString& address, platform::DownloaderStop& stop);
