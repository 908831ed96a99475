// Who besides the user may change what is in a folder, and whether the kernel keeps the links they
// could plant there from being followed: the facts behind every folder the program trusts.
#pragma once

#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace platform::native {

// True for the user and for root. In a user namespace that does not map the overflow user (as
// rootless containers run), an owner from outside shows as that user: nobody inside can act as
// it, so it is as good as root there.
bool TrustedOwner(uid_t owner);

// True when a user other than this one may add, rename or remove entries in the folder `info`
// describes: its owner, when that is another user who is not root (an owner may change the rights);
// anybody, when others may write; the group, when it may write and holds another user. A folder
// with an access list of its own (`hasAccessList`) that lets its group class write counts as one
// others may write: the list may name anyone. A sticky bit is not looked at here.
bool OthersMayChange(const struct stat& info, bool hasAccessList);

// True when the path (links followed) carries an access list beyond its permission bits.
bool HasAccessList(const std::string& path);

// The kernel's protection of a folder others may write to, as its sysctls say: with
// protected_symlinks it follows no link in a sticky folder everybody may write to when the link's
// owner is neither the follower nor the folder's owner, and with protected_hardlinks nobody links
// a file they could not write. Both are needed: either link would take the downloader's writes.
struct LinkProtection {
    bool symbolicLinks = false;
    bool hardLinks = false;
};
LinkProtection LinkProtectionOfThisSystem();

// True when no link another user planted in the folder leads the user's writes elsewhere: the
// folder is sticky, everybody may write to it (the kernel protects no other folder), its owner is
// trusted (the owner's links are followed) and the kernel protects both kinds of link.
bool LinksProtectedIn(const struct stat& info, const LinkProtection& protection);

}  // namespace platform::native
