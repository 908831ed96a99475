// Where the downloader came from, read from the files that record it.
#include "platform/posix/DownloaderInstall.h"

#include "platform/posix/Paths.h"

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace native {

namespace {

// True when the package's list of files (one path a line) names the file.
bool ListNames(const std::string& list, const std::string& path)
{
    std::ifstream in(list);
    for (std::string line; std::getline(in, line);)
        if (line == path)
            return true;
    return false;
}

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

bool IsFolder(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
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
        if (name.rfind("python3", 0) == 0 && IsFolder(lib + "/" + name + "/site-packages/" + package))
            found = true;
    }
    closedir(folder);
    return found;
}

std::string Resolved(const std::string& path)
{
    char* real = realpath(path.c_str(), nullptr);
    if (!real)
        return path;
    std::string resolved(real);
    std::free(real);
    return resolved;
}

}  // namespace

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
    const std::string found = ToBytes(programPath), program = Resolved(found), package = ToBytes(name);
    DownloaderInstall install;
    install.program = wxString::FromUTF8(program);
    install.home = wxString::FromUTF8(records.home);
    // dpkg names the list of a package for every architecture ("all", as yt-dlp's is) after it.
    if (const std::string list = records.packageLists + "/" + package + ".list";
        ListNames(list, found) || ListNames(list, program))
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
                             {native::HomeFolderBytes(), "/var/lib/dpkg/info", "/etc/os-release"});
}

}  // namespace platform
