// Writes the disk refuses: the caller hears of it, reads still see the value, the player is told
// once, and everything reaches the disk when it takes writes again. The refusal is a file-size
// limit of 0 bytes in a child process, which fails every write the way a full disk does.

#include "engine/settings/settings_store.hpp"

#include "engine/util/log.hpp"
#include "tests/support/temp_dir.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace engine {
namespace {

// Runs `work` in a child with the store of `folder`; true when the child's checks all held.
template <typename Work>
bool InChild(const std::filesystem::path& folder, Work work) {
    const pid_t pid = fork();
    if (pid == 0) {
        Log::SetQuiet(true);
        auto store = SettingsStore::Open(folder);
        _exit(work(*store) ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void LimitFileSize(rlim_t bytes) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

TEST(SettingsRefusedWriteTest, ARefusedWriteIsReportedKeptAndWrittenOnceTheDiskTakesIt) {
    testsupport::TempDir folder;
    const bool held = InChild(folder.Path(), [](SettingsStore& store) {
        signal(SIGXFSZ, SIG_IGN);  // the limit then fails the write instead of ending the process
        bool ok = store.SetInt("Gold", 100) && !store.TakeSavingProblem();
        const rlim_t unlimited = [] {
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            return limit.rlim_cur;
        }();
        LimitFileSize(0);
        ok = ok && !store.SetInt("Gold", 250);  // refused: the caller knows
        ok = ok && !store.SetString("IndexTower", "2 1") && !store.DeleteKey("Vibrate");
        ok = ok && store.GetInt("Gold", 0) == 250 && store.GetString("IndexTower", "") == "2 1";
        ok = ok && store.UnsavedCount() == 3;
        ok = ok && store.TakeSavingProblem() && !store.TakeSavingProblem();  // told once
        ok = ok && !store.RetryUnsaved();
        LimitFileSize(unlimited);
        ok = ok && store.SetInt("LvCurrent", 4) && store.UnsavedCount() == 0;
        return ok;
    });
    EXPECT_TRUE(held);
    std::string message;
    auto store = SettingsStore::Open(folder.Path(), &message);
    EXPECT_EQ(message, "");
    EXPECT_EQ(store->GetInt("Gold", 0), 250);
    EXPECT_EQ(store->GetString("IndexTower", ""), "2 1");
    EXPECT_EQ(store->GetInt("LvCurrent", 0), 4);
}

// Sets or clears the immutable flag, which binds root too (permission bits do not); false when the
// file system or the user cannot.
bool SetImmutable(const std::filesystem::path& file, bool on) {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return ok;
}

TEST(SettingsRefusedWriteTest, AWriteProtectedStoreIsReadIntoMemoryAndLeftInPlace) {
    testsupport::TempDir folder;
    {
        auto store = SettingsStore::Open(folder.Path());
        store->SetInt("Gold", 900);
    }
    const auto file = folder.Path() / SettingsStore::kFileName;
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    const bool immutable = access(file.c_str(), W_OK) == 0 && SetImmutable(file, true);
    if (access(file.c_str(), W_OK) == 0) GTEST_SKIP() << "neither permissions nor the immutable flag bind this user";
    std::string message;
    auto store = [&] {
        Log::Capture log;
        return SettingsStore::Open(folder.Path(), &message);
    }();
    if (immutable) SetImmutable(file, false);
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_NE(message.find("write-protected"), std::string::npos) << message;
    EXPECT_EQ(store->GetInt("Gold", 0), 900) << "the player's progress is still there";
    EXPECT_TRUE(store->TakeSavingProblem());
    EXPECT_TRUE(std::filesystem::exists(file)) << "never moved aside";
}

}  // namespace
}  // namespace engine
