// Stand-ins for the downloader on Windows: copies of the stand-in program under the names the program
// looks for, in a fresh folder put first on PATH. Each copy records how it was started and behaves as
// the files the test writes beside it ask. The file manager is the shell's own explorer.exe, which
// the program starts by its full path: what it was started with is read from the process itself, and
// it is ended with the stand-ins. While they are in place, XDG_CONFIG_HOME and APPDATA name
// ConfigFolder(), empty, so that the user's own settings never count.
#pragma once

#include "support/TempDir.h"

#include <string>
#include <utility>
#include <vector>

class StandInsWindows {
public:
    struct Setup {
        std::vector<std::string> names{"youtube-dl"};
        bool systemFoldersOnPath = true;  // false: PATH names the stand-ins' folder only
    };

    StandInsWindows();
    explicit StandInsWindows(const Setup& setup);
    ~StandInsWindows();
    StandInsWindows(const StandInsWindows&) = delete;
    StandInsWindows& operator=(const StandInsWindows&) = delete;

    const std::string& Folder() const { return folder_.Path(); }
    std::string ConfigFolder() const { return Folder() + "\\config"; }

    void SleepMs(int ms);
    void ExitWith(unsigned long status);
    void WriteToStandardError(const std::string& bytes);
    void WriteToStandardOutput(std::size_t bytes);  // that many dots
    // Text written to standard error as yt-dlp encodes it for a pipe.
    void WriteReason(const std::string& utf8);
    // The downloader writes "video.mp4" where its template leads.
    void LandFile();
    // What it prints when asked its --version (before a "--"); by default nothing.
    void PrintVersion(const std::string& version);

    // True once the stand-in has started and recorded how.
    bool Ran(const std::string& name = "youtube-dl") const;
    // The arguments after the program's own name, as the C runtime split them.
    std::vector<std::string> CrtArguments(const std::string& name = "youtube-dl") const;
    // The same, as CommandLineToArgvW split them.
    std::vector<std::string> ShellArguments(const std::string& name = "youtube-dl") const;
    std::string RanIn(const std::string& name = "youtube-dl") const;
    // "youtube-dl started", "youtube-dl ended", "youtube-dl version asked", ... in the order they
    // happened.
    std::vector<std::string> Events() const;

    // True while an explorer.exe that this process started after the stand-ins were put in place runs;
    // the program does not wait for it. Wine's stays with its window; on Windows itself a second
    // explorer.exe may hand the folder to the running shell and end within moments.
    bool ExplorerStarted() const;
    // True when such an explorer started no earlier than the stand-ins recorded their last event.
    bool ExplorerStartedAfterTheLastEvent() const;
    // The arguments after its program's name, as CommandLineToArgvW splits its command line.
    std::vector<std::string> ExplorerArguments() const;

private:
    TempDir folder_;
    std::vector<unsigned long> explorersBefore_;
    std::vector<std::pair<const wchar_t*, std::wstring>> savedEnvironment_;
};

// Copies the stand-in program to `folder` as `name`.exe.
void PlantStandIn(const std::string& folder, const std::string& name);
// The environment variable's value, or "" when it is not set.
std::wstring EnvironmentValue(const wchar_t* name);
std::wstring Wide(const std::string& utf8);

// A variable set for the length of a scope through the system (which the C runtime's copy of the
// environment would miss), then put back, or removed when it was not set.
class ScopedVariable {
public:
    ScopedVariable(const wchar_t* name, const std::string& utf8Value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const wchar_t* name_;
    std::wstring saved_;
};
