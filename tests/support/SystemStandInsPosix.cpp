// The dialog's stand-ins on Linux: the shell scripts of StandIns.
#include "support/StandIns.h"
#include "support/SystemStandIns.h"

#include <gtest/gtest.h>

struct SystemStandIns::System {
    explicit System(const StandIns::Setup& setup) : standIns(setup) {}
    StandIns standIns;
};

namespace {

StandIns::Setup OnLinux(const SystemStandIns::Setup& setup)
{
    StandIns::Setup scripts;
    scripts.downloader = setup.downloader;
    scripts.downloaderName = setup.downloaderName;
    if (!setup.downloader)
        scripts.pathAfter = "";
    return scripts;
}

}  // namespace

SystemStandIns::SystemStandIns() : SystemStandIns(Setup{}) {}
SystemStandIns::SystemStandIns(const Setup& setup) : system_(std::make_unique<System>(OnLinux(setup))) {}
SystemStandIns::~SystemStandIns() = default;

void SystemStandIns::SleepMs(int ms) { system_->standIns.SleepSeconds(ms / 1000.0); }
void SystemStandIns::ExitWith(int status) { system_->standIns.ExitWith(status); }
void SystemStandIns::WriteToStandardError(const std::string& bytes) { system_->standIns.WriteToStandardError(bytes); }
void SystemStandIns::WriteToStandardOutput(std::size_t bytes) { system_->standIns.WriteToStandardOutput(bytes); }
void SystemStandIns::PrintVersion(const std::string& version) { system_->standIns.PrintVersion(version); }

std::string SystemStandIns::WayToANewerYtDlp() const { return ""; }

bool SystemStandIns::DownloaderRan() const { return system_->standIns.DownloaderRan(); }
std::vector<std::string> SystemStandIns::OpenerArguments() const { return system_->standIns.OpenerArguments(); }
std::vector<std::string> SystemStandIns::Events() const { return system_->standIns.Events(); }

void SystemStandIns::ExpectDownloaderGot(const std::string& folder, const std::string& address) const
{
    ::ExpectDownloaderGot(system_->standIns, folder, address);
}

std::vector<std::string> OddFolders(const TempDir& root)
{
    return {
        root.MakeFolder("My Videos"),   root.MakeFolder("100% \"real\" it's back\\slash"),
        root.MakeFolder("%(id)s"),      root.MakeFolder("z\xc3\xb6\xc3\xab \xe8\xa7\x86\xe9\xa2\x91"),
        root.Path() + "/not yet there",  // typed, not chosen: passed on all the same
    };
}

void ExpectMissingDownloaderTold(const MessageBoxRecord& box)
{
    EXPECT_EQ(box.caption, "Error");
    // The system's reason, then what to install.
    EXPECT_EQ(box.message,
              "Execution of command 'yt-dlp' failed (error 2: No such file or directory) Brindlewood looks "
              "for yt-dlp beside itself and on PATH, and runs it. Install the package yt-dlp (sudo apt install "
              "yt-dlp), then click Download again.");
}
