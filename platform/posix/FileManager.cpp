// Opening a folder in the desktop's file manager, through xdg-open, without waiting for it.
#include "platform/Platform.h"

#include "platform/posix/Paths.h"
#include "platform/posix/ProgramLookup.h"
#include "platform/posix/Processes.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <thread>

extern char** environ;

namespace platform {

namespace {

using namespace native;

const char FileManagerOpenerName[] = "xdg-open";

// The child starts with every signal at its default and nothing blocked, whatever this process or
// the calling thread has set up; its standard input is /dev/null, and no other descriptor of this
// program's reaches it.
class SpawnSetup {
public:
    SpawnSetup()
    {
        posix_spawn_file_actions_init(&actions_);
        posix_spawnattr_init(&attributes_);
        sigset_t none, defaults;
        sigemptyset(&none);
        sigfillset(&defaults);
        posix_spawnattr_setsigmask(&attributes_, &none);
        posix_spawnattr_setsigdefault(&attributes_, &defaults);
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions_);
        posix_spawnattr_destroy(&attributes_);
    }

    // Returns 0 or the error that kept the program from starting (glibc reports exec failures).
    int Spawn(pid_t& pid, const std::vector<std::string>& argv)
    {
        std::vector<char*> pointers;
        for (const std::string& argument : argv)
            pointers.push_back(const_cast<char*>(argument.c_str()));
        pointers.push_back(nullptr);
        return posix_spawn(&pid, argv[0].c_str(), &actions_, &attributes_, pointers.data(), environ);
    }

private:
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
};

}  // namespace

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
