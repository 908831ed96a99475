// Stand-ins for the downloader and the file manager: small shell scripts put first on PATH that
// record the arguments they were given and the order they ran in, and behave as a test asks. While
// they are in place, XDG_CONFIG_HOME names ConfigFolder(), which holds nothing until a test puts
// settings there, so that the user's own never count.
#pragma once

#include "support/RealDownloader.h"
#include "support/TempDir.h"

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// A folder of links to the system's programs, its downloaders left out: on PATH after a stand-in,
// so that the stand-in is the one found whatever its name. Made once for this test program.
const std::string& SystemProgramsWithoutDownloaders();

class StandIns {
public:
    // Which scripts to install, under which names, and what PATH holds after their folder: by
    // default the system's programs, without its downloaders when a stand-in downloader is
    // installed, with them (/usr/bin:/bin) when not.
    struct Setup {
        bool downloader = true;
        std::string downloaderName = "youtube-dl";
        bool opener = true;
        std::optional<std::string> pathAfter;
    };
    // The file manager alone, so that the real downloader runs (support/RealDownloader.h).
    static Setup OpenerOnly()
    {
        Setup setup;
        setup.downloader = false;
        setup.pathAfter = PathWithTheRealDownloader();
        return setup;
    }

    StandIns();
    explicit StandIns(const Setup& setup);
    ~StandIns();
    StandIns(const StandIns&) = delete;
    StandIns& operator=(const StandIns&) = delete;

    const std::string& Folder() const { return folder_.Path(); }
    std::string ConfigFolder() const { return Folder() + "/config"; }

    // The downloader's behaviour, read by the script from its environment.
    void SleepSeconds(double seconds);
    void ExitWith(int status);
    void WriteToStandardError(const std::string& bytes);
    void WriteToStandardOutput(const std::string& bytes);
    void WriteToStandardOutput(std::size_t bytes);  // that many dots
    void KillItselfWith(int signalNumber);
    // Starts a child of its own that sleeps this long (and holds the output pipes meanwhile).
    void StartChildThatSleeps(double seconds);
    // Closes standard output and standard error before anything else it does.
    void CloseOutputFirst();
    // Writes a file of this name into the folder of the template it was given (-o).
    void WriteFileThroughTheTemplate(const std::string& name);
    // Renames the folder of the template it was given (-o) to this name beside it, before it writes
    // the file there.
    void RenameTheTemplatesFolderTo(const std::string& name);
    // Becomes a program that reads this file, once it has started (where a share that does not
    // answer holds it).
    void ReadFrom(const std::string& path);
    // Says, as yt-dlp does, that it could not write a file of this name in the template's folder.
    void ReportUnwritableFileInTheTemplatesFolder(const std::string& name);
    // What it prints when asked its --version (before a "--"); by default nothing.
    void PrintVersion(const std::string& version);

    bool DownloaderRan() const;
    std::vector<std::string> DownloaderArguments() const;
    // The folder of the template it was given (-o) as it found it while it ran, links resolved.
    std::string TemplateFolder() const;
    // The folder the downloader ran in, symbolic links resolved.
    std::string DownloaderFolder() const;
    // The folder's permission bits in octal, then its entries, as the downloader found them.
    std::vector<std::string> DownloaderFolderListing() const;
    // The running downloader's process, or 0 before it has started; likewise its child.
    pid_t DownloaderProcess() const;
    pid_t ChildProcess() const;
    // The arguments of the last --version question, and the folder it was asked in.
    std::vector<std::string> VersionArguments() const;
    std::string VersionFolder() const;
    std::vector<std::string> OpenerArguments() const;
    // "downloader started", "downloader ended", "version asked", "opener started", in the order
    // they happened.
    std::vector<std::string> Events() const;

private:
    TempDir folder_;
    std::string savedPath_;
    std::optional<std::string> savedConfigHome_;
};

// The downloader's arguments with the path through this program's descriptor that names the
// download folder written "<held>": the descriptor's number is the system's choice.
std::vector<std::string> WithHeldFolder(std::vector<std::string> arguments);

// Checks what the stand-in downloader got for this folder and address when the user has no settings
// file of their own: the arguments, with the folder named by this program's descriptor, and a
// template that led to the folder itself while it ran.
void ExpectDownloaderGot(const StandIns& standIns, const std::string& folder, const std::string& address);
