// Users made for one test, so that a case about rights runs as somebody every permission check
// applies to (root passes them all), and a second user can be the other user of a shared folder.
// Only root can make them: a test without root skips, saying so.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>

class TestUser {
public:
    // A new account with a group of its own and no home folder; removed again with this object.
    TestUser();
    ~TestUser();
    TestUser(const TestUser&) = delete;
    TestUser& operator=(const TestUser&) = delete;

    bool Made() const { return made_; }
    const std::string& Name() const { return name_; }
    uid_t Uid() const { return uid_; }
    gid_t Gid() const { return gid_; }

private:
    std::string name_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    bool made_ = false;
};

// Why users cannot be made here, or nothing when they can.
std::optional<std::string> WhyNoTestUsers();

// Runs `work` in a child process that is `user` alone (their own group, no other), returning what it
// returned, or nothing when the child did not get there or did not end normally. A process that
// changes its user becomes non-dumpable; unless `asStartedByTheUser` is false it is made dumpable
// again, as a program the user started would be. With `setUserIdOf`, the child runs as a set-user-ID
// program of that user's that `user` started: with that user's rights, and non-dumpable.
std::optional<std::string> AsUser(const TestUser& user, const std::function<std::string()>& work,
                                  bool asStartedByTheUser = true, const TestUser* setUserIdOf = nullptr);

// Gives the path, and everything below it when it is a folder, to the user.
void GiveTo(const TestUser& user, const std::string& path);
