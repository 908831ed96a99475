// The platform layer on Windows: programs are looked up by hand (never in the working folder, which
// CreateProcess would search for a bare name) and started by full path with a command line quoted
// for the C runtime's parser, never through cmd.exe.
#include "platform/Platform.h"

#include "platform/ErrorTail.h"
#include "platform/FirstLine.h"
#include "platform/ProgramSearch.h"
#include "platform/WindowsCommandLine.h"
#include "platform/WindowsLinks.h"

#include <wx/access.h>
#include <wx/crt.h>
#include <wx/filefn.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <windows.h>

#include <memory>
#include <random>

namespace platform {

const wxChar PathSeparator = wxT('\\');

namespace {

const wxChar ProgramSuffix[] = wxT(".exe");
const wxChar FileManagerName[] = wxT("explorer");

// How long the reader sleeps when neither pipe has anything: short against a download, long enough
// to cost nothing while a slow one runs.
constexpr DWORD IdleWaitMs = 20;

class Handle {
public:
    explicit Handle(HANDLE handle = nullptr) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { Close(); }
    HANDLE Get() const { return handle_; }
    HANDLE* Receive()
    {
        Close();
        return &handle_;
    }
    bool IsOpen() const { return handle_ != nullptr; }
    void Close()
    {
        if (handle_)
            CloseHandle(handle_);
        handle_ = nullptr;
    }

private:
    HANDLE handle_;
};

bool IsSlash(wxChar c) { return c == wxT('\\') || c == wxT('/'); }

bool HasDrive(const wxString& path)
{
    return path.length() >= 2 && path[1] == wxT(':') && wxIsalpha(path[0]);
}

// "C:\..." or a UNC path "\\server\share\...": nothing to resolve.
bool IsFullyQualified(const wxString& path)
{
    return (HasDrive(path) && path.length() >= 3 && IsSlash(path[2]))
           || (path.length() >= 2 && IsSlash(path[0]) && IsSlash(path[1]));
}

wxString JoinPath(const wxString& folder, const wxString& name)
{
    return !folder.empty() && IsSlash(folder.Last()) ? folder + name : folder + PathSeparator + name;
}

wxString FolderOfThisProgram()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return wxString(path.substr(0, path.find_last_of(L"\\/")));
}

wxString WindowsFolder()
{
    wchar_t folder[MAX_PATH];
    const UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
    return length > 0 && length < MAX_PATH ? wxString(folder, length) : wxString();
}

wxString EnvironmentVariable(const wchar_t* name)
{
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0)
        return {};
    std::wstring value(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(name, value.data(), size);
    value.resize(length < size ? length : 0);
    return wxString(value);
}

// PATH entries may be quoted to hold a ';'-free folder with blanks; the quotes are not part of it.
std::vector<wxString> SearchPathFolders()
{
    std::vector<wxString> folders;
    for (wxString folder : AbsoluteSearchFolders(EnvironmentVariable(L"PATH"), wxT(';'), [](const wxString& entry) {
             wxString unquoted = entry;
             unquoted.Replace(wxT("\""), wxEmptyString);
             return IsFullyQualified(unquoted);
         })) {
        folder.Replace(wxT("\""), wxEmptyString);
        folders.push_back(folder);
    }
    return folders;
}

// Any file will do: Windows has no execute permission to check, and CreateProcess reports a file
// that is not a program.
Candidate Probe(const wxString& path)
{
    const DWORD attributes = GetFileAttributesW(path.wc_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return Candidate::Missing;
    return Candidate::Runnable;
}

// 0 when the path names an existing folder, otherwise why not.
DWORD FolderError(const wxString& path)
{
    const DWORD attributes = GetFileAttributesW(path.wc_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return GetLastError();
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : ERROR_DIRECTORY;
}

// Like `mkdir -p`: returns 0, or the error that kept a folder of the path from being made. The
// root of the path (a drive or a UNC share) is never made.
DWORD MakeFolders(const wxString& path)
{
    std::size_t start = HasDrive(path) ? 3 : 0;
    if (path.StartsWith(wxT("\\\\")) || path.StartsWith(wxT("//"))) {
        const std::size_t share = path.find_first_of(wxT("\\/"), 2);
        start = share == wxString::npos ? path.length() : path.find_first_of(wxT("\\/"), share + 1);
    }
    for (std::size_t end = path.find_first_of(wxT("\\/"), start);; end = path.find_first_of(wxT("\\/"), end + 1)) {
        const wxString prefix = path.substr(0, end);
        if (!prefix.empty() && !CreateDirectoryW(prefix.wc_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            return GetLastError();
        if (end == wxString::npos)
            return FolderError(path);
    }
}

// The downloader reads '$', '%' and a leading '~' in the paths it is given as its own syntax, so the
// private folder's path holds none of them.
wxString FolderForPrivateFolders()
{
    wchar_t temporary[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, temporary);
    wxString folder(temporary, length <= MAX_PATH ? length : 0);
    if (folder.EndsWith(wxT("\\")))
        folder.RemoveLast();
    if (IsFullyQualified(folder) && folder.find_first_of(wxT("$%")) == wxString::npos)
        return folder;
    return JoinPath(WindowsFolder(), wxT("Temp"));
}

// Removes the folder and everything in it; a link inside is removed, never followed. Notes the
// first file or folder that stayed in `left`.
void RemoveTree(const wxString& folder, std::optional<LeftBehind>& left)
{
    auto noteFailure = [&left](const wxString& path) {
        if (!left)
            left = LeftBehind{path, static_cast<int>(GetLastError())};
    };
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW(JoinPath(folder, wxT("*")).wc_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const wxString name(entry.cFileName);
            if (name == wxT(".") || name == wxT(".."))
                continue;
            const wxString path = JoinPath(folder, name);
            const bool isFolder = entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
            const bool isLink = entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT;
            if (isFolder && !isLink)
                RemoveTree(path, left);
            else if (isFolder ? !RemoveDirectoryW(path.wc_str()) : !DeleteFileW(path.wc_str()))
                noteFailure(path);
        } while (FindNextFileW(search, &entry));
        FindClose(search);
    }
    if (!RemoveDirectoryW(folder.wc_str()) && GetLastError() != ERROR_FILE_NOT_FOUND)
        noteFailure(folder);
}

// Pipes whose write ends the child inherits; the read ends stay here.
struct ChildOutput {
    Handle read, write;
    bool Open()
    {
        SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
        if (!CreatePipe(read.Receive(), write.Receive(), &inheritable, 65536))
            return false;
        return SetHandleInformation(read.Get(), HANDLE_FLAG_INHERIT, 0) != 0;
    }
};

// Only the handles named here reach the child, whatever else this process holds open.
class InheritedHandles {
public:
    explicit InheritedHandles(std::vector<HANDLE> handles) : handles_(std::move(handles))
    {
        SIZE_T size = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        storage_ = std::make_unique<char[]>(size);
        list_ = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.get());
        ready_ = InitializeProcThreadAttributeList(list_, 1, 0, &size)
                 && UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                              handles_.size() * sizeof(HANDLE), nullptr, nullptr);
    }
    InheritedHandles(const InheritedHandles&) = delete;
    InheritedHandles& operator=(const InheritedHandles&) = delete;
    ~InheritedHandles()
    {
        if (list_)
            DeleteProcThreadAttributeList(list_);
    }
    LPPROC_THREAD_ATTRIBUTE_LIST List() const { return ready_ ? list_ : nullptr; }

private:
    std::vector<HANDLE> handles_;
    std::unique_ptr<char[]> storage_;
    LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
    bool ready_ = false;
};

// Reads what the pipe holds now, without blocking. Returns whether anything came; closes the pipe
// once its writers have all gone.
template <class Sink>
bool Drain(Handle& pipe, Sink&& sink)
{
    bool readSome = false;
    char buffer[65536];
    while (pipe.IsOpen()) {
        DWORD available = 0;
        if (!PeekNamedPipe(pipe.Get(), nullptr, 0, nullptr, &available, nullptr)) {
            pipe.Close();
            break;
        }
        if (available == 0)
            break;
        DWORD count = 0;
        if (!ReadFile(pipe.Get(), buffer, available < sizeof buffer ? available : sizeof buffer, &count, nullptr)) {
            pipe.Close();
            break;
        }
        sink(buffer, count);
        readSome = true;
    }
    return readSome;
}

// Reads both pipes until the child has ended, keeping what FirstLine wants of standard output and
// what ErrorTail wants of standard error. The end is the process's, not the pipes': something it
// started may hold them open long after.
DWORD WaitReading(HANDLE process, Handle& output, Handle& errors, FirstLine& head, ErrorTail& tail)
{
    auto keepHead = [&head](const char* data, std::size_t size) { head.Feed(data, size); };
    auto keepTail = [&tail](const char* data, std::size_t size) { tail.Feed(data, size); };
    for (;;) {
        const bool busy = Drain(output, keepHead) | Drain(errors, keepTail);
        const DWORD wait = output.IsOpen() || errors.IsOpen() ? (busy ? 0 : IdleWaitMs) : INFINITE;
        if (WaitForSingleObject(process, wait) != WAIT_TIMEOUT)
            break;
    }
    Drain(output, keepHead);
    Drain(errors, keepTail);
    tail.Finish();
    DWORD exitCode = 0;
    GetExitCodeProcess(process, &exitCode);
    return exitCode;
}

// The path made whole as the system does it, "." and ".." folded; empty when it cannot be.
wxString FullPathName(const wxString& path)
{
    const DWORD size = GetFullPathNameW(path.wc_str(), 0, nullptr, nullptr);
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(path.wc_str(), size, full.data(), nullptr);
    return length > 0 && length < size ? wxString(full.c_str(), length) : wxString();
}

// A relative folder is taken from this program's working folder, as the user typed it.
wxString AbsoluteFolder(const wxString& folder)
{
    if (IsFullyQualified(folder))
        return folder;
    // "C:Videos" and "\Videos" depend on a drive's current folder: the system knows it.
    if (HasDrive(folder) || (!folder.empty() && IsSlash(folder[0])))
        if (const wxString full = FullPathName(folder); !full.empty())
            return full;
    return JoinPath(wxGetCwd(), folder);
}

}  // namespace

wxString HomeFolder() { return wxGetHomeDir(); }

wxString WholeFolder(const wxString& folder) { return AbsoluteFolder(folder); }

wxString MissingDownloaderAdvice()
{
    return wxString::Format(
        wxT("Brindlewood runs yt-dlp, which it looks for as yt-dlp.exe in its own folder, %s, and on PATH. "
            "To get it, run \"winget install yt-dlp.yt-dlp\" in a terminal and start Brindlewood again; or "
            "download yt-dlp.exe from https://github.com/yt-dlp/yt-dlp/releases into that folder and "
            "click Download again."),
        FolderOfThisProgram());
}

// Writing to a pipe, the downloader would use the ANSI code page, which holds few of the characters
// a title or a reason may have.
std::vector<wxString> DownloaderOutputOptions() { return {wxT("--encoding"), wxT("utf-8")}; }

// Explorer's "Copy as path" puts double quotes around a path, and Windows allows none in a name.
wxString WithoutSurroundingQuotes(const wxString& folder)
{
    if (folder.length() >= 2 && folder.StartsWith(wxT("\"")) && folder.EndsWith(wxT("\"")))
        return folder.Mid(1, folder.length() - 2);
    return folder;
}

bool FindDownloader(Downloader& downloader, LaunchFailure& failure)
{
    // What the user put beside this program (or its installer did) wins over anything on PATH.
    ProgramSearchResult found = SearchForDownloader(FolderOfThisProgram(), {}, ProgramSuffix, PathSeparator, Probe);
    if (found.path.empty())
        found = SearchForDownloader(wxString(), SearchPathFolders(), ProgramSuffix, PathSeparator, Probe);
    if (found.path.empty()) {
        failure = {DownloaderProgramName(ProgramSuffix), ERROR_FILE_NOT_FOUND};
        return false;
    }
    downloader = {found.path, found.name};
    return true;
}

// As yt-dlp reads them on Windows: %XDG_CONFIG_HOME% (else the profile's .config), then %APPDATA%.
std::vector<wxString> UserConfigurationFolders()
{
    std::vector<wxString> folders;
    const wxString configHome = EnvironmentVariable(L"XDG_CONFIG_HOME");
    const wxString profile = EnvironmentVariable(L"USERPROFILE");
    if (IsFullyQualified(configHome))
        folders.push_back(configHome);
    else if (!profile.empty())
        folders.push_back(JoinPath(profile, wxT(".config")));
    const wxString appData = EnvironmentVariable(L"APPDATA");
    if (!appData.empty())
        folders.push_back(appData);
    return folders;
}

// The downloader also reads "/etc", which Windows takes as a folder at the root of the working
// folder's drive, and any user may make "C:\etc": what another user plants there must never count.
// On Windows the downloader is given the user's own settings only.
std::vector<wxString> SystemConfigurationFolders() { return {}; }

namespace {

// The path as the system names it: "." and ".." folded, links and junctions followed as far as
// folders exist, the rest joined on. "\\?\C:\..." where a folder exists, so that both sides of a
// comparison take the same form.
wxString ResolvedPath(const wxString& folder)
{
    const wxString absolute = AbsoluteFolder(folder);
    wxString existing = FullPathName(absolute);
    if (existing.empty())
        existing = absolute;
    // A drive's root keeps its separator: "C:" alone would be the drive's current folder.
    const std::size_t rootLength = HasDrive(existing) ? 3 : 2;
    wxString rest;
    for (;;) {
        while (existing.length() > rootLength && IsSlash(existing.Last()))
            existing.RemoveLast();
        Handle handle(CreateFileW(existing.wc_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (handle.IsOpen()) {
            const DWORD finalSize = GetFinalPathNameByHandleW(handle.Get(), nullptr, 0, VOLUME_NAME_DOS);
            std::wstring finalPath(finalSize, L'\0');
            const DWORD finalLength =
                GetFinalPathNameByHandleW(handle.Get(), finalPath.data(), finalSize, VOLUME_NAME_DOS);
            if (finalLength > 0 && finalLength < finalSize)
                return rest.empty() ? wxString(finalPath.c_str(), finalLength)
                                    : JoinPath(wxString(finalPath.c_str(), finalLength), rest);
        }
        const std::size_t separator = existing.find_last_of(wxT("\\/"));
        if (separator == wxString::npos || existing.length() <= rootLength)
            return rest.empty() ? existing : JoinPath(existing, rest);
        const wxString name = existing.Mid(separator + 1);
        rest = rest.empty() ? name : name + PathSeparator + rest;
        existing.Truncate(separator < rootLength ? rootLength : separator);
    }
}

}  // namespace

// Names are compared as the file system does, without regard to case.
bool SameFolder(const wxString& first, const wxString& second)
{
    return ResolvedPath(first).CmpNoCase(ResolvedPath(second)) == 0;
}

bool IsFile(const wxString& path)
{
    const DWORD attributes = GetFileAttributesW(path.wc_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void SetUpAtStartUp() {}

// Made inside the user's temporary folder, which only that user (and the administrators) may enter.
PrivateFolder::PrivateFolder()
{
    std::random_device seed;
    std::mt19937 random(seed());
    const wxString base = FolderForPrivateFolders();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const wxString candidate = JoinPath(base, wxString::Format(wxT("brindlewood-%08x"), random()));
        if (CreateDirectoryW(candidate.wc_str(), nullptr)) {
            path_ = candidate;
            failure_ = FolderFailure();
            return;
        }
        failure_ = {FolderFailure::Kind::TemporaryFolder, base, static_cast<int>(GetLastError())};
        if (failure_.errorCode != ERROR_ALREADY_EXISTS)
            return;
    }
}

PrivateFolder::~PrivateFolder() { Remove(); }

std::optional<LeftBehind> PrivateFolder::Remove()
{
    if (path_.empty())
        return std::nullopt;
    std::optional<LeftBehind> left;
    RemoveTree(path_, left);
    if (!left)
        path_.clear();
    return left;
}

// A junction where it can be one; see WindowsLinks.h.
wxString PrivateFolder::LinkTo(const wxString& target, const wxString& name, int& errorCode)
{
    const wxString link = JoinPath(path_, name);
    const wxString folder = AbsoluteFolder(target);
    errorCode = static_cast<int>(MakeFolders(folder));
    if (errorCode == 0)
        errorCode = static_cast<int>(MakeFolderLink(link, folder));
    return errorCode == 0 ? link : wxString();
}

ProcessOutcome RunDownloader(const Downloader& downloader, const std::vector<wxString>& arguments,
                             const wxString& workingFolder, DownloaderStop& stop)
{
    ProcessOutcome outcome;
    auto failed = [&](DWORD error) {
        outcome.launchFailure = {downloader.path, static_cast<int>(error)};
        return outcome;
    };

    ChildOutput output, errors;
    if (!output.Open() || !errors.Open())
        return failed(GetLastError());
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    Handle input(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING,
                             0, nullptr));
    if (!input.IsOpen())
        return failed(GetLastError());
    // Everything the downloader starts stays in its job: a stop ends them all, and so does the end of
    // this program, however it ends.
    Handle job(CreateJobObjectW(nullptr, nullptr));
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!job.IsOpen() || !SetInformationJobObject(job.Get(), JobObjectExtendedLimitInformation, &limits, sizeof limits))
        return failed(GetLastError());

    InheritedHandles inherited({input.Get(), output.write.Get(), errors.write.Get()});
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = input.Get();
    startup.StartupInfo.hStdOutput = output.write.Get();
    startup.StartupInfo.hStdError = errors.write.Get();
    startup.lpAttributeList = inherited.List();

    std::wstring commandLine(WindowsCommandLine(downloader.path, arguments).wc_str());
    PROCESS_INFORMATION process{};
    const DWORD flags = CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT | CREATE_SUSPENDED
                        | (startup.lpAttributeList ? EXTENDED_STARTUPINFO_PRESENT : 0);
    const BOOL created = CreateProcessW(downloader.path.wc_str(), commandLine.data(), nullptr, nullptr, TRUE, flags,
                                        nullptr, workingFolder.wc_str(), &startup.StartupInfo, &process);
    const DWORD createError = GetLastError();
    output.write.Close();
    errors.write.Close();
    input.Close();
    if (!created)
        return failed(createError);
    Handle processHandle(process.hProcess);
    Handle thread(process.hThread);
    if (!AssignProcessToJobObject(job.Get(), processHandle.Get())) {
        const DWORD jobError = GetLastError();
        TerminateProcess(processHandle.Get(), 1);
        return failed(jobError);
    }
    const HANDLE jobHandle = job.Get();
    stop.Arm([jobHandle] { TerminateJobObject(jobHandle, 1); });
    ResumeThread(thread.Get());
    outcome.started = true;

    FirstLine head;
    ErrorTail tail;
    outcome.exitStatus = static_cast<int>(WaitReading(processHandle.Get(), output.read, errors.read, head, tail));
    stop.Disarm();
    outcome.exitedNormally = true;
    outcome.lastErrorLine = tail.LastErrorLine();
    outcome.lastStandardErrorLine = tail.LastNonBlankLine();
    outcome.firstOutputLine = head.Line();
    return outcome;
}

bool OpenFolder(const wxString& folder, LaunchFailure& failure)
{
    std::vector<wxString> folders = SearchPathFolders();
    folders.push_back(WindowsFolder());
    const ProgramSearchResult opener =
        SearchFolders(folders, FileManagerName, ProgramSuffix, PathSeparator, Probe);
    if (opener.path.empty()) {
        failure = {FileManagerName, ERROR_FILE_NOT_FOUND};
        return false;
    }
    const wxString path = AbsoluteFolder(folder);
    if (const DWORD pathError = FolderError(path)) {
        failure = {wxString(FileManagerName) + wxT(" ") + path, static_cast<int>(pathError)};
        return false;
    }
    std::wstring commandLine(WindowsCommandLine(opener.path, {path}).wc_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(opener.path.wc_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                        nullptr, nullptr, &startup, &process)) {
        failure = {opener.path, static_cast<int>(GetLastError())};
        return false;
    }
    // Nobody waits for the file manager.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

// On Windows the icon is the program's own icon group "AAAA", compiled in with its resources; the
// system picks the size each place needs from it. A program built without it (a test) keeps the
// system's default icon.
wxIconBundle ApplicationIcons()
{
    const HMODULE program = GetModuleHandleW(nullptr);
    if (!FindResourceW(program, L"AAAA", MAKEINTRESOURCEW(14)))  // RT_GROUP_ICON
        return wxIconBundle();
    return wxIconBundle(wxT("AAAA"), program);
}

// Windows screen readers ask each control's accessible object (MSAA) for its name; a control with
// no label of its own gets an object that answers with the name and leaves everything else to the
// system's standard object for that control.
namespace {

class NamedAccessible : public wxAccessible {
public:
    NamedAccessible(wxWindow& control, const wxString& name) : wxAccessible(&control), name_(name) {}

    wxAccStatus GetName(int childId, wxString* name) override
    {
        if (childId != wxACC_SELF)
            return wxACC_NOT_IMPLEMENTED;
        *name = name_;
        return wxACC_OK;
    }

private:
    wxString name_;
};

}  // namespace

// The control owns and deletes its accessible object.
void SetAccessibleName(wxWindow& control, const wxString& name)
{
    control.SetAccessible(new NamedAccessible(control, name));
}

}  // namespace platform
