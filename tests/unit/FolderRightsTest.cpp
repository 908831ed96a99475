// Folders as an ordinary user meets them on a shared or unusual system, each case run as a user the
// test makes (root passes every permission check), with a second user where a folder is shared.
#include "platform/posix/FolderRights.h"
#include "support/LocalHttpServer.h"
#include "support/RealDownloader.h"
#include "support/ScopedEnvironment.h"
#include "support/StandIns.h"
#include "support/TempDir.h"
#include "support/TestUsers.h"
#include "support/WxText.h"
#include "ui/FailureTexts.h"
#include "ui/DownloadRun.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// What a download run as another user came to: whether the downloader started, the kind of folder
// failure, and what the user read (empty after a success).
struct Seen {
    bool started = false;
    int kind = 0;
    std::string message;
};

std::string Encoded(const Seen& seen)
{
    return std::to_string(seen.started ? 1 : 0) + "\n" + std::to_string(seen.kind) + "\n" + seen.message;
}

Seen Decoded(const std::optional<std::string>& text)
{
    Seen seen;
    if (!text)
        return {false, -1, "the run as the test user did not end normally"};
    const std::size_t first = text->find('\n'), second = text->find('\n', first + 1);
    seen.started = text->substr(0, first) == "1";
    seen.kind = std::stoi(text->substr(first + 1, second - first - 1));
    seen.message = text->substr(second + 1);
    return seen;
}

// One download, in this process, as the downloader and the user's box see it.
Seen DownloadHere(const std::string& folder, const std::string& address)
{
    platform::DownloaderStop stop;
    const DownloadResult result = RunDownload(W(folder), W(address), stop);
    const auto message = DownloadFailureMessage(result, wxDateTime::Now());
    return {result.outcome.started, static_cast<int>(result.outcome.folderFailure.kind),
            message ? std::string(message->utf8_str()) : std::string()};
}

void Make(const std::string& path, const TestUser* owner, gid_t group, mode_t mode)
{
    fs::create_directory(path);
    ASSERT_EQ(chown(path.c_str(), owner ? owner->Uid() : 0, group), 0);
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
}

// Gives one more user every right on the folder through its access list, as `setfacl -m u:<uid>:rwx`
// does; its group bits become the list's mask.
bool GrantInAccessList(const std::string& folder, uid_t uid)
{
    struct Entry {
        std::uint16_t tag, permissions;
        std::uint32_t id;
    };
    const std::uint32_t anyone = 0xffffffff;
    const Entry entries[] = {{0x01, 7, anyone},
                             {0x02, 7, uid},
                             {0x04, 5, anyone},
                             {0x10, 7, anyone},
                             {0x20, 5, anyone}};
    std::string value(4, '\0');
    value[0] = 2;  // the list's version, little-endian as the kernel reads it
    for (const Entry& entry : entries) {
        const std::uint8_t bytes[] = {static_cast<std::uint8_t>(entry.tag),
                                      static_cast<std::uint8_t>(entry.tag >> 8),
                                      static_cast<std::uint8_t>(entry.permissions),
                                      0,
                                      static_cast<std::uint8_t>(entry.id),
                                      static_cast<std::uint8_t>(entry.id >> 8),
                                      static_cast<std::uint8_t>(entry.id >> 16),
                                      static_cast<std::uint8_t>(entry.id >> 24)};
        value.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
    return setxattr(folder.c_str(), "system.posix_acl_access", value.data(), value.size(), 0) == 0;
}

bool LinksProtectedHere()
{
    const platform::native::LinkProtection protection = platform::native::LinkProtectionOfThisSystem();
    return protection.symbolicLinks && protection.hardLinks;
}

// Two users and a place of their own: the user who downloads, with a file of theirs that must stay
// as it is, and the other user, who may plant links wherever they may write.
class TwoUsers : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const auto why = WhyNoTestUsers())
            GTEST_SKIP() << *why;
        ASSERT_TRUE(user.Made() && other.Made());
        ASSERT_EQ(chmod(root.Path().c_str(), 0755), 0);
        Make(home, &user, user.Gid(), 0700);
        WriteWholeFile(notes, "the user's notes");
        GiveTo(user, notes);
    }

    // The other user's link under the name of the downloader's partial file; false where they may
    // not make one.
    bool PlantLink(const std::string& folder, const std::string& name)
    {
        const std::string link = folder + "/" + name, target = notes;
        return AsUser(other, [&] { return symlink(target.c_str(), link.c_str()) == 0 ? "made" : "refused"; })
               == std::optional<std::string>("made");
    }

    Seen DownloadAsTheUser(const std::string& folder, const std::string& address)
    {
        const std::string cache = home;
        return Decoded(AsUser(user, [&] {
            setenv("HOME", cache.c_str(), 1);
            setenv("XDG_CACHE_HOME", cache.c_str(), 1);
            return Encoded(DownloadHere(folder, address));
        }));
    }

    TestUser user, other;
    TempDir root;
    std::string home = root.Path() + "/home", notes = home + "/notes.txt";
};

using DownloadFolderRights = TwoUsers;

// yt-dlp opens "<file>.part" by name and follows links: in a folder another user may change, their
// link would take the download into any file of the user's. Such a folder is refused before anything
// runs, unless it is one where the kernel follows no such link; the user's file stays as it was.
// Folders the user may write but not read take the download.
TEST_F(DownloadFolderRights, NoOtherUserCanRedirectTheDownloadAndWriteOnlyFoldersTakeIt)
{
    const RealDownloaderOnPath realDownloader;
    const std::string body = SomeBytes(std::size_t{64} * 1024);
    LocalHttpServer server("/clip.mp4", "video/mp4", body);
    const bool protectedHere = LinksProtectedHere();
    enum class Owner { User, Other, Root };
    enum class Group { Users, Others, Roots };
    const struct {
        const char* name;
        Owner owner;
        Group group;
        mode_t mode;
        bool refused;
        bool otherInAccessList = false;
    } cases[] = {
        {"the user's own folder, whose access list lets another user write", Owner::User, Group::Users, 0755, true,
         true},
        {"another user's folder that everybody may write", Owner::Other, Group::Others, 0777, true},
        {"another user's sticky folder: the kernel follows its owner's links", Owner::Other, Group::Others, 01777,
         true},
        {"the user's own folder that everybody may write", Owner::User, Group::Users, 0777, true},
        {"the user's own folder, writable by a group another user is in", Owner::User, Group::Others, 0775, true},
        {"root's folder that everybody may write, not sticky", Owner::Root, Group::Roots, 0777, true},
        {"root's sticky folder for everybody, safe only where the kernel protects links", Owner::Root, Group::Roots,
         01777, !protectedHere},
        {"a drop box the user may write but not read (1733)", Owner::Root, Group::Roots, 01733, !protectedHere},
        {"the user's own folder, writable by their group alone", Owner::User, Group::Users, 0775, false},
        {"the user's own folder", Owner::User, Group::Users, 0755, false},
        {"the user's own folder they may write but not read (d-wx------)", Owner::User, Group::Users, 0300, false},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = root.Path() + "/folder " + std::to_string(++index);
        const TestUser* owner = c.owner == Owner::User ? &user : c.owner == Owner::Other ? &other : nullptr;
        const gid_t group = c.group == Group::Users ? user.Gid() : c.group == Group::Others ? other.Gid() : 0;
        Make(folder, owner, group, c.mode);
        if (c.otherInAccessList && !GrantInAccessList(folder, other.Uid())) {
            std::printf("note: this file system keeps no access lists; that case was left out\n");
            continue;
        }
        const bool planted = PlantLink(folder, "clip.mp4.part");

        const Seen seen = DownloadAsTheUser(folder, server.Url());

        EXPECT_TRUE(ReadWholeFile(notes) == "the user's notes") << "the user's file was overwritten";
        if (c.refused) {
            EXPECT_TRUE(planted) << "the other user could not plant a link: the case proves nothing";
            EXPECT_FALSE(seen.started) << "the downloader ran";
            EXPECT_EQ(seen.kind, static_cast<int>(platform::FolderFailure::Kind::SharedDownloadFolder));
            EXPECT_EQ(seen.message, "Other users may change what is in the folder '" + folder
                                        + "': one of them could make the download overwrite any file of yours. "
                                          "Please choose a folder of your own, which only you can change.");
            EXPECT_FALSE(FileExists(folder + "/clip.mp4"));
        } else if (!planted) {
            EXPECT_EQ(seen.message, "");
            EXPECT_TRUE(ReadWholeFile(folder + "/clip.mp4") == body) << "the download did not land whole";
        } else {
            EXPECT_TRUE(seen.started) << seen.message;
        }
    }
}

// The private folder's place: the reason given is the one that holds.
TEST_F(TwoUsers, TheTemporaryFolderIsRefusedForTheReasonThatHolds)
{
    using Kind = platform::FolderFailure::Kind;
    const struct {
        const char* name;
        bool usersOwn;
        gid_t group;
        mode_t mode;
        Kind refusal;
        int errorCode;
    } cases[] = {
        {"root's folder the user may not write: a missing right", false, 0, 0755, Kind::TemporaryFolder, EACCES},
        {"the user's own folder, writable by a group another user is in", true, other.Gid(), 0775,
         Kind::UnsafeTemporaryFolder, 0},
        {"the user's own folder, writable by their group alone", true, user.Gid(), 0775, Kind::None, 0},
        {"root's sticky folder", false, 0, 01777, Kind::None, 0},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = root.Path() + "/temporary " + std::to_string(++index);
        Make(folder, c.usersOwn ? &user : nullptr, c.group, c.mode);
        const std::optional<std::string> seen = AsUser(user, [&] {
            setenv("TMPDIR", folder.c_str(), 1);
            unsetenv("XDG_RUNTIME_DIR");
            const platform::PrivateFolder made;
            const platform::FolderFailure& failure = made.Failure();
            return std::to_string(made.Made()) + " " + std::to_string(static_cast<int>(failure.kind)) + " "
                   + std::to_string(failure.errorCode) + " " + std::string(FolderFailureText(failure).utf8_str());
        });
        ASSERT_TRUE(seen);
        const std::string expected = std::to_string(c.refusal == Kind::None) + " "
                                     + std::to_string(static_cast<int>(c.refusal)) + " " + std::to_string(c.errorCode)
                                     + " ";
        EXPECT_EQ(seen->substr(0, expected.size()), expected) << *seen;
        if (c.refusal == Kind::TemporaryFolder) {
            EXPECT_NE(seen->find("(error 13: Permission denied)"), std::string::npos) << *seen;
        }
        if (c.refusal == Kind::UnsafeTemporaryFolder) {
            EXPECT_NE(seen->find("other users may rename what is in it"), std::string::npos) << *seen;
        }
    }
}

// Writes this process's user map: the user is root inside, everybody else unmapped.
bool MapTheUserAsRoot(uid_t outside)
{
    std::ofstream map("/proc/self/uid_map");
    map << "0 " << outside << " 1\n";
    map.close();
    return static_cast<bool>(map);
}

// Runs `work` in a child process and returns what it returned.
std::string InChild(const std::function<std::string()>& work)
{
    int ends[2];
    if (pipe(ends) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        const std::string result = work();
        if (write(ends[1], result.data(), result.size()) != static_cast<ssize_t>(result.size()))
            _exit(1);
        _exit(0);
    }
    close(ends[1]);
    std::string result;
    char buffer[4096];
    for (ssize_t count; (count = read(ends[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<std::size_t>(count));
    close(ends[0]);
    waitpid(child, nullptr, 0);
    return result;
}

// Runs `work` in a child inside new namespaces of these kinds (a new user namespace maps the user
// as root) and returns what it returned; a new PID namespace makes the child its first process.
std::string InNamespaces(int kinds, const std::function<std::string()>& work)
{
    const uid_t outside = getuid();
    if (unshare(kinds) != 0)
        return "unshare failed: " + std::string(std::strerror(errno));
    if ((kinds & CLONE_NEWUSER) && !MapTheUserAsRoot(outside))
        return "the user map could not be written";
    return InChild(work);
}

// Why this system lets no process make a user namespace (inside a chroot, or where the system turned
// them off), or empty when it does.
std::string WhyNoUserNamespace()
{
    const std::string answer = InChild(
        [] { return unshare(CLONE_NEWUSER) == 0 ? std::string("made") : std::strerror(errno); });
    if (answer.empty())
        return "the probe did not answer";
    return answer == "made" ? std::string() : answer;
}

using UnusualSystems = TwoUsers;

// As rootless containers and toolboxes run: a user namespace where root's folders show as the
// overflow user, a PID namespace that kept the /proc of the one above, a process other processes
// may not follow (its program file is execute-only). The download lands in each.
TEST_F(UnusualSystems, TheDownloadLandsInContainersAndFromAnExecuteOnlyProgram)
{
    StandIns standIns;
    standIns.WriteFileThroughTheTemplate("landed.mp4");
    GiveTo(user, standIns.Folder());
    ScopedEnvironment noRuntimeFolder("XDG_RUNTIME_DIR", std::nullopt);
    ScopedEnvironment noTmpdir("TMPDIR", std::nullopt);
    const struct {
        const char* name;
        int namespaces;
        bool asStartedByTheUser;
    } cases[] = {
        {"a user namespace (unshare -Ur)", CLONE_NEWUSER | CLONE_NEWNS, true},
        {"a PID namespace without its own /proc", CLONE_NEWUSER | CLONE_NEWPID, true},
        {"a non-dumpable process", 0, false},
    };
    const std::string noUserNamespace = WhyNoUserNamespace();
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.namespaces && !noUserNamespace.empty()) {
            std::printf("note: no user namespace here (%s); the case \"%s\" was left out\n", noUserNamespace.c_str(),
                        c.name);
            continue;
        }
        const std::string folder = root.Path() + "/downloads " + std::to_string(++index);
        Make(folder, &user, user.Gid(), 0700);
        const std::optional<std::string> seen = AsUser(
            user,
            [&]() -> std::string {
                auto download = [&] {
                    std::string facts;
                    struct stat top {};
                    if (c.namespaces & CLONE_NEWUSER)
                        facts += stat("/", &top) == 0 && top.st_uid == 65534 ? "" : "/ is not the overflow user's; ";
                    if ((c.namespaces & CLONE_NEWPID) && getpid() != 1)
                        facts += "not the first process of its PID namespace; ";
                    if (!c.asStartedByTheUser && prctl(PR_GET_DUMPABLE) != 0)
                        facts += "dumpable; ";
                    return facts + DownloadHere(folder, "abcd").message;
                };
                return c.namespaces ? InNamespaces(c.namespaces, download) : download();
            },
            c.asStartedByTheUser);
        ASSERT_TRUE(seen);
        EXPECT_EQ(*seen, "");
        EXPECT_EQ(ReadWholeFile(folder + "/landed.mp4"), "landed");
    }
}

// Where no route to the held folders is safe, the box says what is wrong, and nothing runs.
TEST_F(UnusualSystems, WhereNoRouteToTheHeldFoldersIsSafeTheBoxSaysWhy)
{
    StandIns standIns;
    standIns.WriteFileThroughTheTemplate("landed.mp4");
    GiveTo(user, standIns.Folder());
    // With the other user's rights too, the program must find the downloader to get that far.
    chmod(standIns.Folder().c_str(), 0755);
    ScopedEnvironment noRuntimeFolder("XDG_RUNTIME_DIR", std::nullopt);
    ScopedEnvironment noTmpdir("TMPDIR", std::nullopt);
    const std::string folder = root.Path() + "/downloads";
    Make(folder, &user, user.Gid(), 0755);
    const std::string startAsOrdinary =
        "The downloader cannot be given the folders Brindlewood holds open: Brindlewood runs with the rights of "
        "another user or group (set-user-ID, set-group-ID or file capabilities), so your other programs may not "
        "reach them. Please start Brindlewood as an ordinary program.";
    const std::string mountProc =
        "The downloader cannot be given the folders Brindlewood holds open: the system's process folder '/proc' "
        "does not show Brindlewood (it is missing, or it belongs to another PID namespace). Please start "
        "Brindlewood where /proc is mounted for its own processes.";
    auto download = [&] { return Encoded(DownloadHere(folder, "abcd")); };
    const Seen setUserId = Decoded(AsUser(user, download, true, &other));
    EXPECT_FALSE(setUserId.started);
    EXPECT_EQ(setUserId.message, startAsOrdinary);
    if (const std::string why = WhyNoUserNamespace(); !why.empty()) {
        std::printf("note: no user namespace here (%s); /proc is not hidden\n", why.c_str());
        EXPECT_FALSE(standIns.DownloaderRan());
        return;
    }
    const Seen withoutProc = Decoded(AsUser(user, [&] {
        return InNamespaces(CLONE_NEWUSER | CLONE_NEWNS, [&] {
            if (mount("none", "/proc", "tmpfs", 0, nullptr) != 0)
                return std::string("1\n0\n/proc could not be hidden: ") + std::strerror(errno);
            return download();
        });
    }));
    EXPECT_FALSE(withoutProc.started);
    EXPECT_EQ(withoutProc.message, mountProc);
    EXPECT_FALSE(standIns.DownloaderRan());
    EXPECT_FALSE(FileExists(folder + "/landed.mp4"));
}

// What the kernel protects, as the kernel decides it: whether this system protects links at all is
// the system's, so each case is decided here under both settings.
TEST(LinkProtection, CoversOnlyStickyFoldersEverybodyMayWriteWhoseOwnerIsTrusted)
{
    const struct {
        const char* name;
        uid_t owner;
        mode_t mode;
        bool protectedWhereTheKernelProtects;
    } cases[] = {
        {"root's sticky folder for everybody", 0, 01777, true},
        {"the user's sticky folder for everybody", getuid(), 01777, true},
        {"a drop box", 0, 01733, true},
        {"sticky, but only the group may write", 0, 01775, false},
        {"everybody may write, not sticky", 0, 0777, false},
        {"another user's sticky folder: their links are followed", getuid() + 1, 01777, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        struct stat info {};
        info.st_uid = c.owner;
        info.st_mode = S_IFDIR | c.mode;
        EXPECT_EQ(platform::native::LinksProtectedIn(info, {true, true}), c.protectedWhereTheKernelProtects);
        EXPECT_FALSE(platform::native::LinksProtectedIn(info, {false, true}));
        EXPECT_FALSE(platform::native::LinksProtectedIn(info, {true, false}));
    }
}

}  // namespace
