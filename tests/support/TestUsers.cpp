#include "support/TestUsers.h"

#include <cerrno>
#include <filesystem>
#include <grp.h>
#include <pwd.h>
#include <random>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs a program from an argument vector and waits for it; true when it succeeded.
bool Succeeds(const std::vector<std::string>& command)
{
    std::vector<char*> arguments;
    for (const std::string& argument : command)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        execv(arguments[0], arguments.data());
        _exit(127);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// useradd and userdel give up at once while another test holds the user database's lock.
bool SucceedsWithinSeconds(const std::vector<std::string>& command)
{
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (Succeeds(command))
            return true;
        usleep(100000);
    }
    return false;
}

}  // namespace

std::optional<std::string> WhyNoTestUsers()
{
    if (geteuid() != 0)
        return "making a user for the test needs root";
    if (access("/usr/sbin/useradd", X_OK) != 0)
        return "useradd is not installed";
    return std::nullopt;
}

TestUser::TestUser()
{
    if (WhyNoTestUsers())
        return;
    std::random_device seed;
    name_ = "bwtest" + std::to_string(seed() % 1000000);
    if (!SucceedsWithinSeconds({"/usr/sbin/useradd", "--no-create-home", "--user-group", "--home-dir", "/nonexistent",
                                "--shell", "/usr/sbin/nologin", name_}))
        return;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwnam_r(name_.c_str(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
        uid_ = found->pw_uid;
        gid_ = found->pw_gid;
        made_ = true;
    }
}

TestUser::~TestUser()
{
    if (made_)
        SucceedsWithinSeconds({"/usr/sbin/userdel", name_});
}

std::optional<std::string> AsUser(const TestUser& user, const std::function<std::string()>& work,
                                  bool asStartedByTheUser, const TestUser* setUserIdOf)
{
    if (!user.Made())
        return std::nullopt;
    int ends[2];
    if (pipe(ends) != 0)
        return std::nullopt;
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        if (setgroups(0, nullptr) != 0 || setresgid(user.Gid(), user.Gid(), user.Gid()) != 0
            || setresuid(user.Uid(), setUserIdOf ? setUserIdOf->Uid() : user.Uid(),
                         setUserIdOf ? setUserIdOf->Uid() : user.Uid())
                   != 0)
            _exit(126);
        if (asStartedByTheUser && !setUserIdOf)
            prctl(PR_SET_DUMPABLE, 1);
        const std::string result = work();
        std::size_t written = 0;
        while (written < result.size()) {
            const ssize_t count = write(ends[1], result.data() + written, result.size() - written);
            if (count <= 0)
                _exit(125);
            written += static_cast<std::size_t>(count);
        }
        _exit(0);
    }
    close(ends[1]);
    std::string result;
    char buffer[4096];
    for (ssize_t count; (count = read(ends[0], buffer, sizeof buffer)) != 0;) {
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            break;
        result.append(buffer, static_cast<std::size_t>(count));
    }
    close(ends[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return result;
}

void GiveTo(const TestUser& user, const std::string& path)
{
    namespace fs = std::filesystem;
    lchown(path.c_str(), user.Uid(), user.Gid());
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(path, error)))
        return;
    for (const auto& entry : fs::recursive_directory_iterator(path, error))
        lchown(entry.path().c_str(), user.Uid(), user.Gid());
}
