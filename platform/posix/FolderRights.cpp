// Who may change a folder's entries, read from its owner, its permission bits, its group's members
// and its access list, and what the kernel protects there.
#include "platform/posix/FolderRights.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <grp.h>
#include <mutex>
#include <pwd.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace platform::native {

namespace {

// A number the system keeps in a file of its own, or -1 when it cannot be read.
long long NumberIn(const char* file)
{
    std::ifstream in(file);
    long long number = -1;
    return in >> number ? number : -1;
}

// True when this process runs in a user namespace that maps no user to the overflow user: then
// every owner the namespace does not know shows as it.
bool OverflowUserUnmapped(uid_t overflow)
{
    std::ifstream map("/proc/self/uid_map");
    if (!map)
        return false;
    long long inside = 0, outside = 0, count = 0;
    while (map >> inside >> outside >> count)
        if (static_cast<long long>(overflow) >= inside && static_cast<long long>(overflow) < inside + count)
            return false;
    return true;
}

std::vector<char> LookupBuffer(int name)
{
    const long suggested = sysconf(name);
    return std::vector<char>(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
}

// True when a user other than this one and root belongs to the group: as a listed member, or by
// having it as their own group. A group the system cannot look up counts as one that does.
bool GroupHoldsAnotherUser(gid_t gid)
{
    std::vector<char> buffer = LookupBuffer(_SC_GETGR_R_SIZE_MAX);
    group entry{};
    group* found = nullptr;
    int error = 0;
    while ((error = getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found)) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (error != 0 || !found)
        return true;
    for (char** member = found->gr_mem; member && *member; ++member) {
        std::vector<char> userBuffer = LookupBuffer(_SC_GETPW_R_SIZE_MAX);
        passwd user{};
        passwd* known = nullptr;
        if (getpwnam_r(*member, &user, userBuffer.data(), userBuffer.size(), &known) != 0 || !known)
            return true;
        if (known->pw_uid != getuid() && known->pw_uid != 0)
            return true;
    }
    // The user database is walked through state the C library keeps for the whole process: the lock
    // keeps two walks apart, and nothing else in the program walks it.
    static std::mutex walking;
    const std::lock_guard<std::mutex> lock(walking);
    std::vector<char> userBuffer = LookupBuffer(_SC_GETPW_R_SIZE_MAX);
    bool holds = false;
    setpwent();  // NOLINT(concurrency-mt-unsafe): serialised by the lock above
    passwd user{};
    passwd* next = nullptr;
    // NOLINTNEXTLINE(concurrency-mt-unsafe): serialised by the lock above
    while (!holds && getpwent_r(&user, userBuffer.data(), userBuffer.size(), &next) == 0 && next)
        holds = next->pw_gid == gid && next->pw_uid != getuid() && next->pw_uid != 0;
    endpwent();  // NOLINT(concurrency-mt-unsafe): serialised by the lock above
    return holds;
}

}  // namespace

bool TrustedOwner(uid_t owner)
{
    if (owner == 0 || owner == getuid())
        return true;
    const long long overflow = NumberIn("/proc/sys/kernel/overflowuid");
    return overflow >= 0 && owner == static_cast<uid_t>(overflow) && OverflowUserUnmapped(owner);
}

bool OthersMayChange(const struct stat& info, bool hasAccessList)
{
    if (!TrustedOwner(info.st_uid) || (info.st_mode & S_IWOTH))
        return true;
    if (!(info.st_mode & S_IWGRP))
        return false;
    return hasAccessList || GroupHoldsAnotherUser(info.st_gid);
}

bool HasAccessList(const std::string& path)
{
    const ssize_t size = getxattr(path.c_str(), "system.posix_acl_access", nullptr, 0);
    // Where the system cannot say (a file system without lists answers ENOTSUP), there is none.
    return size > 0 || (size < 0 && errno != ENODATA && errno != ENOTSUP);
}

LinkProtection LinkProtectionOfThisSystem()
{
    return {NumberIn("/proc/sys/fs/protected_symlinks") >= 1, NumberIn("/proc/sys/fs/protected_hardlinks") >= 1};
}

bool LinksProtectedIn(const struct stat& info, const LinkProtection& protection)
{
    const bool stickyForEverybody = (info.st_mode & S_ISVTX) && (info.st_mode & S_IWOTH);
    return stickyForEverybody && TrustedOwner(info.st_uid) && protection.symbolicLinks && protection.hardLinks;
}

}  // namespace platform::native
