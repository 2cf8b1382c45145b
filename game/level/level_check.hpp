#pragma once
// What can be wrong with a level file, checked the same way by the level builder (which reports
// each problem once in the error log, skips the entry or leaves the reference unset, and builds
// the rest) and by `trailshot lint`.
//
// Entry problems (the entry is skipped): a track piece index that is negative or names no track
// template; a run-end piece before any turn piece; a gun or magazine template index outside its
// template list.
// Reference problems (the reference is left unset): a "couple", "gunCouple" or "magazine" entry
// outside its array; a target reference without "type", with a type other than 0 to 4, or with an
// index outside the array its type selects.
// Limit problems (the reader already clamped the value or left the entries out): see
// level_limits.hpp.
// Whole-level problems (lint only; the builder copes): no finish entry (several are fine: the
// last one wins); a pistol whose "targetCount" is above its template's slot count (the volley
// fires one shot per slot); a pistol or magazine on a single-slot template (a chain can always be
// empty when it arrives, and the empty chain's loss puts a second copy of the head bullet into
// slot 1, which such a gun lacks: the game skips that copy).

#include "game/level/level_data.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trailshot {

// "file: array[index]: what" (or "file: what" for the whole file).
std::string FormatProblem(std::string_view source, const LevelProblem& problem);

// How many templates each indexed list of the pools holds.
struct TemplateCounts {
    int map = 11;
    int gunBarrier1 = 0;
    int magazineGun = 0;
    int gunBarrier2 = 0;
    // Slots of each pistol and magazine template, when known (lint's slot checks need them).
    std::vector<int> pistolSlots;
    std::vector<int> magazineSlots;
};
// The counts of the shipped gameplay scene (its content checks that it matches them).
TemplateCounts ShippedTemplateCounts();

enum class CheckScope {
    Build,      // what the builder must guard against
    WholeFile,  // and the invariants only a linter cares about
};

std::vector<LevelProblem> CheckLevel(const LevelData& level, const TemplateCounts& counts,
                                     CheckScope scope = CheckScope::Build);

// --- The single checks, shared by CheckLevel and the builder (empty when all is well) ---
std::optional<std::string> CheckMapIndex(int index, int turnsBefore, int mapTemplates);
std::optional<std::string> CheckTemplateIndex(int index, int templates, std::string_view list);
std::optional<std::string> CheckReference(std::string_view key, int index, std::size_t size, std::string_view array);
std::optional<std::string> CheckTarget(const TargetRef& target, const LevelData& level);
// The array a target type selects, or nothing for an unknown type.
std::optional<std::string_view> TargetArrayName(int type);
std::size_t TargetArraySize(const LevelData& level, int type);

}  // namespace trailshot
