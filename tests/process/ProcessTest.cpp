// The program as a user runs it: started (with or without arguments, from its menu entry), shown,
// closed.
#include "support/TempDir.h"
#include "support/WindowIconSizes.h"
#include "support/X11Windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <map>
#include <sstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

// The program built next to these tests, or the one BRINDLEWOOD_PROGRAM names (an installed one).
std::string Program()
{
    const char* chosen = std::getenv("BRINDLEWOOD_PROGRAM");
    return chosen && *chosen ? chosen : BRINDLEWOOD_EXECUTABLE;
}

// The menu entry that goes with that program: the source tree's, or the one
// BRINDLEWOOD_DESKTOP_ENTRY names (an installed one).
std::string DesktopEntryPath()
{
    const char* chosen = std::getenv("BRINDLEWOOD_DESKTOP_ENTRY");
    return chosen && *chosen ? chosen : BRINDLEWOOD_DESKTOP_ENTRY_FILE;
}

std::map<std::string, std::string> DesktopEntryKeys()
{
    std::map<std::string, std::string> keys;
    std::istringstream lines(ReadWholeFile(DesktopEntryPath()));
    for (std::string line; std::getline(lines, line);)
        if (const auto equals = line.find('='); equals != std::string::npos)
            keys[line.substr(0, equals)] = line.substr(equals + 1);
    return keys;
}

pid_t Start(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), Program());
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    return pid;
}

// The wait status once the process has ended, or -1 if it is still running after `timeoutMs`.
int WaitForExit(pid_t pid, int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

void CloseAndWaitForExit(X11Display& display, unsigned long window, pid_t pid)
{
    display.RequestClose(window);
    EXPECT_NE(WaitForExit(pid, 10000), -1) << "closing the dialog must end the process";
}

TEST(Program, OpensTheDialogWhateverItsArgumentsAndExitsWith255WhenClosed)
{
    const std::vector<std::vector<std::string>> argumentSets = {
        {},
        {"--help"},
        {"-o", "/etc", "https://example.org/v", "--verbose", "extra"},
    };
    X11Display display;
    for (const auto& arguments : argumentSets) {
        SCOPED_TRACE(arguments.empty() ? std::string("no arguments") : arguments[0]);
        const pid_t pid = Start(arguments);
        const unsigned long window = display.WaitForMappedWindow("Brindlewood", pid, 20000);
        ASSERT_NE(window, 0u) << "the dialog did not appear";
        int status = 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the program keeps running while its dialog is open";
        display.RequestClose(window);
        status = WaitForExit(pid, 10000);
        ASSERT_NE(status, -1) << "closing the dialog must end the process";
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 255);
    }
}

// Docks and window switchers show the window's own icon, and group the window with its menu entry
// by its class: on X11 by StartupWMClass, on Wayland (and as a fallback on X11) by the entry's
// file name, which must be the program's name, the first part of the class.
TEST(Program, ShowsItsIconAndTheWindowClassItsMenuEntryNames)
{
    const auto entry = DesktopEntryKeys();
    std::string entryName = DesktopEntryPath().substr(DesktopEntryPath().rfind('/') + 1);
    entryName = entryName.substr(0, entryName.rfind(".desktop"));
    X11Display display;
    const pid_t pid = Start({});
    const unsigned long window = display.WaitForMappedWindow("Brindlewood", pid, 20000);
    ASSERT_NE(window, 0u) << "the dialog did not appear";

    EXPECT_EQ(display.IconSizes(window), WindowIconSizes);
    EXPECT_NE(display.IconInHints(window).size, std::make_pair(0, 0))
        << "no icon for window managers that read WM_HINTS";
    const auto [instance, windowClass] = display.WindowClass(window);
    EXPECT_EQ(instance, entryName);
    ASSERT_TRUE(entry.count("StartupWMClass"));
    EXPECT_EQ(windowClass, entry.at("StartupWMClass"));
    CloseAndWaitForExit(display, window, pid);
}

// A launcher shows a busy cursor from the click until the program says it is up; the menu entry
// promises that the program says so.
TEST(Program, TellsItsLauncherItIsUpOnceTheDialogShows)
{
    const auto entry = DesktopEntryKeys();
    ASSERT_TRUE(entry.count("StartupNotify"));
    EXPECT_EQ(entry.at("StartupNotify"), "true");

    X11Display display;
    display.ListenForStartupMessages();
    const std::string id = "brindlewood-test-" + std::to_string(getpid()) + "_TIME0";
    setenv("DESKTOP_STARTUP_ID", id.c_str(), 1);
    const pid_t pid = Start({});
    unsetenv("DESKTOP_STARTUP_ID");
    const unsigned long window = display.WaitForMappedWindow("Brindlewood", pid, 20000);
    ASSERT_NE(window, 0u) << "the dialog did not appear";

    // The protocol allows the value with or without quotes.
    const std::vector<std::string> expected = {"remove: ID=" + id, "remove: ID=\"" + id + "\""};
    bool told = false;
    for (int waited = 0; waited < 5000 && !told; waited += 20) {
        for (const std::string& message : display.StartupMessages())
            told = told || std::find(expected.begin(), expected.end(), message) != expected.end();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(told) << "no \"" << expected[0] << "\" message";
    CloseAndWaitForExit(display, window, pid);
}

}  // namespace
