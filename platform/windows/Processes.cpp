// Running the downloader on Windows: started by full path with a command line quoted for the C
// runtime's parser, never through cmd.exe, inside a job that ends everything it starts; its output
// read until the process ends.
#include "platform/KeptOutput.h"
#include "platform/Platform.h"
#include "platform/WindowsCommandLine.h"
#include "platform/windows/Handle.h"

#include <windows.h>

#include <memory>

namespace platform {

namespace {

using namespace native;

// How long the reader sleeps when neither pipe has anything: short against a download, long enough
// to cost nothing while a slow one runs.
constexpr DWORD IdleWaitMs = 20;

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

// Reads both pipes until the child has ended, keeping what `kept` wants of them. The end is the
// process's, not the pipes': something it started may hold them open long after.
DWORD WaitReading(HANDLE process, Handle& output, Handle& errors, KeptOutput& kept)
{
    auto keepHead = [&kept](const char* data, std::size_t size) { kept.FeedOutput(data, size); };
    auto keepTail = [&kept](const char* data, std::size_t size) { kept.FeedErrors(data, size); };
    for (;;) {
        const bool busy = Drain(output, keepHead) | Drain(errors, keepTail);
        const DWORD wait = output.IsOpen() || errors.IsOpen() ? (busy ? 0 : IdleWaitMs) : INFINITE;
        if (WaitForSingleObject(process, wait) != WAIT_TIMEOUT)
            break;
    }
    Drain(output, keepHead);
    Drain(errors, keepTail);
    DWORD exitCode = 0;
    GetExitCodeProcess(process, &exitCode);
    return exitCode;
}

}  // namespace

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
    Handle input(
        CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING, 0, nullptr));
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

    KeptOutput kept;
    outcome.exitStatus = static_cast<int>(WaitReading(processHandle.Get(), output.read, errors.read, kept));
    stop.Disarm();
    outcome.exitedNormally = true;
    kept.WriteInto(outcome);
    return outcome;
}

}  // namespace platform
