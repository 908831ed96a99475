// Opening a folder in the desktop's file manager, explorer.exe, without waiting for it.
#include "platform/Platform.h"
#include "platform/WindowsCommandLine.h"
#include "platform/windows/Paths.h"
#include "platform/windows/ProgramLookup.h"

#include <windows.h>

namespace platform {

namespace {

using namespace native;

const wxChar FileManagerName[] = wxT("explorer");

// The shell's own explorer.exe in the system's Windows folder, by its full path: a folder on PATH
// may hold any program of that name.
wxString FileManager()
{
    const wxString windows = WindowsFolder();
    return windows.empty() ? wxString() : JoinPath(windows, wxString(FileManagerName) + ProgramSuffix);
}

}  // namespace

bool OpenFolder(const wxString& folder, LaunchFailure& failure)
{
    const wxString opener = FileManager();
    if (opener.empty() || Probe(opener) != Candidate::Runnable) {
        failure = {opener.empty() ? wxString(FileManagerName) : opener, ERROR_FILE_NOT_FOUND};
        return false;
    }
    const wxString path = WholePath(folder);
    if (const DWORD pathError = FolderError(path)) {
        failure = {wxString(FileManagerName) + wxT(" ") + path, static_cast<int>(pathError)};
        return false;
    }
    std::wstring commandLine(WindowsCommandLine(opener, {path}).wc_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(opener.wc_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                        nullptr, nullptr, &startup, &process)) {
        failure = {opener, static_cast<int>(GetLastError())};
        return false;
    }
    // Nobody waits for the file manager.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

}  // namespace platform
