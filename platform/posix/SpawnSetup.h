// How this program starts a helper it does not wait on for long (the file manager, dpkg-query).
#pragma once

#include <spawn.h>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform::native {

// The child starts with every signal at its default and nothing blocked, whatever this process or
// the calling thread has set up; its standard input is /dev/null, and no other descriptor of this
// program's reaches it. With `outputFd`, its standard output goes there and its errors to /dev/null.
class SpawnSetup {
public:
    explicit SpawnSetup(int outputFd = -1);
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
    ~SpawnSetup();

    // Starts argv[0], a path. Returns 0 or the error that kept the program from starting (glibc
    // reports exec failures).
    int Spawn(pid_t& pid, const std::vector<std::string>& argv);

private:
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
};

}  // namespace platform::native
