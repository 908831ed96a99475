// The dialog's stand-ins on Windows: copies of the stand-in program, and the shell's own explorer.
#include "support/StandInsWindows.h"
#include "support/SystemStandIns.h"

#include <gtest/gtest.h>

#include <map>

struct SystemStandIns::System {
    System(const StandInsWindows::Setup& setup, std::string name) : standIns(setup), downloader(std::move(name)) {}
    StandInsWindows standIns;
    std::string downloader;
};

namespace {

StandInsWindows::Setup OnWindows(const SystemStandIns::Setup& setup)
{
    StandInsWindows::Setup copies;
    if (setup.downloader)
        copies.names = {setup.downloaderName};
    else {
        copies.names = {};
        copies.systemFoldersOnPath = false;
    }
    return copies;
}

}  // namespace

SystemStandIns::SystemStandIns() : SystemStandIns(Setup{}) {}
SystemStandIns::SystemStandIns(const Setup& setup)
    : system_(std::make_unique<System>(OnWindows(setup), setup.downloaderName))
{
}
SystemStandIns::~SystemStandIns() = default;

void SystemStandIns::SleepMs(int ms) { system_->standIns.SleepMs(ms); }
void SystemStandIns::ExitWith(int status) { system_->standIns.ExitWith(static_cast<unsigned long>(status)); }
void SystemStandIns::WriteToStandardError(const std::string& bytes) { system_->standIns.WriteToStandardError(bytes); }
void SystemStandIns::WriteToStandardOutput(std::size_t bytes) { system_->standIns.WriteToStandardOutput(bytes); }
void SystemStandIns::PrintVersion(const std::string& version) { system_->standIns.PrintVersion(version); }

std::string SystemStandIns::WayToANewerYtDlp() const
{
    return "This yt-dlp is a program in one file, which updates itself: run \"" + system_->standIns.Folder() + "\\"
           + system_->downloader + ".exe -U\" in a terminal, then click Download again.";
}

bool SystemStandIns::DownloaderRan() const { return system_->standIns.Ran(system_->downloader); }
std::vector<std::string> SystemStandIns::OpenerArguments() const { return system_->standIns.ExplorerArguments(); }

// The shell's explorer keeps no record of its own: its start is placed by the time the process began,
// after the stand-in's last event or before them all.
std::vector<std::string> SystemStandIns::Events() const
{
    const std::map<std::string, std::string> words{
        {system_->downloader + " started", "downloader started"},
        {system_->downloader + " ended", "downloader ended"},
        {system_->downloader + " version asked", "version asked"},
    };
    std::vector<std::string> events;
    for (const std::string& event : system_->standIns.Events()) {
        const auto word = words.find(event);
        events.push_back(word != words.end() ? word->second : event);
    }
    if (system_->standIns.ExplorerStarted())
        events.insert(system_->standIns.ExplorerStartedAfterTheLastEvent() ? events.end() : events.begin(),
                      "opener started");
    return events;
}

// Both ways a Windows program may split its command line.
void SystemStandIns::ExpectDownloaderGot(const std::string& folder, const std::string& address) const
{
    EXPECT_EQ(system_->standIns.CrtArguments(system_->downloader), ExpectedDownloaderArguments(folder, address));
    EXPECT_EQ(system_->standIns.ShellArguments(system_->downloader), ExpectedDownloaderArguments(folder, address));
}

std::vector<std::string> OddFolders(const TempDir& root)
{
    return {
        root.MakeFolder("My Videos"),
        root.MakeFolder("100% it's ^&; [x]"),  // Windows allows no '|' in a name
        root.MakeFolder("caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac"),
        root.Path() + "\\typed, not there",
        root.MakeFolder("ends in a backslash") + "\\",
    };
}

// The system's reason, in the words of the system's language, then where the program looked.
void ExpectMissingDownloaderTold(const MessageBoxRecord& box)
{
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.message.rfind("Execution of command 'yt-dlp.exe' failed (error 2: ", 0), 0u) << box.message;
    EXPECT_NE(box.message.find("Brindlewood looks for yt-dlp as yt-dlp.exe in its own folder, "), std::string::npos)
        << box.message;
}
