#include "platform/windows/FolderLinks.h"

#include "platform/windows/Paths.h"

#include <winioctl.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace platform::native {

namespace {

bool symbolicLinksOnly = false;

bool IsShare(const wxString& path) { return path.StartsWith(wxT("\\\\")) || path.StartsWith(wxT("//")); }

// The layout FSCTL_SET_REPARSE_POINT takes for a junction (a "mount point"): a header, then the
// target twice (the name the system follows, "\??\C:\...", and the one it shows), each ending in
// a null character.
struct MountPointHeader {
    DWORD tag;
    WORD dataLength;
    WORD reserved;
    WORD substituteOffset, substituteLength, printOffset, printLength;
};
constexpr std::size_t ReparseHeaderSize = offsetof(MountPointHeader, substituteOffset);

DWORD MakeJunction(const wxString& link, const wxString& target)
{
    const std::wstring printName(target.wc_str());
    const std::wstring substituteName = L"\\??\\" + printName;
    const std::size_t substituteBytes = substituteName.size() * sizeof(wchar_t);
    const std::size_t printBytes = printName.size() * sizeof(wchar_t);
    const std::size_t pathBytes = substituteBytes + printBytes + 2 * sizeof(wchar_t);
    std::vector<char> buffer(sizeof(MountPointHeader) + pathBytes, '\0');
    MountPointHeader header{};
    header.tag = IO_REPARSE_TAG_MOUNT_POINT;
    header.dataLength = static_cast<WORD>(sizeof header - ReparseHeaderSize + pathBytes);
    header.substituteLength = static_cast<WORD>(substituteBytes);
    header.printOffset = static_cast<WORD>(substituteBytes + sizeof(wchar_t));
    header.printLength = static_cast<WORD>(printBytes);
    std::memcpy(buffer.data(), &header, sizeof header);
    std::memcpy(buffer.data() + sizeof header, substituteName.data(), substituteBytes);
    std::memcpy(buffer.data() + sizeof header + header.printOffset, printName.data(), printBytes);

    if (!CreateDirectoryW(link.wc_str(), nullptr))
        return GetLastError();
    const HANDLE handle = CreateFileW(link.wc_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    DWORD error = 0;
    DWORD returned = 0;
    if (handle == INVALID_HANDLE_VALUE)
        error = GetLastError();
    else if (!DeviceIoControl(handle, FSCTL_SET_REPARSE_POINT, buffer.data(),
                              static_cast<DWORD>(ReparseHeaderSize + header.dataLength), nullptr, 0, &returned,
                              nullptr))
        error = GetLastError();
    if (handle != INVALID_HANDLE_VALUE)
        CloseHandle(handle);
    if (error)
        RemoveDirectoryW(link.wc_str());
    return error;
}

// Windows 10 and later make one without privileges in developer mode; otherwise it takes the right
// to create symbolic links.
DWORD MakeSymbolicLink(const wxString& link, const wxString& target)
{
    if (CreateSymbolicLinkW(link.wc_str(), target.wc_str(),
                            SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)
        || CreateSymbolicLinkW(link.wc_str(), target.wc_str(), SYMBOLIC_LINK_FLAG_DIRECTORY))
        return 0;
    return GetLastError();
}

// The identity of the folder a path leads to, links followed.
bool FolderIdentity(const wxString& path, BY_HANDLE_FILE_INFORMATION& identity)
{
    const HANDLE handle = CreateFileW(ExtendedLengthPath(path).wc_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const bool known = GetFileInformationByHandle(handle, &identity) != 0;
    CloseHandle(handle);
    return known && (identity.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool LeadsTo(const wxString& link, const wxString& target)
{
    BY_HANDLE_FILE_INFORMATION viaLink{}, direct{};
    return FolderIdentity(link, viaLink) && FolderIdentity(target, direct)
           && viaLink.dwVolumeSerialNumber == direct.dwVolumeSerialNumber
           && viaLink.nFileIndexHigh == direct.nFileIndexHigh && viaLink.nFileIndexLow == direct.nFileIndexLow;
}

}  // namespace

DWORD MakeFolderLink(const wxString& link, const wxString& givenTarget)
{
    // Windows follows a junction only to a whole path: "\??\C:/Videos" or "\??\C:\cwd\..\x" lead
    // nowhere.
    const wxString full = FullPathName(givenTarget);
    const wxString target = full.empty() ? givenTarget : full;
    const bool junction = !symbolicLinksOnly && !IsShare(target);
    if (const DWORD error = junction ? MakeJunction(link, target) : MakeSymbolicLink(link, target))
        return error;
    if (LeadsTo(link, target))
        return 0;
    // Never followed: a junction or a directory link is removed as a folder, leaving its target.
    RemoveDirectoryW(link.wc_str());
    return ERROR_CANT_RESOLVE_FILENAME;
}

void UseSymbolicLinksOnly(bool symbolicOnly) { symbolicLinksOnly = symbolicOnly; }

}  // namespace platform::native
