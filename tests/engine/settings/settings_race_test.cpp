// Several processes creating the same store at the same moment, as when two copies of a tool start
// together on a fresh data folder: every one of them must end with the real store on disk, and
// none may take another's new store for a broken one.

#include "engine/settings/settings_store.hpp"

#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
namespace {

// Exit codes of a child.
constexpr int kKeptOnDisk = 0;
constexpr int kFellBackOrWarned = 1;

TEST(SettingsRaceTest, ProcessesCreatingOneStoreTogetherAllKeepIt) {
    constexpr int kRounds = 6;
    constexpr int kProcesses = 4;
    for (int round = 0; round < kRounds; ++round) {
        testsupport::TempDir folder;
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        std::vector<pid_t> children;
        for (int i = 0; i < kProcesses; ++i) {
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                close(go[1]);
                char start = 0;
                if (read(go[0], &start, 1) < 0) _exit(3);  // all start at the parent's word
                std::string message;
                auto store = SettingsStore::Open(folder.Path(), &message);
                store->SetInt("Child" + std::to_string(i), i + 1);
                _exit(store->IsPersistent() && message.empty() ? kKeptOnDisk : kFellBackOrWarned);
            }
            children.push_back(pid);
        }
        close(go[0]);
        close(go[1]);  // end of file: every child starts now
        for (const pid_t pid : children) {
            int status = 0;
            waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kKeptOnDisk) << "round " << round;
        }
        std::string message;
        auto store = SettingsStore::Open(folder.Path(), &message);
        EXPECT_EQ(message, "");
        for (int i = 0; i < kProcesses; ++i) EXPECT_EQ(store->GetInt("Child" + std::to_string(i), 0), i + 1);
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            EXPECT_EQ(entry.path().filename().string().find(".broken-"), std::string::npos) << entry.path();
    }
}

}  // namespace
}  // namespace engine
