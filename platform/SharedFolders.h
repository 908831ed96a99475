// Whether a download may go into a folder that other users may change, on every system.
#pragma once

#include "platform/Platform.h"

namespace platform {

// The downloader opens its partial file ("<file>.part") and the file itself by name and follows
// links: another user's link or second name for one of the user's files, planted there under such a
// name, would take the download's writes into that file. A folder nobody else may change is safe,
// and so is one where the system follows no link another user planted.
bool MayDownloadInto(const FolderChangers& changers);

}  // namespace platform
