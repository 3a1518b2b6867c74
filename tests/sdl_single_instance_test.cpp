// One copy per player without XDG_RUNTIME_DIR: the lock and the socket lie in a private folder of the
// player's own in the shared temporary folder. A link, a file or another user's folder or lock in their
// place is never followed or trusted: nothing of the player's is truncated, and another user's lock
// neither keeps the game from starting nor puts their text in its message.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/sdl/single_instance.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kOtherUser = 54321;

std::string readText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SingleInstanceTest : public testing::Test {
protected:
    void SetUp() override {
        runtime = std::getenv("XDG_RUNTIME_DIR") != nullptr ? std::getenv("XDG_RUNTIME_DIR") : "";
        unsetenv("XDG_RUNTIME_DIR");
        setenv("TMPDIR", shared.path.c_str(), 1);
        setenv("DISPLAY", ":7", 1);
        ASSERT_EQ(chmod(shared.path.c_str(), 01777), 0);
        own = shared.path + "/tavorinex-" + std::to_string(getuid());
        std::ofstream(victim) << "the player's own file\n";
    }
    void TearDown() override {
        sdl::releaseSingleInstance();
        if (!runtime.empty()) setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        unsetenv("TMPDIR");
    }

    fixtures::TempFolder shared{"shared-tmp"};
    fixtures::TempFolder elsewhere{"elsewhere"};
    std::string victim = elsewhere.path + "/kept.txt";
    std::string own;
    std::string runtime;
};

TEST_F(SingleInstanceTest, ThePlayersOwnPrivateFolderHoldsTheLock) {
    EXPECT_EQ(sdl::claimSingleInstance(), sdl::Instance::Only);
    struct stat info;
    ASSERT_EQ(lstat(own.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(readText(own + "/tavorinex.lock"), ":7\n");
    sdl::releaseSingleInstance();

    // A folder of the player's own opened to others is closed again and used.
    ASSERT_EQ(chmod(own.c_str(), 0755), 0);
    EXPECT_EQ(sdl::claimSingleInstance(), sdl::Instance::Only);
    ASSERT_EQ(lstat(own.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(SingleInstanceTest, LinksAndOtherUsersFilesAreNeverFollowedOrTrusted) {
    enum class Trap { FolderLink, LockLink, OthersFolder, OthersLock };
    const Trap traps[] = {Trap::FolderLink, Trap::LockLink, Trap::OthersFolder, Trap::OthersLock};
    for (const Trap trap : traps) {
        SCOPED_TRACE(static_cast<int>(trap));
        fs::remove_all(own);
        if ((trap == Trap::OthersFolder || trap == Trap::OthersLock) && geteuid() != 0) continue;
        switch (trap) {
            case Trap::FolderLink:
                // Another user's link in the shared folder, to a folder the player can write.
                fs::create_directory_symlink(elsewhere.path, own);
                break;
            case Trap::LockLink:
                ASSERT_EQ(mkdir(own.c_str(), 0700), 0);
                fs::create_symlink(victim, own + "/tavorinex.lock");
                break;
            case Trap::OthersFolder:
                ASSERT_EQ(mkdir(own.c_str(), 0700), 0);
                ASSERT_EQ(chown(own.c_str(), kOtherUser, kOtherUser), 0);
                break;
            case Trap::OthersLock:
                ASSERT_EQ(mkdir(own.c_str(), 0700), 0);
                std::ofstream(own + "/tavorinex.lock") << "their text\n";
                ASSERT_EQ(chown((own + "/tavorinex.lock").c_str(), kOtherUser, kOtherUser), 0);
                break;
        }
        testing::internal::CaptureStderr();
        EXPECT_EQ(sdl::claimSingleInstance(), sdl::Instance::Only);
        const std::string said = testing::internal::GetCapturedStderr();
        sdl::releaseSingleInstance();
        EXPECT_EQ(said.find("their text"), std::string::npos) << said;
        EXPECT_EQ(readText(victim), "the player's own file\n");
        EXPECT_FALSE(fs::exists(elsewhere.path + "/tavorinex.lock"));
        EXPECT_FALSE(fs::exists(elsewhere.path + "/tavorinex.sock"));
    }
}

}  // namespace
