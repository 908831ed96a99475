#include "platform/windows/FolderRights.h"

#include "platform/windows/Handle.h"
#include "platform/windows/Paths.h"
#include "platform/windows/PrivateAccess.h"

#include <aclapi.h>
#include <sddl.h>

#include <string>

namespace platform::native {

namespace {

// Whoever may act for the system anyway, and the user.
bool Trusted(PSID sid, const std::wstring& user)
{
    wchar_t* text = nullptr;
    if (!sid || !ConvertSidToStringSidW(sid, &text))
        return false;
    const std::wstring name(text);
    LocalFree(text);
    // SYSTEM, the Administrators, TrustedInstaller; OWNER RIGHTS stands for the owner, checked apart.
    return name == user || name == L"S-1-5-18" || name == L"S-1-5-32-544" || name == L"S-1-3-4"
           || name == L"S-1-5-80-956008885-3418522649-1831038044-1850332420-2632564225";
}

// Rights that let their holder change what is in a folder, or give themselves that right.
constexpr ACCESS_MASK ChangingRights = FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | FILE_DELETE_CHILD | WRITE_DAC
                                       | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL | MAXIMUM_ALLOWED;

// For a folder the downloader is yet to make, the folder above it is read: what it lets others do
// to what is inside, and what it passes on to a folder made in it.
bool ListLetsOthersChange(const ACL* list, const std::wstring& user, bool forAFolderMadeInside)
{
    if (!list)
        return true;
    for (DWORD index = 0; index < list->AceCount; ++index) {
        void* entry = nullptr;
        if (!GetAce(const_cast<ACL*>(list), index, &entry))
            return true;
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        const bool passedOn = forAFolderMadeInside && (header->AceFlags & CONTAINER_INHERIT_ACE);
        if ((header->AceFlags & INHERIT_ONLY_ACE) && !passedOn)
            continue;
        // Every kind of entry that allows starts as ACCESS_ALLOWED_ACE does; the callback kinds allow
        // under a condition, which counts as always.
        const bool allows = header->AceType == ACCESS_ALLOWED_ACE_TYPE
                            || header->AceType == ACCESS_ALLOWED_CALLBACK_ACE_TYPE;
        if (!allows)
            continue;
        const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
        PSID sid = const_cast<DWORD*>(&allowed->SidStart);
        if ((allowed->Mask & ChangingRights) && !Trusted(sid, user))
            return true;
    }
    return false;
}

// The folder's handle for reading its owner and its list; null, with the system's error, when it
// cannot be opened.
HANDLE OpenForItsList(const wxString& folder, DWORD& error)
{
    const HANDLE handle = CreateFileW(ExtendedLengthPath(folder).wc_str(), READ_CONTROL,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    error = GetLastError();
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

}  // namespace

FolderChangers ChangersOf(const wxString& wholeFolder)
{
    const FolderChangers unknown{true, false};
    DWORD sidError = 0;
    const std::wstring user = ThisUsersSid(sidError);
    // The folder the downloader reaches, links followed as the system follows them; or, where it is
    // not made yet, the nearest folder above it that is.
    Handle folder;
    bool madeInside = false;
    for (wxString existing = wholeFolder;; madeInside = true) {
        DWORD error = 0;
        *folder.Receive() = OpenForItsList(existing, error);
        const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        const std::size_t separator = existing.find_last_of(wxT('\\'));
        if (folder.IsOpen() || !missing || separator == wxString::npos || separator + 1 == existing.length())
            break;
        existing = existing.Left(separator == 2 ? 3 : separator);  // "C:\" keeps its backslash
    }
    if (user.empty() || !folder.IsOpen())
        return unknown;
    PSID owner = nullptr;
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(folder.Get(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner,
                        nullptr, &list, nullptr, &descriptor)
        != ERROR_SUCCESS)
        return unknown;
    const bool others = !Trusted(owner, user) || ListLetsOthersChange(list, user, madeInside);
    LocalFree(descriptor);
    return {others, false};
}

}  // namespace platform::native
