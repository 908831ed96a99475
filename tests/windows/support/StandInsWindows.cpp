#include "support/StandInsWindows.h"

#include "platform/windows/FileManager.h"

#include <windows.h>

#include <algorithm>
#include <stdexcept>

namespace {

// The stand-in program is built beside the test programs.
std::wstring StandInProgram()
{
    wchar_t self[32768];
    const std::wstring path(self, GetModuleFileNameW(nullptr, self, 32768));
    return path.substr(0, path.rfind(L'\\')) + L"\\standin.exe";
}

}  // namespace

std::wstring Wide(const std::string& utf8)
{
    if (utf8.empty())
        return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), size);
    return text;
}

std::wstring EnvironmentValue(const wchar_t* name)
{
    wchar_t value[32768];
    const DWORD length = GetEnvironmentVariableW(name, value, 32768);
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
    const bool hasExplorer = std::find(setup.names.begin(), setup.names.end(), "explorer") != setup.names.end();
    if (hasExplorer && setup.explorerIsTheFileManager)
        platform::native::UseFileManagerForTests(wxString::FromUTF8(Folder() + "\\explorer.exe"));
}

// A variable that was not set is removed again.
StandInsWindows::~StandInsWindows()
{
    platform::native::UseFileManagerForTests(wxString());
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
void StandInsWindows::WriteToStandardOutput(std::size_t bytes)
{
    WriteWholeFile(Folder() + "\\stdout-bytes", std::to_string(bytes));
}

// The stand-in writes its "started" event after all its records, so those are whole once it is there.
bool StandInsWindows::Ran(const std::string& name) const
{
    const std::vector<std::string> events = Events();
    return std::find(events.begin(), events.end(), name + " started") != events.end();
}

std::vector<std::string> StandInsWindows::CrtArguments(const std::string& name) const
{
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

ScopedVariable::ScopedVariable(const wchar_t* name, const std::string& utf8Value)
    : name_(name), saved_(EnvironmentValue(name))
{
    SetEnvironmentVariableW(name, Wide(utf8Value).c_str());
}

ScopedVariable::~ScopedVariable() { SetEnvironmentVariableW(name_, saved_.empty() ? nullptr : saved_.c_str()); }
