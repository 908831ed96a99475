#include "support/RealDownloader.h"

#include <cstdio>
#include <vector>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Its first line of standard output when run with these arguments; empty when it could not run.
std::string FirstLineOf(const std::string& program, const std::vector<std::string>& arguments)
{
    int ends[2];
    if (pipe(ends) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(ends[1], STDOUT_FILENO);
        close(ends[0]);
        close(ends[1]);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(ends[1]);
    std::string output;
    char buffer[256];
    for (ssize_t count; (count = read(ends[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(count));
    close(ends[0]);
    waitpid(child, nullptr, 0);
    return output.substr(0, output.find('\n'));
}

}  // namespace

std::string RealDownloaderFolder()
{
    const char* folder = std::getenv("BRINDLEWOOD_REAL_DOWNLOADER_FOLDER");
    return folder && *folder ? folder : "/usr/bin";
}

std::string PathWithTheRealDownloader()
{
    static const bool said = std::printf("the real downloader: %s/yt-dlp\n", RealDownloaderFolder().c_str()) > 0;
    (void)said;
    return RealDownloaderFolder() + ":/usr/bin:/bin";
}

const std::string& RealDownloaderVersion()
{
    static const std::string version = [] {
        const std::string program = RealDownloaderFolder() + "/yt-dlp";
        std::string said = FirstLineOf(program, {"--ignore-config", "--version"});
        std::printf("the real downloader: %s, version %s\n", program.c_str(), said.c_str());
        return said;
    }();
    return version;
}

bool RealDownloaderIsAtLeast(const std::string& release)
{
    // Its versions are dates, each part with all its digits: they compare as text.
    return RealDownloaderVersion().compare(0, release.size(), release) >= 0;
}

RealDownloaderOnPath::RealDownloaderOnPath() : path_("PATH", PathWithTheRealDownloader()) {}
