#include "support/StandIns.h"

#include "support/DialogFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

const char DownloaderScript[] = R"(#!/bin/sh
here=${0%/*}
for argument; do
  if [ "$argument" = -- ]; then break; fi
  if [ "$argument" = --version ]; then
    echo "version asked" >> "$here/events"
    printf '%s\0' "$@" > "$here/version-args"
    pwd -P > "$here/version-folder"
    if [ -n "$STANDIN_VERSION" ]; then printf '%s\n' "$STANDIN_VERSION"; fi
    exit 0
  fi
done
echo "downloader started" >> "$here/events"
printf '%s\0' "$@" > "$here/downloader-args"
pwd -P > "$here/downloader-folder"
{ stat -c '%a' .; ls -A; } > "$here/downloader-folder-listing"
echo $$ > "$here/downloader-pid"
if [ -n "$STANDIN_HANG_ON" ]; then exec cat "$STANDIN_HANG_ON" 2>/dev/null; fi
if [ -n "$STANDIN_CHILD_SLEEP" ]; then sleep "$STANDIN_CHILD_SLEEP" & echo $! > "$here/child-pid"; fi
if [ -n "$STANDIN_CLOSE_OUTPUT" ]; then exec >&- 2>&-; fi
if [ -n "$STANDIN_SLEEP" ]; then sleep "$STANDIN_SLEEP"; fi
if [ -n "$STANDIN_STDOUT_BYTES" ]; then head -c "$STANDIN_STDOUT_BYTES" /dev/zero | tr '\0' '.'; fi
if [ -n "$STANDIN_STDOUT" ]; then printf '%s' "$STANDIN_STDOUT"; fi
if [ -n "$STANDIN_STDERR" ]; then printf '%s' "$STANDIN_STDERR" >&2; fi
previous=
for argument; do
  if [ "$previous" = -o ]; then folder=${argument%/*}; fi
  previous=$argument
done
if [ -n "$folder" ]; then (cd "$folder" && pwd -P > "$here/template-folder"); fi
if [ -n "$STANDIN_RENAME_FOLDER_TO" ]; then
  real=$(cd "$folder" && pwd -P)
  mv "$real" "${real%/*}/$STANDIN_RENAME_FOLDER_TO"
fi
if [ -n "$STANDIN_WRITE_FILE" ]; then printf 'landed' > "$folder/$STANDIN_WRITE_FILE"; fi
if [ -n "$STANDIN_UNWRITABLE_FILE" ]; then
  printf "ERROR: unable to open for writing: [Errno 30] Read-only file system: '%s'\n" "$folder/$STANDIN_UNWRITABLE_FILE" >&2
fi
echo "downloader ended" >> "$here/events"
if [ -n "$STANDIN_SIGNAL" ]; then kill -"$STANDIN_SIGNAL" $$; fi
exit "${STANDIN_EXIT:-0}"
)";

// The arguments are written before the event, so once "opener started" is listed they are
// complete.
const char OpenerScript[] = R"(#!/bin/sh
here=${0%/*}
printf '%s\0' "$@" > "$here/opener-args"
echo "opener started" >> "$here/events"
)";

const char* const BehaviourVariables[] = {"STANDIN_SLEEP",           "STANDIN_STDOUT_BYTES",    "STANDIN_STDERR",
                                          "STANDIN_STDOUT",          "STANDIN_SIGNAL",          "STANDIN_EXIT",
                                          "STANDIN_CLOSE_OUTPUT",    "STANDIN_CHILD_SLEEP",     "STANDIN_VERSION",
                                          "STANDIN_WRITE_FILE",      "STANDIN_UNWRITABLE_FILE", "STANDIN_HANG_ON",
                                          "STANDIN_RENAME_FOLDER_TO"};

// Removes just the newline that pwd appends; a line break inside a folder name is kept.
std::string FirstLineOf(const std::string& file)
{
    std::string line = ReadWholeFile(file);
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    return line;
}

// The links live as long as this test program; a child it forked that exits leaves them alone.
class ProgramLinks {
public:
    ProgramLinks() = default;
    ProgramLinks(const ProgramLinks&) = delete;
    ProgramLinks& operator=(const ProgramLinks&) = delete;
    ~ProgramLinks() { Remove(); }

    const std::string& Folder()
    {
        namespace fs = std::filesystem;
        // Made anew when a test removed the temporary folder it was made in.
        if (!folder_.empty() && fs::is_directory(folder_))
            return folder_;
        Remove();
        std::string name = (fs::temp_directory_path() / "brindlewood-test-programs-XXXXXX").string();
        if (mkdtemp(name.data()) == nullptr)
            throw std::runtime_error("cannot create a folder for the system's programs");
        folder_ = name;
        owner_ = getpid();
        chmod(folder_.c_str(), 0755);  // also for a test's unprivileged user
        for (const auto& entry : fs::directory_iterator("/usr/bin")) {
            const std::string program = entry.path().filename().string();
            if (program != "yt-dlp" && program != "youtube-dl")
                fs::create_symlink(entry.path(), folder_ + "/" + program);
        }
        return folder_;
    }

private:
    void Remove()
    {
        std::error_code ignored;
        if (!folder_.empty() && getpid() == owner_)
            std::filesystem::remove_all(folder_, ignored);
        folder_.clear();
    }

    std::string folder_;
    pid_t owner_ = 0;
};

}  // namespace

const std::string& SystemProgramsWithoutDownloaders()
{
    static ProgramLinks links;
    return links.Folder();
}

StandIns::StandIns() : StandIns(Setup{}) {}

StandIns::StandIns(const Setup& setup)
{
    if (setup.downloader)
        WriteWholeFile(Folder() + "/" + setup.downloaderName, DownloaderScript, true);
    if (setup.opener)
        WriteWholeFile(Folder() + "/xdg-open", OpenerScript, true);
    if (const char* path = std::getenv("PATH"))
        savedPath_ = path;
    const std::string after = setup.pathAfter    ? *setup.pathAfter
                              : setup.downloader ? SystemProgramsWithoutDownloaders()
                                                 : "/usr/bin:/bin";
    const std::string path = after.empty() ? Folder() : Folder() + ":" + after;
    setenv("PATH", path.c_str(), 1);
    if (const char* configHome = std::getenv("XDG_CONFIG_HOME"))
        savedConfigHome_ = configHome;
    setenv("XDG_CONFIG_HOME", ConfigFolder().c_str(), 1);
}

StandIns::~StandIns()
{
    setenv("PATH", savedPath_.c_str(), 1);
    // The optional tells a variable that was unset from one that was empty, so each state is
    // restored as it was.
    if (savedConfigHome_)
        setenv("XDG_CONFIG_HOME", savedConfigHome_->c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    for (const char* variable : BehaviourVariables)
        unsetenv(variable);
}

void StandIns::SleepSeconds(double seconds) { setenv("STANDIN_SLEEP", std::to_string(seconds).c_str(), 1); }
void StandIns::ExitWith(int status) { setenv("STANDIN_EXIT", std::to_string(status).c_str(), 1); }
void StandIns::WriteToStandardError(const std::string& bytes) { setenv("STANDIN_STDERR", bytes.c_str(), 1); }
void StandIns::WriteToStandardOutput(const std::string& bytes) { setenv("STANDIN_STDOUT", bytes.c_str(), 1); }
// The script produces this many dots itself, so large outputs avoid the size limit on environment
// variables that the string overload is bound by. If both are set, the dots come first.
void StandIns::WriteToStandardOutput(std::size_t bytes)
{
    setenv("STANDIN_STDOUT_BYTES", std::to_string(bytes).c_str(), 1);
}
void StandIns::KillItselfWith(int signalNumber) { setenv("STANDIN_SIGNAL", std::to_string(signalNumber).c_str(), 1); }

// The script does not wait for this child, which can therefore outlive it.
void StandIns::StartChildThatSleeps(double seconds)
{
    setenv("STANDIN_CHILD_SLEEP", std::to_string(seconds).c_str(), 1);
}

void StandIns::PrintVersion(const std::string& version) { setenv("STANDIN_VERSION", version.c_str(), 1); }

void StandIns::WriteFileThroughTheTemplate(const std::string& name) { setenv("STANDIN_WRITE_FILE", name.c_str(), 1); }
void StandIns::ReportUnwritableFileInTheTemplatesFolder(const std::string& name)
{
    setenv("STANDIN_UNWRITABLE_FILE", name.c_str(), 1);
}
void StandIns::RenameTheTemplatesFolderTo(const std::string& name)
{
    setenv("STANDIN_RENAME_FOLDER_TO", name.c_str(), 1);
}
void StandIns::ReadFrom(const std::string& path) { setenv("STANDIN_HANG_ON", path.c_str(), 1); }
void StandIns::CloseOutputFirst() { setenv("STANDIN_CLOSE_OUTPUT", "1", 1); }

std::string StandIns::TemplateFolder() const { return FirstLineOf(Folder() + "/template-folder"); }

// A version query writes to other files, so it does not count as a run.
bool StandIns::DownloaderRan() const { return FileExists(Folder() + "/downloader-args"); }

std::vector<std::string> StandIns::DownloaderArguments() const
{
    return ReadRecords(Folder() + "/downloader-args", '\0');
}

std::string StandIns::DownloaderFolder() const { return FirstLineOf(Folder() + "/downloader-folder"); }

std::vector<std::string> StandIns::VersionArguments() const { return ReadRecords(Folder() + "/version-args", '\0'); }

std::string StandIns::VersionFolder() const { return FirstLineOf(Folder() + "/version-folder"); }

// The first record is the folder's octal permissions, such as "700"; the names in it follow.
std::vector<std::string> StandIns::DownloaderFolderListing() const
{
    return ReadRecords(Folder() + "/downloader-folder-listing", '\n');
}

namespace {

// Gives 0 until the trailing newline is there, so a process id caught half written, "12" of
// "1234", is not mistaken for a whole one.
pid_t ProcessIn(const std::string& file)
{
    const std::string pid = ReadWholeFile(file);
    return pid.empty() || pid.back() != '\n' ? 0 : static_cast<pid_t>(std::stol(pid));
}

}  // namespace

pid_t StandIns::DownloaderProcess() const { return ProcessIn(Folder() + "/downloader-pid"); }

pid_t StandIns::ChildProcess() const { return ProcessIn(Folder() + "/child-pid"); }

std::vector<std::string> StandIns::OpenerArguments() const { return ReadRecords(Folder() + "/opener-args", '\0'); }

std::vector<std::string> StandIns::Events() const { return ReadRecords(Folder() + "/events", '\n'); }

// Descriptor numbers vary between runs, so for process 123 "/proc/123/fd/7/%(title)s.%(ext)s"
// becomes "<held>/%(title)s.%(ext)s". Arguments without this process's prefix and at least one
// digit stay as they are.
std::vector<std::string> WithHeldFolder(std::vector<std::string> arguments)
{
    const std::string prefix = "/proc/" + std::to_string(getpid()) + "/fd/";
    for (std::string& argument : arguments) {
        const std::size_t end = argument.find_first_not_of("0123456789", prefix.size());
        if (argument.rfind(prefix, 0) == 0 && end > prefix.size())
            argument = "<held>" + argument.substr(end);
    }
    return arguments;
}

void ExpectDownloaderGot(const StandIns& standIns, const std::string& folder, const std::string& address)
{
    // The placeholder hides which folder the descriptor refers to, so the next check compares the
    // folder the script really reached. Both sides of it have symbolic links resolved.
    EXPECT_EQ(WithHeldFolder(standIns.DownloaderArguments()), ExpectedDownloaderArguments("<held>", address));
    EXPECT_EQ(standIns.TemplateFolder(), std::filesystem::canonical(folder).string());
}
