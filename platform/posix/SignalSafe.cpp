// Making a private folder, in its watchdog. Part of the signal-safe code: see SignalSafe.h for the
// rule every function here keeps.
#include "platform/posix/SignalSafe.h"

#include <cerrno>
#include <cstring>
#include <sys/random.h>
#include <sys/stat.h>

namespace platform::native {

bool MakePrivateFolder(char* pattern)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const std::size_t length = std::strlen(pattern);
    if (length < PrivateFolderNameLetters || std::strcmp(pattern + length - PrivateFolderNameLetters, "XXXXXX") != 0) {
        errno = EINVAL;
        return false;
    }
    char* name = pattern + length - PrivateFolderNameLetters;
    // As many names as mkdtemp tries before it gives up.
    for (int attempt = 0; attempt < 238328; ++attempt) {
        unsigned char random[PrivateFolderNameLetters];
        ssize_t got;
        while ((got = getrandom(random, sizeof random, 0)) < 0 && errno == EINTR) {
        }
        if (got != static_cast<ssize_t>(sizeof random)) {
            errno = got < 0 ? errno : EIO;
            return false;
        }
        for (std::size_t i = 0; i < PrivateFolderNameLetters; ++i)
            name[i] = letters[random[i] % (sizeof letters - 1)];
        if (mkdir(pattern, 0700) == 0)
            return true;
        if (errno != EEXIST)
            return false;
    }
    errno = EEXIST;
    return false;
}

}  // namespace platform::native
