// How to get a newer yt-dlp, from a system laid out as each way of installing it lays it out: the
// package database, the release file and the program file are those of a folder the test makes.
#include "platform/posix/DownloaderInstall.h"
#include "support/TempDir.h"
#include "support/TestUsers.h"
#include "ui/NewerDownloaderAdvice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace {

const std::string PythonScript = "#!/usr/bin/python3\nimport yt_dlp\nyt_dlp.main()\n";
// yt-dlp's own release file for Linux: a zip archive behind the line that starts Python.
const std::string ZipApp = std::string("#!/usr/bin/env python3\nPK\x03\x04") + "yt_dlp/__main__.py";

struct SystemLayout {
    TempDir root;
    std::string Home() const { return root.Path() + "/home/ann"; }
    std::string Lists() const { return root.Path() + "/var/lib/dpkg/info"; }
    std::string Release() const { return root.Path() + "/etc/os-release"; }

    explicit SystemLayout(const std::string& codename)
    {
        root.MakeFolder("home/ann/.local/bin");
        root.MakeFolder("var/lib/dpkg/info");
        root.MakeFolder("etc");
        WriteWholeFile(Release(), "PRETTY_NAME=\"Debian GNU/Linux\"\nID=debian\nVERSION_CODENAME=" + codename + "\n");
    }
    std::string Place(const std::string& relative, const std::string& content) const
    {
        const std::string path = root.Path() + "/" + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteWholeFile(path, content, true);
        return path;
    }
    std::optional<wxString> Advice(const std::string& program) const
    {
        // dpkg's answer, from the list of files the layout gives each package.
        const auto owningPackage = [this](const std::string& path) {
            std::ifstream list(Lists() + "/yt-dlp.list");
            for (std::string line; std::getline(list, line);)
                if (line == path)
                    return std::string("yt-dlp");
            return std::string();
        };
        return NewerDownloaderAdvice(platform::native::InstallOf(wxString::FromUTF8(program), wxT("yt-dlp"),
                                                                 {Home(), owningPackage, Release()}));
    }
};

// Debian's package: its file listed in dpkg's list of yt-dlp's files.
std::string DebianPackage(const SystemLayout& system)
{
    const std::string program = system.Place("usr/bin/yt-dlp", PythonScript);
    WriteWholeFile(system.Lists() + "/yt-dlp.list", "/.\n/usr\n/usr/bin\n" + program + "\n/usr/share/man\n");
    return program;
}

// pipx (1.3 and later): a virtual environment in ~/.local/share/pipx, linked from ~/.local/bin.
std::string Pipx(const SystemLayout& system)
{
    const std::string inVenv = system.Place("home/ann/.local/share/pipx/venvs/yt-dlp/bin/yt-dlp", PythonScript);
    const std::string link = system.Home() + "/.local/bin/yt-dlp";
    std::filesystem::create_symlink(inVenv, link);
    return link;
}

// pipx before 1.3: ~/.local/pipx/venvs.
std::string OlderPipx(const SystemLayout& system)
{
    const std::string inVenv = system.Place("home/ann/.local/pipx/venvs/yt-dlp/bin/yt-dlp", PythonScript);
    const std::string link = system.Home() + "/.local/bin/yt-dlp";
    std::filesystem::create_symlink(inVenv, link);
    return link;
}

// pip install --user: a script in ~/.local/bin, the package in ~/.local/lib/python3.11/site-packages.
std::string PipForTheUser(const SystemLayout& system)
{
    system.Place("home/ann/.local/lib/python3.11/site-packages/yt_dlp/__init__.py", "");
    return system.Place("home/ann/.local/bin/yt-dlp", PythonScript);
}

// The release file downloaded into a folder of the user's own.
std::string Standalone(const SystemLayout& system) { return system.Place("home/ann/bin/yt-dlp", ZipApp); }

// The built program for Linux (yt-dlp_linux), an ELF file.
std::string BuiltProgram(const SystemLayout& system)
{
    return system.Place("home/ann/bin/yt-dlp", std::string("\x7f"
                                                           "ELF\x02\x01\x01",
                                                           7)
                                                   + std::string(64, '\0'));
}

// A script nothing recorded: a build of the user's own, say.
std::string UnknownScript(const SystemLayout& system) { return system.Place("opt/yt-dlp/yt-dlp", PythonScript); }

TEST(NewerDownloaderAdvice, FollowsTheWayThisYtDlpWasInstalled)
{
    const std::string pipxAdvice =
        "This yt-dlp was installed with pipx: run \"pipx upgrade yt-dlp\" in a terminal, then click Download again.";
    const std::string toPipx =
        "This yt-dlp is the system's package, which stays at the release's version. For the newest, run \"sudo apt "
        "install pipx\" and then \"pipx install yt-dlp\" in a terminal; once you have logged in again, Brindlewood "
        "finds it in ~/.local/bin.";
    const struct {
        const char* kind;
        std::string codename;
        std::function<std::string(const SystemLayout&)> layOut;
        std::string expected;  // "%s": the program's path; empty: no advice
    } cases[] = {
        {"Debian 12's package: its backports are old too", "bookworm", DebianPackage, toPipx},
        {"Debian 13's package", "trixie", DebianPackage,
         "This yt-dlp is the system's package, which stays at the release's version. For a newer one, add "
         "trixie-backports to the system's package sources, run \"sudo apt install -t trixie-backports yt-dlp\" in a "
         "terminal, then click Download again."},
        {"pipx", "bookworm", Pipx, pipxAdvice},
        {"an older pipx", "trixie", OlderPipx, pipxAdvice},
        {"pip --user", "bookworm", PipForTheUser,
         "This yt-dlp was installed with pip for you alone: run \"python3 -m pip install --user --upgrade "
         "--break-system-packages yt-dlp\" in a terminal, then click Download again."},
        {"the release file in a folder of the user's", "bookworm", Standalone,
         "This yt-dlp is a program in one file, which updates itself: run \"%s -U\" in a terminal, then click "
         "Download again."},
        {"the built program", "trixie", BuiltProgram,
         "This yt-dlp is a program in one file, which updates itself: run \"%s -U\" in a terminal, then click "
         "Download again."},
        {"a script nothing recorded", "bookworm", UnknownScript, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const SystemLayout system(c.codename);
        const std::string program = c.layOut(system);
        std::string expected = c.expected;
        if (const auto at = expected.find("%s"); at != std::string::npos)
            expected.replace(at, 2, program);
        EXPECT_EQ(system.Advice(program).value_or("").utf8_string(), expected);
    }
}

// A program in one file in a folder the user may not change cannot update itself: they are told
// whom to ask and where the newest is. (Root may change any folder, so the user is one of the test's.)
TEST(NewerDownloaderAdvice, SendsAUserWhoMayNotChangeTheFolderToAnAdministratorOrTheReleases)
{
    if (const auto why = WhyNoTestUsers())
        GTEST_SKIP() << *why;
    const TestUser user;
    ASSERT_TRUE(user.Made());
    const SystemLayout system("bookworm");
    chmod(system.root.Path().c_str(), 0755);
    const std::string program = system.Place("opt/tools/yt-dlp", ZipApp);
    for (const std::string& folder : {system.root.Path() + "/opt", system.root.Path() + "/opt/tools"})
        chmod(folder.c_str(), 0755);
    chmod(program.c_str(), 0755);
    const auto advice = AsUser(user, [&] { return system.Advice(program).value_or("").utf8_string(); });
    EXPECT_EQ(advice.value_or("<did not run>"),
              "This yt-dlp, " + program
                  + ", is a program in one file in a folder you may not change: ask an "
                    "administrator to run \""
                  + program
                  + " -U\", or download the newest yt-dlp "
                    "from https://github.com/yt-dlp/yt-dlp/releases.");
}

TEST(SystemRelease, IsTheCodeNameTheReleaseFileGives)
{
    TempDir root;
    const std::pair<std::string, std::string> cases[] = {
        {"ID=debian\nVERSION_CODENAME=trixie\n", "trixie"},
        {"VERSION_CODENAME=\"bookworm\"\nID=debian\n", "bookworm"},
        {"ID=debian\n", ""},
    };
    for (const auto& [content, codename] : cases) {
        WriteWholeFile(root.Path() + "/os-release", content);
        EXPECT_EQ(platform::native::SystemRelease(root.Path() + "/os-release"), wxString::FromUTF8(codename));
    }
    EXPECT_EQ(platform::native::SystemRelease(root.Path() + "/none"), wxString());
}

// dpkg's own answer, on this system, which has Debian's yt-dlp installed (the tests depend on it).
TEST(NewerDownloaderAdvice, AsksDpkgWhichPackageInstalledAFile)
{
    EXPECT_EQ(platform::native::OwningPackage("/usr/bin/yt-dlp"), "yt-dlp");
    TempDir unpackaged;
    const std::string file = unpackaged.Path() + "/yt-dlp";
    WriteWholeFile(file, PythonScript, true);
    EXPECT_EQ(platform::native::OwningPackage(file), "");
    EXPECT_EQ(platform::native::OwningPackage("/usr/bin/*-dlp"), "") << "only the path itself, not a pattern";
}

}  // namespace
