#include "platform/windows/PrivateAccess.h"

#include "platform/windows/Handle.h"

#include <sddl.h>

#include <memory>
#include <string>

namespace platform::native {

std::wstring ThisUsersSid(DWORD& error)
{
    Handle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Receive())) {
        error = GetLastError();
        return {};
    }
    DWORD size = 0;
    GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
    auto user = std::make_unique<char[]>(size ? size : 1);
    wchar_t* text = nullptr;
    if (!GetTokenInformation(token.Get(), TokenUser, user.get(), size, &size)
        || !ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.get())->User.Sid, &text)) {
        error = GetLastError();
        return {};
    }
    std::wstring sid(text);
    LocalFree(text);
    return sid;
}

PrivateAccess::PrivateAccess()
{
    const std::wstring user = ThisUsersSid(error_);
    if (user.empty())
        return;
    // "P": protected; each entry full access (FA), passed on to files and folders inside (OICI).
    const std::wstring list = L"D:P(A;OICI;FA;;;" + user + L")(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(list.c_str(), SDDL_REVISION_1, &descriptor_, nullptr)) {
        error_ = GetLastError();
        descriptor_ = nullptr;
        return;
    }
    attributes_.nLength = sizeof attributes_;
    attributes_.lpSecurityDescriptor = descriptor_;
    attributes_.bInheritHandle = FALSE;
}

PrivateAccess::~PrivateAccess()
{
    if (descriptor_)
        LocalFree(descriptor_);
}

}  // namespace platform::native
