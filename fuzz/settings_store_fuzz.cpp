// Arbitrary bytes as the store file the game finds in its data folder: opening it must end with a
// working store (the file's own, a fresh one beside a copy moved aside, or one in memory) and never
// crash, whatever the bytes.

#include "engine/settings/settings_store.hpp"
#include "fuzz/quiet_log.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "trailshot-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    trailshot::fuzz::SilenceLog();
    const std::filesystem::path& folder = Folder();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) std::filesystem::remove_all(entry.path(), ec);
    {
        std::ofstream file(folder / engine::SettingsStore::kFileName, std::ios::binary);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    auto store = engine::SettingsStore::Open(folder);
    if (!store) std::abort();  // Open never fails: it falls back to memory
    const int gold = store->GetInt("Gold", 0);
    (void)store->GetString("IndexTower", "");
    store->SetInt("Gold", gold + 1);
    if (store->GetInt("Gold", 0) != gold + 1) std::abort();  // a write is always readable back
    return 0;
}
