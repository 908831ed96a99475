// The program as a user runs it: started (with or without arguments), shown, closed.
#include "support/X11Windows.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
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

}  // namespace
