// The desktop on Windows: the file manager and names for screen readers.
#include "platform/Platform.h"
#include "platform/WindowsCommandLine.h"
#include "platform/windows/Desktop.h"
#include "platform/windows/Paths.h"
#include "platform/windows/ProgramLookup.h"

#include <wx/access.h>
#include <wx/window.h>

#include <windows.h>

namespace platform {

namespace {

const wxChar FileManagerName[] = wxT("explorer");

wxString fileManagerForTests;

// The shell's own explorer.exe in the system's Windows folder, by its full path: a folder on PATH
// may hold any program of that name.
wxString FileManager()
{
    if (!fileManagerForTests.empty())
        return fileManagerForTests;
    const wxString windows = WindowsFolder();
    return windows.empty() ? wxString() : JoinPath(windows, wxString(FileManagerName) + ProgramSuffix);
}

}  // namespace

void UseFileManagerForTests(const wxString& program) { fileManagerForTests = program; }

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

// Windows screen readers ask each control's accessible object (MSAA) for its name and description;
// a control given either gets an object that answers with them and leaves everything else to the
// system's standard object for that control.
namespace {

class ScreenReaderTexts : public wxAccessible {
public:
    explicit ScreenReaderTexts(wxWindow& control) : wxAccessible(&control) {}

    wxAccStatus GetName(int childId, wxString* name) override
    {
        if (childId != wxACC_SELF || name_.empty())
            return wxACC_NOT_IMPLEMENTED;
        *name = name_;
        return wxACC_OK;
    }

    wxAccStatus GetDescription(int childId, wxString* description) override
    {
        if (childId != wxACC_SELF || description_.empty())
            return wxACC_NOT_IMPLEMENTED;
        *description = description_;
        return wxACC_OK;
    }

    void SetName(const wxString& name) { name_ = name; }
    void SetDescription(const wxString& description) { description_ = description; }

private:
    wxString name_, description_;
};

// The control owns and deletes its accessible object.
ScreenReaderTexts& TextsOf(wxWindow& control)
{
    if (auto* texts = dynamic_cast<ScreenReaderTexts*>(control.GetAccessible()))
        return *texts;
    auto* texts = new ScreenReaderTexts(control);
    control.SetAccessible(texts);
    return *texts;
}

}  // namespace

void SetAccessibleName(wxWindow& control, const wxString& name) { TextsOf(control).SetName(name); }

void SetAccessibleDescription(wxWindow& control, const wxString& description)
{
    TextsOf(control).SetDescription(description);
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, control.GetHWND(), OBJID_CLIENT, CHILDID_SELF);
}

// MSAA's busy state belongs to the standard object of the window's class, which the toolkit does not
// reach: the busy cursor and the Download button hidden are what Windows' screen readers learn.
void SetBusyForScreenReaders(wxWindow&, bool) {}

// Nothing the program inherits on Windows needs setting right before its window opens.
void SetUpAtStartUp() {}

}  // namespace platform
