// The campaign's part of the sim report: "levels", one entry per play, and "campaign", the
// totals of the whole run. Field names are read by scripts: add, never rename.

#include "app/campaign.hpp"

#include <map>

namespace trailshot {

namespace {

nlohmann::json OrNull(int value, bool known) { return known ? nlohmann::json(value) : nlohmann::json(); }

nlohmann::json LevelEntry(const LevelRecord& r) {
    nlohmann::json guns = nlohmann::json::array();
    for (const GunVisit& g : r.guns)
        guns.push_back({{"kind", g.kind}, {"index", g.index}, {"slots", g.slots}, {"chain", g.chain},
                        {"margin", g.Margin()}});
    const bool reached = r.finishChain >= 0;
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

void Campaign::Report(nlohmann::json& report) const {
    nlohmann::json levels = nlohmann::json::array();
    std::map<std::string, int> outcomes{{"win", 0}, {"skip", 0}, {"retry", 0}};
    std::map<std::string, int> upgrades{{"bullet", 0}, {"power", 0}, {"income", 0}};
    double seconds = 0;
    int earned = 0, spent = 0, damage = 0, fallen = 0, played = 0;
    for (const LevelRecord& r : levels_) {
        if (r.outcome.empty()) {
            // The level being played when the run stopped: shown, not counted.
            nlohmann::json entry = LevelEntry(r);
            entry["outcome"] = "unfinished";
            levels.push_back(entry);
            continue;
        }
        levels.push_back(LevelEntry(r));
        ++played;
        ++outcomes[r.outcome];
        for (const std::string& u : r.upgrades) ++upgrades[u];
        seconds += r.seconds;
        earned += r.GoldEarned();
        spent += r.goldSpent;
        damage += r.hpBefore - r.hpAfter;
        fallen += r.castleFell ? 1 : 0;
    }
    report["levels"] = levels;
    report["campaign"] = {
        {"asked", asked_},
        {"played", played},
        {"complete", played >= asked_},
        {"wins", outcomes["win"]},
        {"skips", outcomes["skip"]},
        {"retries", outcomes["retry"]},
        {"seconds", seconds},
        {"gold_earned", earned},
        {"gold_spent", spent},
        {"gold_banked", levels_.empty() ? 0 : levels_.back().outcome.empty() ? levels_.back().goldAtStart
                                                                              : levels_.back().goldBanked},
        {"upgrades", upgrades},
        {"castle_damage", damage},
        {"castles_fallen", fallen},
    };
}

}  // namespace trailshot
