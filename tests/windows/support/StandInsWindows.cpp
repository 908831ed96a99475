#include "support/StandInsWindows.h"
#include "support/Utf8OfWide.h"

#include <windows.h>

#include <shellapi.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

// The stand-in program is built beside the test programs.
std::wstring StandInProgram()
{
    wchar_t self[32768];
    const std::wstring path(self, GetModuleFileNameW(nullptr, self, 32768));
    // A test at "C:\out\tests.exe" gives "C:\out\standin.exe".
    return path.substr(0, path.rfind(L'\\')) + L"\\standin.exe";
}

// The explorer.exe processes this process started that are still running.
std::vector<DWORD> ExplorersStartedHere()
{
    std::vector<DWORD> explorers;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return explorers;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (entry.th32ParentProcessID == GetCurrentProcessId() && _wcsicmp(entry.szExeFile, L"explorer.exe") == 0)
            explorers.push_back(entry.th32ProcessID);
    CloseHandle(snapshot);
    return explorers;
}

// The command line a process was started with, from its process parameters; empty until the process
// has them. Until the process has made them its own, the parameters hold offsets, not addresses.
std::wstring CommandLineOf(DWORD processId)
{
    const HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
    if (!process)
        return {};
    PROCESS_BASIC_INFORMATION basic{};
    PEB peb{};
    RTL_USER_PROCESS_PARAMETERS parameters{};
    std::wstring line;
    if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) == 0
        && ReadProcessMemory(process, basic.PebBaseAddress, &peb, sizeof peb, nullptr) && peb.ProcessParameters
        && ReadProcessMemory(process, peb.ProcessParameters, &parameters, sizeof parameters, nullptr)) {
        ULONG flags = 0;
        std::memcpy(&flags, parameters.Reserved1 + 8, sizeof flags);
        auto* text = reinterpret_cast<const char*>(parameters.CommandLine.Buffer);
        if (!(flags & 1))  // not yet normalized
            text = reinterpret_cast<const char*>(peb.ProcessParameters) + reinterpret_cast<ULONG_PTR>(text);
        line.resize(parameters.CommandLine.Length / sizeof(wchar_t));
        if (!ReadProcessMemory(process, text, line.data(), parameters.CommandLine.Length, nullptr))
            line.clear();
    }
    CloseHandle(process);
    return line;
}

}  // namespace

std::wstring Wide(const std::string& utf8)
{
    // MultiByteToWideChar fails on a length of zero, so empty text is answered here.
    if (utf8.empty())
        return {};
    // The first call only measures. With an explicit length no terminator is counted, so "é", two
    // bytes, gives a size of 1.
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), size);
    return text;
}

std::wstring EnvironmentValue(const wchar_t* name)
{
    wchar_t value[32768];
    const DWORD length = GetEnvironmentVariableW(name, value, 32768);
    // A value too long for the buffer makes the call return the size it needs, 32768 or more; that
    // reads as "", as an unset variable does.
    return std::wstring(value, length < 32768 ? length : 0);
}

void PlantStandIn(const std::string& folder, const std::string& name)
{
    if (!CopyFileW(StandInProgram().c_str(), Wide(folder + "\\" + name + ".exe").c_str(), FALSE))
        throw std::runtime_error("cannot copy the stand-in program");
}

StandInsWindows::StandInsWindows() : StandInsWindows(Setup{}) {}

StandInsWindows::StandInsWindows(const Setup& setup)
{
    for (const std::string& name : setup.names)
        PlantStandIn(Folder(), name);
    folder_.MakeFolder("config");
    for (const wchar_t* variable : {L"PATH", L"XDG_CONFIG_HOME", L"APPDATA"})
        savedEnvironment_.emplace_back(variable, EnvironmentValue(variable));
    std::wstring path = Wide(Folder());
    if (setup.systemFoldersOnPath)
        path += L";" + savedEnvironment_[0].second;
    SetEnvironmentVariableW(L"PATH", path.c_str());
    SetEnvironmentVariableW(L"XDG_CONFIG_HOME", Wide(ConfigFolder()).c_str());
    SetEnvironmentVariableW(L"APPDATA", Wide(ConfigFolder()).c_str());
    for (const DWORD explorer : ExplorersStartedHere())
        explorersBefore_.push_back(explorer);
}

// A variable that was not set is removed again; the explorers started meanwhile close their windows.
StandInsWindows::~StandInsWindows()
{
    for (const DWORD explorer : ExplorersStartedHere()) {
        if (std::find(explorersBefore_.begin(), explorersBefore_.end(), explorer) != explorersBefore_.end())
            continue;
        if (const HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, explorer)) {
            TerminateProcess(process, 0);
            WaitForSingleObject(process, 5000);
            CloseHandle(process);
        }
    }
    for (const auto& [variable, value] : savedEnvironment_)
        SetEnvironmentVariableW(variable, value.empty() ? nullptr : value.c_str());
}

void StandInsWindows::SleepMs(int ms) { WriteWholeFile(Folder() + "\\sleep-ms", std::to_string(ms)); }
void StandInsWindows::ExitWith(unsigned long status)
{
    WriteWholeFile(Folder() + "\\exit-status", std::to_string(status));
}
void StandInsWindows::WriteToStandardError(const std::string& bytes) { WriteWholeFile(Folder() + "\\stderr", bytes); }
void StandInsWindows::WriteReason(const std::string& utf8) { WriteWholeFile(Folder() + "\\stderr-text", utf8); }
void StandInsWindows::LandFile() { WriteWholeFile(Folder() + "\\land-file", "yes"); }
void StandInsWindows::PrintVersion(const std::string& version)
{
    WriteWholeFile(Folder() + "\\version", version + "\n");
}
void StandInsWindows::WriteToStandardOutput(std::size_t bytes)
{
    WriteWholeFile(Folder() + "\\stdout-bytes", std::to_string(bytes));
}

// The stand-in writes its "started" event after all its records, so those are whole once it is there.
bool StandInsWindows::Ran(const std::string& name) const
{
    // The file is read afresh on each call, so a test can ask repeatedly until the event appears.
    const std::vector<std::string> events = Events();
    return std::find(events.begin(), events.end(), name + " started") != events.end();
}

std::vector<std::string> StandInsWindows::CrtArguments(const std::string& name) const
{
    // Records end at a NUL because no argument can hold one, while a line break may be part of an
    // argument.
    return ReadRecords(Folder() + "\\" + name + "-crt-args", '\0');
}

std::vector<std::string> StandInsWindows::ShellArguments(const std::string& name) const
{
    return ReadRecords(Folder() + "\\" + name + "-shell-args", '\0');
}

std::string StandInsWindows::RanIn(const std::string& name) const
{
    return ReadWholeFile(Folder() + "\\" + name + "-folder");
}

std::vector<std::string> StandInsWindows::Events() const { return ReadRecords(Folder() + "\\events", '\n'); }

bool StandInsWindows::ExplorerStarted() const
{
    for (const DWORD explorer : ExplorersStartedHere())
        if (std::find(explorersBefore_.begin(), explorersBefore_.end(), explorer) == explorersBefore_.end())
            return true;
    return false;
}

bool StandInsWindows::ExplorerStartedAfterTheLastEvent() const
{
    WIN32_FILE_ATTRIBUTE_DATA events{};
    const bool anyEvent = GetFileAttributesExW(Wide(Folder() + "\\events").c_str(), GetFileExInfoStandard, &events);
    for (const DWORD explorer : ExplorersStartedHere()) {
        if (std::find(explorersBefore_.begin(), explorersBefore_.end(), explorer) != explorersBefore_.end())
            continue;
        const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, explorer);
        FILETIME created{}, exited{}, kernel{}, user{};
        const bool known = process && GetProcessTimes(process, &created, &exited, &kernel, &user);
        if (process)
            CloseHandle(process);
        if (known)
            return !anyEvent || CompareFileTime(&created, &events.ftLastWriteTime) >= 0;
    }
    return false;
}

// Read from an explorer started meanwhile, once it has its parameters (at most 5 s on).
std::vector<std::string> StandInsWindows::ExplorerArguments() const
{
    for (int i = 0; i < 500; ++i, Sleep(10)) {
        const std::vector<DWORD> explorers = ExplorersStartedHere();
        for (auto explorer = explorers.begin(); explorer != explorers.end(); ++explorer) {
            if (std::find(explorersBefore_.begin(), explorersBefore_.end(), *explorer) != explorersBefore_.end())
                continue;
            const std::wstring line = CommandLineOf(*explorer);
            if (line.empty())
                break;
            std::vector<std::string> arguments;
            int count = 0;
            if (wchar_t** parsed = CommandLineToArgvW(line.c_str(), &count)) {
                for (int argument = 1; argument < count; ++argument)
                    arguments.push_back(Utf8(parsed[argument]));
                LocalFree(parsed);
            }
            return arguments;
        }
    }
    return {};
}

// Only the pointer to the name is kept, so the name must outlive this object. The old value is
// read before the body overwrites it.
ScopedVariable::ScopedVariable(const wchar_t* name, const std::string& utf8Value)
    : name_(name), saved_(EnvironmentValue(name))
{
    SetEnvironmentVariableW(name, Wide(utf8Value).c_str());
}

ScopedVariable::~ScopedVariable() { SetEnvironmentVariableW(name_, saved_.empty() ? nullptr : saved_.c_str()); }
