// A store written by a child process that is killed with SIGKILL: what it committed must be
// there when the parent opens the store afterwards, and the file must be whole.

#include "engine/settings/settings_store.hpp"

#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace engine {
namespace {

class SettingsCrashTest : public ::testing::Test {
protected:
    // Forks a child that opens the store and runs `work`, which reports progress through the
    // pipe; returns the child's pid with the read end of the pipe in readEnd.
    template <typename Work>
    pid_t StartChild(Work work, int& readEnd) {
        int fds[2];
        if (pipe(fds) != 0) return -1;
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            auto store = SettingsStore::Open(folder.Path());
            work(*store, fds[1]);
            _exit(0);
        }
        close(fds[1]);
        readEnd = fds[0];
        return pid;
    }

    static void Report(int fd, int value) {
        if (write(fd, &value, sizeof value) != sizeof value) _exit(3);
    }

    static bool Receive(int fd, int& value) { return read(fd, &value, sizeof value) == sizeof value; }

    static void Kill(pid_t pid) {
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }

    testsupport::TempDir folder;
};

TEST_F(SettingsCrashTest, WriteJustBeforeTheKillIsKept) {
    int readEnd = -1;
    const pid_t pid = StartChild(
        [](SettingsStore& store, int fd) {
            store.SetInt("Gold", 1500);
            store.SetString("IndexTower", "3 1");
            store.SetInt("QuardsDie2", 1);
            store.DeleteKey("QuardsDie2");
            Report(fd, 1);
            pause();  // waits here for the kill
        },
        readEnd);
    ASSERT_GT(pid, 0);
    int signal = 0;
    ASSERT_TRUE(Receive(readEnd, signal));
    Kill(pid);
    close(readEnd);

    std::string message;
    auto store = SettingsStore::Open(folder.Path(), &message);
    EXPECT_EQ(message, "");
    EXPECT_EQ(store->GetInt("Gold", 0), 1500);
    EXPECT_EQ(store->GetString("IndexTower", ""), "3 1");
    EXPECT_FALSE(store->HasKey("QuardsDie2"));
}

TEST_F(SettingsCrashTest, KillInTheMiddleOfAStreamOfWritesLosesNoCommittedOne) {
    int readEnd = -1;
    const pid_t pid = StartChild(
        [](SettingsStore& store, int fd) {
            for (int i = 1;; ++i) {
                store.SetInt("Counter", i);
                store.SetString("Text" + std::to_string(i % 50), std::to_string(i));
                Report(fd, i);
            }
        },
        readEnd);
    ASSERT_GT(pid, 0);
    // Let it pass a WAL checkpoint or two before the kill lands, mid-write.
    int last = 0;
    while (last < 3000 && Receive(readEnd, last)) {
    }
    Kill(pid);
    for (int value = 0; Receive(readEnd, value);) last = value;
    close(readEnd);
    ASSERT_GE(last, 3000);

    std::string message;
    auto store = SettingsStore::Open(folder.Path(), &message);
    EXPECT_EQ(message, "");  // opened whole: no move aside
    const int counter = store->GetInt("Counter", 0);
    // The child may have committed one more write before reporting it.
    EXPECT_TRUE(counter == last || counter == last + 1) << counter << " after reporting " << last;
    EXPECT_EQ(store->GetString("Text" + std::to_string(last % 50), ""), std::to_string(last));
}

}  // namespace
}  // namespace engine
