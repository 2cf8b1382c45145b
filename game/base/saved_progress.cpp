/*
 * Turns saved progress into store keys and applies the rules that change several keys together:
 * the level advance, the fall of a castle and the choice of castle models. The model history is
 * kept as text and parsed afresh on each use, and its last readable entry is the current model.
 * SeedSavedKey writes to the store directly from text, choosing the value's type by the key's
 * name.
 */
#include "game/base/saved_progress.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace trailshot {

FamilyKeyName::FamilyKeyName(std::string_view prefix, int number) {
    // Prefixes are our own short constants; a longer one is cut rather than overrun.
    std::size_t room = buffer_.size() - 12;
    // An int takes at most 11 characters with its sign, so the 12 bytes held back fit any number
    // after a prefix cut to 36.
    std::size_t n = std::min(prefix.size(), room);
    std::memcpy(buffer_.data(), prefix.data(), n);
    auto [end, ec] = std::to_chars(buffer_.data() + n, buffer_.data() + buffer_.size(), number);
    size_ = ec == std::errc() ? static_cast<std::size_t>(end - buffer_.data()) : n;
}

int SavedProgress::Get(IntKeyFamily family, int number) const {
    FamilyKeyName key(family.prefix, number);
    return store_.GetInt(key.View(), family.defaultValue);
}

void SavedProgress::Set(IntKeyFamily family, int number, int value) {
    FamilyKeyName key(family.prefix, number);
    store_.SetInt(key.View(), value);
}

void SavedProgress::Delete(IntKeyFamily family, int number) {
    FamilyKeyName key(family.prefix, number);
    store_.DeleteKey(key.View());
}

// The shown level keeps growing while the file number wraps: with both at 9, the next advance
// gives level 10 and file 2.
void AdvanceLevel(SavedProgress& progress) {
    progress.Add(saved::kLvCurrent, 1);
    progress.Add(saved::kIndexLv, 1);
    // Equality only: a level select beyond 10 keeps counting.
    if (progress.Get(saved::kIndexLv) == saved::kLevelWrapAt) progress.Set(saved::kIndexLv, saved::kLevelWrapTo);
}

std::vector<int> ParseTowerHistory(std::string_view history) {
    std::vector<int> entries;
    std::size_t at = 0;
    // The bound includes the end, so an empty text is read as one empty field, which is skipped.
    // The last field moves the position past the end and stops the loop. "2  x 1" gives 2 and 1.
    while (at <= history.size()) {
        std::size_t space = history.find(' ', at);
        if (space == std::string_view::npos) space = history.size();
        std::string_view field = history.substr(at, space - at);
        int value = 0;
        auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
        if (!field.empty() && ec == std::errc() && end == field.data() + field.size()) entries.push_back(value);
        at = space + 1;
    }
    return entries;
}

int CurrentTowerModel(std::string_view history) {
    std::vector<int> entries = ParseTowerHistory(history);
    return entries.empty() ? -1 : entries.back();
}

// The random pick is saved at once, so later calls return the same model until the history
// changes. A last entry outside 0 to 3 also restarts the history: "1 7" is replaced by a single
// new model.
int ChooseTowerModel(SavedProgress& progress, engine::Random& random) {
    std::string history = progress.Get(saved::kIndexTower);
    int current = CurrentTowerModel(history);
    if (current >= 0 && current < saved::kTowerModelCount) return current;
    // Empty, or nothing in it reads as a model: start the history again rather than keep it.
    int model = random.RangeInt(0, saved::kTowerModelCount - 1);
    progress.Set(saved::kIndexTower, std::to_string(model));
    return model;
}

std::string NextTowerHistory(std::string_view history, engine::Random& random) {
    std::vector<int> entries = ParseTowerHistory(history);
    int current = entries.empty() ? -1 : entries.back();
    // With at most three entries at least one of the four models is unused, so the draw below can
    // end. "2 0" becomes "2 0 1" or "2 0 3".
    if (entries.size() < static_cast<std::size_t>(saved::kTowerModelCount)) {
        int next = 0;
        do {
            next = random.RangeInt(0, saved::kTowerModelCount - 1);
        } while (std::find(entries.begin(), entries.end(), next) != entries.end());
        // The new entry goes onto the original text, not the parsed list, so fields the parser
        // skipped stay in it.
        std::string text(history);
        text += ' ';
        text += std::to_string(next);
        // Trim: an empty old history must not leave a leading space.
        std::size_t first = text.find_first_not_of(' ');
        std::size_t last = text.find_last_not_of(' ');
        return text.substr(first, last - first + 1);
    }
    // A full history is dropped for one model, and only an immediate repeat is ruled out: "2 0 3
    // 1" becomes "0", "2" or "3".
    int next = current;
    while (next == current) next = random.RangeInt(0, saved::kTowerModelCount - 1);
    return std::to_string(next);
}

void RecordCastleDestroyed(SavedProgress& progress, engine::Random& random) {
    // Must come before the castle count is raised, as the gun number is taken from the old count:
    // the first castle, at count 0, unlocks gun 2 for purchase.
    progress.Set(saved::kWeaponUnlock, progress.Get(saved::kLvTower) + 2, 1);
    progress.Add(saved::kLvTower, 1);
    progress.Set(saved::kHpAttackLast, 0);
    for (int guard = 0; guard < saved::kGuardKeyCount; ++guard) progress.Delete(saved::kQuardsDie, guard);
    progress.Set(saved::kIndexTower, NextTowerHistory(progress.Get(saved::kIndexTower), random));
}

}  // namespace trailshot

namespace trailshot {

// Key names are not checked against a list: a name missing from kStringKeys is treated as an
// integer key. A refused value leaves the store untouched, and error may be null.
bool SeedSavedKey(SavedProgress& progress, std::string_view key, std::string_view value, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (key.empty()) return fail("the key is empty");
    constexpr StringKey kStringKeys[] = {saved::kIndexTower};
    for (const StringKey& s : kStringKeys) {
        if (key == s.name) {
            progress.Store().SetString(key, value);
            return true;
        }
    }
    int number = 0;
    const char* end = value.data() + value.size();
    const auto [at, ec] = std::from_chars(value.data(), end, number);
    // Parsing stops at the first character that is not part of the number, so the end check is
    // what refuses "12x". A leading space or plus sign is refused too, while "-1" is accepted.
    if (value.empty() || ec != std::errc() || at != end)
        return fail(std::string(key) + " takes a whole number, not \"" + std::string(value) + "\"");
    progress.Store().SetInt(key, number);
    return true;
}

}  // namespace trailshot
