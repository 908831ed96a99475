// The access list of the downloader's private folder on Windows. A folder made with the inherited
// list of a shared temporary folder (%TEMP% at C:\Temp, where Authenticated Users may modify) would
// let another user swap the link inside after it was checked; this one lists its own entries and
// inherits nothing.
#pragma once

#include <windows.h>

#include <string>

namespace platform::native {

// The user this program runs as, as "S-1-5-21-..."; empty, with `error` set, when the system cannot
// say.
std::wstring ThisUsersSid(DWORD& error);

// Security attributes that give full control to this user, SYSTEM and the Administrators only,
// inherited by everything made inside, with the list protected from what the parent folder passes
// down (SE_DACL_PROTECTED).
class PrivateAccess {
public:
    PrivateAccess();
    ~PrivateAccess();
    PrivateAccess(const PrivateAccess&) = delete;
    PrivateAccess& operator=(const PrivateAccess&) = delete;

    // Null when the list could not be made; then Error() says why.
    SECURITY_ATTRIBUTES* Attributes() { return descriptor_ ? &attributes_ : nullptr; }
    DWORD Error() const { return error_; }

private:
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
    SECURITY_ATTRIBUTES attributes_{};
    DWORD error_ = 0;
};

}  // namespace platform::native
