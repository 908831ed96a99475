// Where the downloader came from, read from what records it.
#include "platform/posix/DownloaderInstall.h"

#include "platform/posix/Paths.h"
#include "platform/posix/ProgramLookup.h"
#include "platform/posix/Processes.h"
#include "platform/posix/SpawnSetup.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

namespace platform {

namespace native {

namespace {

// A built program (ELF), or a zip archive behind a "#!" line, as yt-dlp's own release files are;
// a script that imports an installed package is neither.
bool IsProgramInOneFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    if (head.rfind("\x7f"
                   "ELF",
                   0)
        == 0)
        return true;
    const std::size_t lineEnd = head.find('\n');
    return head.rfind("#!", 0) == 0 && lineEnd != std::string::npos && head.compare(lineEnd + 1, 4, "PK\x03\x04") == 0;
}

// pip --user puts the package into ~/.local/lib/python3.<minor>/site-packages.
bool InUsersPythonPackages(const std::string& home, const std::string& package)
{
    const std::string lib = home + "/.local/lib";
    DIR* folder = opendir(lib.c_str());
    if (!folder)
        return false;
    bool found = false;
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name.rfind("python3", 0) == 0 && FolderError(lib + "/" + name + "/site-packages/" + package) == 0)
            found = true;
    }
    closedir(folder);
    return found;
}

}  // namespace

std::string OwningPackage(const std::string& path)
{
    // Found as every helper is, never in the working folder.
    const ProgramSearchResult dpkgQuery = SearchFolders(SearchPathFolders(), wxT("dpkg-query"), wxString(),
                                                        PathSeparator, Probe);
    int output[2];
    if (dpkgQuery.path.empty() || pipe2(output, O_CLOEXEC) != 0)
        return std::string();
    pid_t child = 0;
    const int failed = SpawnSetup(output[1]).Spawn(child, {ToBytes(dpkgQuery.path), "--search", "--", path});
    close(output[1]);
    std::string printed;
    char buffer[4096];
    for (ssize_t got = 0; !failed && (got = read(output[0], buffer, sizeof buffer)) != 0;)
        if (got > 0)
            printed.append(buffer, static_cast<std::size_t>(got));
        else if (errno != EINTR)
            break;
    close(output[0]);
    if (failed || Collect(child) != 0)
        return std::string();
    // Its output is "PACKAGE[, PACKAGE...]: PATH" a line, and notes of diversions besides.
    const std::string ending = ": " + path;
    std::size_t start = 0;
    while (start < printed.size()) {
        std::size_t end = printed.find('\n', start);
        if (end == std::string::npos)
            end = printed.size();
        const std::string line = printed.substr(start, end - start);
        if (line.size() > ending.size() && line.compare(line.size() - ending.size(), ending.size(), ending) == 0
            && line.rfind("diversion ", 0) != 0)
            return line.substr(0, line.find_first_of(",:"));
        start = end + 1;
    }
    return std::string();
}

wxString SystemRelease(const std::string& releaseFile)
{
    std::ifstream in(releaseFile);
    const std::string key = "VERSION_CODENAME=";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key, 0) != 0)
            continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return wxString::FromUTF8(value);
    }
    return wxString();
}

DownloaderInstall InstallOf(const wxString& programPath, const wxString& name, const InstallRecords& records)
{
    const std::string found = ToBytes(programPath), program = ResolvedPath(found), package = ToBytes(name);
    DownloaderInstall install;
    install.program = wxString::FromUTF8(program);
    install.home = wxString::FromUTF8(records.home);
    if (records.owningPackage(found) == package || records.owningPackage(program) == package)
        install.systemPackage = name;
    install.systemRelease = SystemRelease(records.releaseFile);
    install.standalone = IsProgramInOneFile(program);
    install.inUsersPythonPackages = !records.home.empty() && InUsersPythonPackages(records.home, "yt_dlp");
    const std::string folder = program.substr(0, program.rfind('/'));
    install.folderWritable = !folder.empty() && access(folder.c_str(), W_OK) == 0;
    return install;
}

}  // namespace native

DownloaderInstall HowDownloaderWasInstalled(const Downloader& downloader)
{
    return native::InstallOf(downloader.path, downloader.name,
                             {native::HomeFolderBytes(), native::OwningPackage, "/etc/os-release"});
}

}  // namespace platform
