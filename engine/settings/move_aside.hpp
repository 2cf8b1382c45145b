#pragma once
// Keeps a damaged store file to be looked at later instead of overwriting it: the file and its
// -wal and -shm companions are renamed to "<name>.broken-<UTC time>" (plus "-wal", "-shm").

#include <filesystem>
#include <string>

namespace engine {

struct MoveAsideResult {
    bool moved = false;
    std::filesystem::path movedTo;  // the new name of the main file
    std::string error;              // why not, when !moved
};

MoveAsideResult MoveStoreAside(const std::filesystem::path& file);

// A -wal left without its main file may hold the last writes, and SQLite deletes it when it
// creates a fresh store of that name; moves such leftovers aside first. Returns false (with
// error) only when one cannot be moved.
bool MoveOrphanedCompanions(const std::filesystem::path& file, std::string& error);

}  // namespace engine
