/*
 * Checks a level's indices against the template counts and the level's own arrays, gathering every
 * mismatch it finds instead of stopping at the first. The small check functions judge one value
 * and return either nothing or a message; CheckLevel runs them over the arrays and attaches the
 * array name and entry index. Its result starts with the problems already held in
 * level.notes.bounded, and the slot and finish checks are added only for CheckScope::WholeFile.
 * FormatProblem turns one problem into a line of text.
 */
#include "game/level/level_check.hpp"

#include <fmt/format.h>

namespace trailshot {

namespace {
// Must match the pistol, magazine and revolver templates of the gameplay scene.
constexpr int kShippedPistols = 8;
constexpr int kShippedMagazines = 4;
constexpr int kShippedRevolvers = 2;

// The slots of a template, or nothing when the counts do not say.
std::optional<int> SlotsOf(const std::vector<int>& slots, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= slots.size()) return std::nullopt;
    return slots[static_cast<std::size_t>(index)];
}

// An unknown slot count also differs from 1, so it passes without a message. The shipped lists
// hold no 1, so only other counts can trigger this.
std::optional<std::string> CheckSingleSlot(std::optional<int> slots, std::string_view kind, int index) {
    if (slots != 1) return std::nullopt;
    return fmt::format("{} template {} has a single slot: a chain that reaches it empty has no slot 1 for the head "
                       "bullet's second copy (the game skips it)",
                       kind, index);
}
}  // namespace

// The two lists give the slots of each pistol and each magazine template by index. They need 8 and
// 4 entries to match the counts: for an index past a list's end SlotsOf returns nothing and the
// slot checks fall silent.
TemplateCounts ShippedTemplateCounts() {
    return {11, kShippedPistols, kShippedMagazines, kShippedRevolvers, {2, 3, 5, 7, 2, 3, 5, 7}, {3, 5, 6, 7}};
}

// An empty array name marks a problem of the whole file, a negative index one of the whole array.
// A level without a finish thus reads "source: map: no finish entry (index 11)".
std::string FormatProblem(std::string_view source, const LevelProblem& problem) {
    if (problem.array.empty()) return fmt::format("{}: {}", source, problem.what);
    if (problem.index < 0) return fmt::format("{}: {}: {}", source, problem.array, problem.what);
    return fmt::format("{}: {}[{}]: {}", source, problem.array, problem.index, problem.what);
}

std::optional<std::string> CheckMapIndex(int index, int turnsBefore, int mapTemplates) {
    // Finish pieces leave before the range test, which would reject them for having no track
    // template: with 11 templates it accepts 0 to 10.
    if (index >= piece::kFinish) return std::nullopt;
    if (index < 0) return fmt::format("track piece index {} is negative", index);
    if (index >= mapTemplates) return fmt::format("track piece index {} has no track template (0 to {})", index, mapTemplates - 1);
    if (index == piece::kRunEnd && turnsBefore == 0) return std::string("run-end piece (index 4) comes before any turn piece");
    return std::nullopt;
}

std::optional<std::string> CheckTemplateIndex(int index, int templates, std::string_view list) {
    if (index >= 0 && index < templates) return std::nullopt;
    // Kept apart because the general message would give the range as "0 to -1".
    if (templates == 0) return fmt::format("template index {} but there are no {} templates", index, list);
    return fmt::format("template index {} is outside the {} templates (0 to {})", index, list, templates - 1);
}

// With an empty array every index fails. A -1 that means "no partner" would be reported too, so
// the caller has to filter it out first, as CheckLevel does for couple and gunCouple.
std::optional<std::string> CheckReference(std::string_view key, int index, std::size_t size, std::string_view array) {
    if (index >= 0 && static_cast<std::size_t>(index) < size) return std::nullopt;
    return fmt::format("{} {} is outside \"{}\" ({} entries)", key, index, array, size);
}

std::optional<std::string_view> TargetArrayName(int type) {
    switch (type) {
        case 0: return "glass";
        case 1: return "square";
        case 2: return "targetShoot";
        case 3: return "boss";
        case 4: return "balloon";
        default: return std::nullopt;
    }
}

// The case numbers must stay in step with TargetArrayName: a type named there but absent here
// would have size 0, and each reference to it would be reported.
std::size_t TargetArraySize(const LevelData& level, int type) {
    switch (type) {
        case 0: return level.glass.size();
        case 1: return level.square.size();
        case 2: return level.targetShoot.size();
        case 3: return level.boss.size();
        case 4: return level.balloon.size();
        default: return 0;
    }
}

std::optional<std::string> CheckTarget(const TargetRef& target, const LevelData& level) {
    if (!target.hasType) return fmt::format("target (index {}) has no \"type\"", target.index);
    std::optional<std::string_view> array = TargetArrayName(target.type);
    if (!array) return fmt::format("target type {} is not one of 0 to 4", target.type);
    return CheckReference("target index", target.index, TargetArraySize(level, target.type), *array);
}

std::vector<LevelProblem> CheckLevel(const LevelData& level, const TemplateCounts& counts, CheckScope scope) {
    std::vector<LevelProblem> problems = level.notes.bounded;
    auto add = [&](std::string_view array, std::size_t index, std::optional<std::string> what) {
        // An empty result adds nothing, so a check's return value can be passed straight in.
        if (what) problems.push_back({std::string(array), static_cast<int>(index), std::move(*what)});
    };

    int turns = 0;
    int finishes = 0;
    for (std::size_t i = 0; i < level.map.size(); ++i) {
        const MapPiece& p = level.map[i];
        // Checked before the counter moves, so turns covers earlier pieces only: a turn followed
        // by a run-end piece is checked with 0, then 1, and passes.
        add("map", i, CheckMapIndex(p.index, turns, counts.map));
        // A turn that has no track template is not counted, so it cannot satisfy a later run-end
        // piece.
        if (p.index == piece::kTurn && piece::kTurn < counts.map) ++turns;
        if (p.IsFinish()) ++finishes;
    }
    for (std::size_t i = 0; i < level.portPower.size(); ++i)
        if (level.portPower[i].couple != -1)
            add("portPower", i, CheckReference("couple", level.portPower[i].couple, level.portPower.size(), "portPower"));
    for (std::size_t i = 0; i < level.gunBarrier1.size(); ++i) {
        const GunBarrier1Entry& g = level.gunBarrier1[i];
        if (auto bad = CheckTemplateIndex(g.index, counts.gunBarrier1, "pistol")) {
            add("gunBarrier1", i, std::move(bad));
            continue;  // skipped whole: its references do not matter
        }
        add("gunBarrier1", i, CheckTarget(g.target, level));
        if (g.gunCouple != -1)
            add("gunBarrier1", i, CheckReference("gunCouple", g.gunCouple, level.gunBarrier1.size(), "gunBarrier1"));
    }
    for (std::size_t i = 0; i < level.magazineGuns.size(); ++i)
        add("magazineGuns", i, CheckTemplateIndex(level.magazineGuns[i].index, counts.magazineGun, "magazine"));
    for (std::size_t i = 0; i < level.gunBarrier2.size(); ++i) {
        const GunBarrier2Entry& g = level.gunBarrier2[i];
        if (auto bad = CheckTemplateIndex(g.index, counts.gunBarrier2, "revolver")) {
            add("gunBarrier2", i, std::move(bad));
            continue;
        }
        add("gunBarrier2", i, CheckTarget(g.target, level));
        // Each magazine number is an index into level.magazineGuns and is checked on its own, so
        // one revolver can yield several problems.
        for (std::size_t k = 0; k < g.magazine.size(); ++k)
            add("gunBarrier2", i,
                CheckReference(fmt::format("magazine[{}]", k), g.magazine[k], level.magazineGuns.size(), "magazineGuns"));
    }

    if (scope == CheckScope::WholeFile) {
        for (std::size_t i = 0; i < level.gunBarrier1.size(); ++i) {
            const GunBarrier1Entry& g = level.gunBarrier1[i];
            const std::optional<int> slots = SlotsOf(counts.pistolSlots, g.index);
            // Pistol template 4 ships with 2 slots, so a targetCount of 3 is reported and 2 is
            // not. A gun whose template index is out of range has no slot count here, which keeps
            // it from being reported a second time.
            if (slots && g.targetCount > *slots)
                add("gunBarrier1", i,
                    fmt::format("targetCount {} is more than the {} slots of pistol template {}; the volley fires {}",
                                g.targetCount, *slots, g.index, *slots));
            add("gunBarrier1", i, CheckSingleSlot(slots, "pistol", g.index));
        }
        for (std::size_t i = 0; i < level.magazineGuns.size(); ++i) {
            const int index = level.magazineGuns[i].index;
            add("magazineGuns", i, CheckSingleSlot(SlotsOf(counts.magazineSlots, index), "magazine", index));
        }
        // Several are allowed: the last one wins.
        if (finishes == 0) problems.push_back({"map", -1, "no finish entry (index 11)"});
    }
    return problems;
}

}  // namespace trailshot
