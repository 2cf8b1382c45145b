/*
 * Renames a store file and its journal companions to a shared unused name, so that they still
 * belong together afterwards. Both public functions pick the name with FreeBrokenName, rename
 * through RenameIfPresent and then sync the folder. They stop at the first failed rename and do
 * not undo the earlier ones.
 */
#include "engine/settings/move_aside.hpp"

#include <fmt/format.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <ctime>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

// SQLite finds these files by appending the suffix to the database's name, so a moved set must
// keep the same endings.
constexpr std::array<const char*, 2> kCompanions = {"-wal", "-shm"};

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    // Path += appends plain text, where / would start a new component: "a.db" becomes "a.db-wal".
    fs::path result = file;
    result += std::string(suffix);
    return result;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// A name nothing uses yet, companions included, so an older broken copy is never replaced.
fs::path FreeBrokenName(const fs::path& file) {
    const std::string stamp = UtcStamp();
    // The stamp has a resolution of one second, so a second move within it needs a counter: the
    // names run .broken-<stamp>, then .broken-<stamp>-2.
    for (int attempt = 1;; ++attempt) {
        const std::string suffix = attempt == 1 ? fmt::format(".broken-{}", stamp)
                                                : fmt::format(".broken-{}-{}", stamp, attempt);
        const fs::path candidate = WithSuffix(file, suffix);
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link also counts as taken.
        bool taken = fs::exists(fs::symlink_status(candidate, ec));
        for (const char* companion : kCompanions) {
            taken = taken || fs::exists(fs::symlink_status(WithSuffix(candidate, companion), ec));
        }
        if (!taken) return candidate;
    }
}

// Makes the renames themselves durable.
void SyncDirectory(const fs::path& directory) {
    // A bare file name has an empty parent path, which stands for the current folder. Failing to
    // open the folder is not reported, as the renames have already happened.
    const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool RenameIfPresent(const fs::path& from, const fs::path& to, std::string& error) {
    std::error_code ec;
    // A missing source counts as success, because a store may have no companions.
    if (!fs::exists(fs::symlink_status(from, ec))) return true;
    fs::rename(from, to, ec);
    if (ec) {
        error = fmt::format("cannot rename {} to {}: {}", from.string(), to.string(), ec.message());
        return false;
    }
    return true;
}

}  // namespace

MoveAsideResult MoveStoreAside(const fs::path& file) {
    MoveAsideResult result;
    const fs::path target = FreeBrokenName(file);
    // Companions first: were the main file renamed first and the game stopped there, the next
    // start would find a -wal without its database, which SQLite deletes when it creates one.
    for (const char* companion : kCompanions) {
        if (!RenameIfPresent(WithSuffix(file, companion), WithSuffix(target, companion),
                             result.error)) {
            return result;
        }
    }
    // The main file goes last, so `moved` is set only once the whole set has its new name.
    if (!RenameIfPresent(file, target, result.error)) return result;
    SyncDirectory(file.parent_path());
    result.moved = true;
    result.movedTo = target;
    return result;
}

bool MoveOrphanedCompanions(const fs::path& file, std::string& error) {
    std::error_code ec;
    // With the main file present its companions are in use by it and must stay.
    if (fs::exists(fs::symlink_status(file, ec))) return true;
    bool any = false;
    for (const char* companion : kCompanions) {
        any = any || fs::exists(fs::symlink_status(WithSuffix(file, companion), ec));
    }
    if (!any) return true;
    // The target is built from the main file's name although that file is gone, so the leftovers
    // keep matching names.
    const fs::path target = FreeBrokenName(file);
    for (const char* companion : kCompanions) {
        if (!RenameIfPresent(WithSuffix(file, companion), WithSuffix(target, companion), error)) {
            return false;
        }
    }
    SyncDirectory(file.parent_path());
    return true;
}

}  // namespace engine
