// The downloader and the file manager the dialog starts, as this system's stand-ins put them first on
// PATH (shell scripts on Linux, copies of the stand-in program on Windows), told in the same words on
// both systems: the dialog's cases that hold on both are written once against this.
#pragma once

#include "support/DialogFixture.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class SystemStandIns {
public:
    struct Setup {
        // false: no downloader at all, and PATH names the stand-ins' folder only.
        bool downloader = true;
        std::string downloaderName = "youtube-dl";
    };

    SystemStandIns();
    explicit SystemStandIns(const Setup& setup);
    ~SystemStandIns();
    SystemStandIns(const SystemStandIns&) = delete;
    SystemStandIns& operator=(const SystemStandIns&) = delete;

    // The downloader's behaviour.
    void SleepMs(int ms);
    void ExitWith(int status);
    void WriteToStandardError(const std::string& bytes);
    void WriteToStandardOutput(std::size_t bytes);  // that many dots
    // What it prints when asked its --version (before a "--"); by default nothing.
    void PrintVersion(const std::string& version);

    // The line after an old yt-dlp's age, on how to get a newer one, as this system's stand-in is laid
    // out: on Linux none (a script nothing records the installing of); on Windows the update of a
    // program in one file, in a folder the user may change. Empty for none.
    std::string WayToANewerYtDlp() const;

    bool DownloaderRan() const;
    std::vector<std::string> OpenerArguments() const;
    // "downloader started", "downloader ended", "version asked", "opener started", in the order
    // they happened.
    std::vector<std::string> Events() const;

    // Checks what the downloader got for this folder and address when the user has no settings file
    // of their own, as this system hands them over.
    void ExpectDownloaderGot(const std::string& folder, const std::string& address) const;

private:
    struct System;
    std::unique_ptr<System> system_;
};

// Folders under `root` whose names this system allows and a careless hand-over would change:
// blanks, quotes and the shell's and the template's special characters, letters outside ASCII,
// one typed but not there yet.
std::vector<std::string> OddFolders(const TempDir& root);

// Checks the box that says no downloader could be found, in this system's words.
void ExpectMissingDownloaderTold(const MessageBoxRecord& box);
