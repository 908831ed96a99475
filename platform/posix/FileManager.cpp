// Opening a folder in the desktop's file manager, through xdg-open, without waiting for it.
#include "platform/Platform.h"

#include "platform/posix/Paths.h"
#include "platform/posix/ProgramLookup.h"
#include "platform/posix/Processes.h"
#include "platform/posix/SpawnSetup.h"

#include <thread>

namespace platform {

namespace {

const char FileManagerOpenerName[] = "xdg-open";

}  // namespace

using namespace native;

bool OpenFolder(const wxString& folder, LaunchFailure& failure)
{
    const ProgramSearchResult opener = SearchFolders(SearchPathFolders(), FileManagerOpenerName, wxString(),
                                                     PathSeparator, Probe);
    if (opener.path.empty()) {
        failure = {FileManagerOpenerName, NotFoundError(opener)};
        return false;
    }
    std::string path;
    int pathError = AbsolutePath(folder, path);
    if (pathError == 0)
        pathError = FolderError(path);
    if (pathError != 0) {
        failure = {wxString(FileManagerOpenerName) + wxT(" ") + wxString::FromUTF8(path), pathError};
        return false;
    }
    SpawnSetup setup;
    pid_t pid = 0;
    const int spawnError = setup.Spawn(pid, {ToBytes(opener.path), path});
    if (spawnError != 0) {
        failure = {opener.path, spawnError};
        return false;
    }
    // Nobody waits for the file manager, but its end must still be collected.
    std::thread([pid] { Collect(pid); }).detach();
    return true;
}

}  // namespace platform
