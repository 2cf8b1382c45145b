// The campaign's part of the sim report: "levels", one entry per play, and "campaign", the
// totals of the whole run. Field names are read by scripts: add, never rename.

#include "app/campaign.hpp"

namespace trailshot {

namespace {

// Null keeps "not known" apart from a real 0. The value is ignored when known is false, so callers
// may pass any filler.
nlohmann::json OrNull(int value, bool known) { return known ? nlohmann::json(value) : nlohmann::json(); }

nlohmann::json LevelEntry(const LevelRecord& r) {
    nlohmann::json guns = nlohmann::json::array();
    for (const GunVisit& g : r.guns)
        guns.push_back({{"kind", g.kind}, {"index", g.index}, {"slots", g.slots}, {"chain", g.chain},
                        {"margin", g.Margin()}});
    // Finishing with no bullets still counts as reached: the chain is written as 0, not null.
    const bool reached = r.finishChain >= 0;
    // The first gun's margin can be negative: 4 bullets arriving at a gun with 6 slots give -2. A
    // level without guns writes null.
    return {
        {"level", r.number},
        {"index_lv", r.indexLv},
        {"file", r.file},
        {"outcome", r.outcome},
        {"seconds", r.seconds},
        {"upgrades", r.upgrades},
        {"gold", {{"at_start", r.goldAtStart}, {"spent", r.goldSpent}, {"run", r.goldRun},
                  {"earned", r.GoldEarned()}, {"banked", r.goldBanked}}},
        {"guns", guns},
        {"margin_first_gun", OrNull(r.guns.empty() ? 0 : r.guns.front().Margin(), !r.guns.empty())},
        {"finish", {{"reached", reached}, {"chain", OrNull(r.finishChain, reached)}, {"weapon", r.weapon},
                    {"hits", r.hits}}},
        {"margin_finish", OrNull(r.finishChain, reached)},
        {"castle", {{"number", r.castleNumber}, {"model", r.castleModel}, {"hp_before", r.hpBefore},
                    {"hp_after", r.hpAfter}, {"damage", r.hpBefore - r.hpAfter}, {"fell", r.castleFell}}},
    };
}

}  // namespace

// Lists only the records still kept, so after a long run "levels" can be shorter than "played";
// "levels_dropped" tells how many were let go.
void Campaign::Report(nlohmann::json& report) const {
    nlohmann::json levels = nlohmann::json::array();
    for (const LevelRecord& r : levels_) {
        // Only the JSON copy is changed; the record keeps its empty outcome, which the check for a
        // level in play below relies on.
        nlohmann::json entry = LevelEntry(r);
        // The level being played when the run stopped: shown, not counted.
        if (r.outcome.empty()) entry["outcome"] = "unfinished";
        levels.push_back(std::move(entry));
    }
    report["levels"] = levels;
    const CampaignTotals& t = totals_;
    // Only the last record can be open. The totals learn a balance when a level ends, so during
    // play the gold banked at that level's start is reported instead.
    const bool playing = !levels_.empty() && levels_.back().outcome.empty();
    report["campaign"] = {
        {"asked", asked_},
        {"played", t.played},
        {"complete", t.played >= asked_},
        {"wins", t.wins},
        {"skips", t.skips},
        {"retries", t.retries},
        {"seconds", t.seconds},
        {"gold_earned", t.goldEarned},
        {"gold_spent", t.goldSpent},
        {"gold_banked", playing ? levels_.back().goldAtStart : t.goldBanked},
        {"upgrades", {{"bullet", t.bullet}, {"power", t.power}, {"income", t.income}}},
        {"castle_damage", t.castleDamage},
        {"castles_fallen", t.castlesFallen},
        {"levels_dropped", t.levelsDropped},
    };
}

}  // namespace trailshot
