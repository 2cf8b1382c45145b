#include "game/build/level_builder.hpp"

#include "engine/core/camera.hpp"
#include "engine/core/world.hpp"
#include "engine/settings/settings_store.hpp"
#include "engine/util/log.hpp"
#include "engine/util/random.hpp"
#include "engine/util/resources.hpp"
#include "engine/util/text_file.hpp"
#include "game/base/saved_progress.hpp"
#include "game/base/text_overflow.hpp"
#include "game/finish/finish_pool.hpp"
#include "game/finish/tower.hpp"
#include "game/build/gen_data.hpp"
#include "game/level/level_check.hpp"
#include "game/level/level_choice.hpp"
#include "game/level/level_reader.hpp"
#include "game/run/bullets.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_logic.hpp"
#include "game/run/mng_pool.hpp"
#include "game/run/player.hpp"
#include "game/run/ui_play.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace trailshot {

namespace {

// Track layout constants the run length and the castle placement are measured with.
constexpr float kRunEndInset = 0.7f;
constexpr float kFirstTurnInset = 0.5f;
constexpr float kSecondTurnInset = 1.0f;
constexpr float kTowerDistance = 62.6f;
constexpr float kWaterHeight = -4.5f;
// A left first turn mirrors the corner model and moves the turn pivot to the left corner.
constexpr engine::Vec3 kLeftCornerScale{-1.896986f, 1.896986f, 1.896986f};
constexpr engine::Vec3 kLeftPivot{-4.747896f, 0, -4.747896f};

void SetYaw(engine::Object& o, float yaw) {
    engine::Vec3 e = o.EulerAngles();
    o.SetEulerAngles({e.x, yaw, e.z});
}

int ReadInt(const engine::World& world, IntKey key) {
    const engine::SettingsStore* store = world.GetService<engine::SettingsStore>();
    return store ? store->GetInt(key.name, key.defaultValue) : key.defaultValue;
}

}  // namespace

void LevelBuilder::Start() {
    // A tool may ask for a level of its own; players always get the saved one.
    if (const auto* choice = GetWorld().GetService<const LevelChoice>()) {
        MngLogic* run = Mng::ins ? Mng::ins->logic.Get() : nullptr;
        if (choice->edit && run) {
            run->isEditMap = true;
            run->scaleMap = choice->scale;
        }
        if (choice->file) {
            LoadLevelFile(*choice->file);
            return;
        }
        if (choice->level) {
            LoadLevel(*choice->level);
            return;
        }
    }
    LoadLevel(ReadInt(GetWorld(), saved::kIndexLv));
}

void LevelBuilder::LoadLevelFile(const std::filesystem::path& path) {
    std::string error;
    const std::string name = path.string();
    std::optional<std::string> text = engine::ReadTextFile(path, &error);
    std::optional<LevelData> level = text ? ParseLevel(*text, name, &error) : std::nullopt;
    if (!level) {
        // The reason already names the file.
        engine::Log::Error("{}; building level {} instead", error, kFallbackLevel);
        LoadLevel(kFallbackLevel);
        levelFallback = true;
        return;
    }
    levelBuilt = name;
    CreateMap(*level, name);
}

void LevelBuilder::LoadLevel(int n) {
    const engine::Resources* resources = GetWorld().GetService<engine::Resources>();
    auto load = [&](int number, std::string& name, std::string& error) -> std::optional<LevelData> {
        name = "Map/Lv" + std::to_string(number);
        if (!resources) {
            error = name + ": no resources to load the level from";
            return std::nullopt;
        }
        std::optional<std::string> text = resources->LoadText(name, &error);
        if (!text) return std::nullopt;
        return ParseLevel(*text, name, &error);
    };
    std::string name, error;
    std::optional<LevelData> level = load(n, name, error);
    if (!level && n != kFallbackLevel) {
        engine::Log::Error("{}; building level {} instead", error, kFallbackLevel);
        level = load(kFallbackLevel, name, error);
        levelFallback = true;
    }
    if (!level) {
        engine::Log::Error("{}; building an empty level", error);
        level.emplace();
        levelFallback = true;
        name.clear();
    }
    levelBuilt = name;
    CreateMap(*level, name.empty() ? std::string_view("empty level") : std::string_view(name));
}

void LevelBuilder::CreateMap(const LevelData& level, std::string_view source) {
    MngPool* pool = Mng::ins ? Mng::ins->pool.Get() : nullptr;
    if (!pool) {
        engine::Log::Error("{}: no pools in the scene to build the level from", source);
        return;
    }
    MngLogic* run = Mng::ins->logic.Get();
    if (!run) {
        engine::Log::Error("{}: no run state in the scene to build the level for", source);
        return;
    }
    // The run state the build reads and fills in.
    const engine::Ref<Player>& player = run->player;
    const engine::Ref<engine::Object>& finish = run->finish;
    const engine::Ref<engine::Object>& water = run->water;
    std::vector<engine::Ref<engine::Object>>& turns = run->turns;
    float& metters = run->metters;
    const bool isEditMap = run->isEditMap;
    const float scaleMap = run->scaleMap;
    const int bulletInfo = run->bulletInfo;
    const TemplateCounts counts = pool->Counts();
    for (const LevelProblem& problem : CheckLevel(level, counts)) engine::Log::Error("{}", FormatProblem(source, problem));

    engine::World& world = GetWorld();
    engine::SettingsStore* store = world.GetService<engine::SettingsStore>();

    // 1. Which castle stands at the end.
    int towerModel = 0;
    if (store) {
        SavedProgress progress(*store);
        towerModel = ChooseTowerModel(progress, engine::GlobalRandom());
    } else {
        towerModel = engine::GlobalRandom().RangeInt(0, saved::kTowerModelCount - 1);
    }

    // The edit-mode builder stretches the level along its stretches.
    const float s = isEditMap ? scaleMap : 1.0f;
    int levelTurns = 0;
    for (const MapPiece& p : level.map)
        if (p.index == piece::kTurn && !CheckMapIndex(p.index, 1, counts.map)) ++levelTurns;
    auto elementPos = [&](engine::Vec3 p) {
        if (levelTurns > 0) p.x *= s;
        p.z *= s;
        return p;
    };

    // 2. Track and turns.
    int turnCount = 0;
    bool leftTrack = false;
    const engine::Vec3 runnerStart = player ? player->GetObject().Position() : engine::Vec3(0);
    for (const MapPiece& entry : level.map) {
        if (entry.IsFinish()) {
            if (finish) {
                finish->SetPosition({entry.pos.x * s, entry.pos.y, entry.pos.z * s});
                SetYaw(*finish, entry.angle);
            }
            continue;
        }
        if (CheckMapIndex(entry.index, turnCount, counts.map)) continue;  // reported above
        engine::Object* p = pool->GetMap(entry.index);
        if (!p) continue;
        engine::Vec3 at = entry.pos;
        if (turnCount > 0) at.x *= s;
        at.z *= s;
        p->SetPosition(at);
        switch (entry.index) {
            case piece::kStraight:
                SetYaw(*p, entry.angle);
                p->SetLocalScale({8, 1, entry.size * s});
                break;
            case piece::kRunEnd: {
                SetYaw(*p, entry.angle);
                engine::Object* last = turns.empty() ? nullptr : turns.back().Get();
                if (last) {
                    metters += turnCount == 1 ? std::fabs(p->Position().x - last->Position().x) - kRunEndInset
                                              : std::fabs(p->Position().z - last->Position().z) - kRunEndInset;
                }
                break;
            }
            case piece::kHalfLine:
                if (entry.isLeft) {
                    if (LineHalf* line = p->GetComponentInChildren<LineHalf>(true)) line->Init(true);
                }
                break;
            case 3:
                break;
            case piece::kTurn: {
                if (entry.isLeft) {
                    engine::Object* trigger = p->ChildCount() > 1 ? p->Child(1) : nullptr;
                    if (turnCount == 0) {
                        if (p->ChildCount() > 0) p->Child(0)->SetLocalScale(kLeftCornerScale);
                        if (trigger && trigger->ChildCount() > 0) trigger->Child(0)->SetLocalPosition(kLeftPivot);
                    }
                    if (trigger) trigger->SetTag("Left");
                    leftTrack = true;
                }
                if (turnCount == 0) {
                    metters += std::fabs(p->Position().z - runnerStart.z) - kFirstTurnInset;
                } else if (turnCount == 1 && !turns.empty() && turns.back()) {
                    metters += std::fabs(p->Position().x - turns.back()->Position().x) - kSecondTurnInset;
                }
                turns.emplace_back(p);
                ++turnCount;
                break;
            }
            default:
                SetYaw(*p, entry.angle);
                break;
        }
    }

    // 3. Bullet pickups.
    for (const ItemBulletEntry& e : level.itemBullet) {
        if (BulletItem* b = pool->GetBulletItem()) {
            b->GetObject().SetPosition(elementPos(e.pos));
            b->GetObject().SetEulerAngles(e.angle);
        }
    }

    // 4. Power gates, then their couples.
    std::vector<PowerPort*> gates;
    gates.reserve(level.portPower.size());
    for (const PortPowerEntry& e : level.portPower) {
        PowerPort* g = pool->GetPowerPort();
        gates.push_back(g);
        if (!g) continue;
        g->GetObject().SetPosition(elementPos(e.pos));
        SetYaw(g->GetObject(), e.angle);
        g->stateMove = e.stateMove;
        g->center = e.center;
        g->Init(e.power);
    }
    for (std::size_t a = 0; a < level.portPower.size(); ++a) {
        int b = level.portPower[a].couple;
        if (b < 0 || static_cast<std::size_t>(b) >= gates.size() || !gates[a]) continue;
        gates[a]->couple = gates[static_cast<std::size_t>(b)];
    }

    // 5. Saws.
    std::vector<engine::Object*> saws;
    for (const SawEntry& e : level.saw) {
        Saw* saw = pool->GetSaw();
        if (!saw) continue;
        saw->GetObject().SetPosition(elementPos(e.pos));
        saw->stateMove = e.stateMove;
        saw->center = e.center * s;
        saws.push_back(&saw->GetObject());
    }
    // 6. Nail boards.
    for (const PlacedEntry& e : level.nailBoard) {
        if (NailBoard* board = pool->GetNailBoard()) {
            board->GetObject().SetPosition(elementPos(e.pos));
            board->GetObject().SetEulerAngles({0, e.angle, 0});
        }
    }
    // 7. Nails.
    for (const NailEntry& e : level.nail) {
        if (Nail* nail = pool->GetNail()) nail->GetObject().SetPosition(elementPos(e.pos));
    }
    // 8. Turntables.
    for (const TurntableEntry& e : level.turntable) {
        Turntable* t = pool->GetTurntable();
        if (!t) continue;
        t->GetObject().SetPosition(elementPos(e.pos));
        t->count = e.count;
        t->isBullet = e.isBullet;
        t->Init();
    }
    // 9. Bulkheads: the side keys count by presence alone.
    for (const BulkheadEntry& e : level.bulkhead) {
        Bulkhead* b = pool->GetBulkhead();
        if (!b) continue;
        engine::Object& o = b->GetObject();
        o.SetPosition(elementPos(e.pos));
        SetYaw(o, e.angle);
        engine::Vec3 scale = o.LocalScale();
        o.SetLocalScale({e.scale, scale.y, scale.z});
        if (e.hasIsLeft) {
            b->isLeft = false;
        } else if (e.hasIsRight) {
            b->isRight = false;
        }
        b->Init();
    }
    // 10, 11. Glass panes and crates.
    auto placeCounted = [&](const std::vector<CountedEntry>& entries, auto get) {
        std::vector<engine::Object*> placed;
        for (const CountedEntry& e : entries) {
            BarrierCount* barrier = get();
            placed.push_back(barrier ? &barrier->GetObject() : nullptr);
            if (!barrier) continue;
            barrier->GetObject().SetPosition(elementPos(e.pos));
            SetYaw(barrier->GetObject(), e.angle);
            barrier->Init(e.hp);
        }
        return placed;
    };
    std::vector<engine::Object*> glasses = placeCounted(level.glass, [&] { return pool->GetGlass(); });
    std::vector<engine::Object*> squares = placeCounted(level.square, [&] { return pool->GetSquare(); });
    // 12. Target boards.
    std::vector<TargetShoot*> targets;
    for (const PlacedEntry& e : level.targetShoot) {
        TargetShoot* t = pool->GetTargetShoot();
        targets.push_back(t);
        if (!t) continue;
        t->GetObject().SetPosition(elementPos(e.pos));
        SetYaw(t->GetObject(), e.angle);
    }
    // 13. Bosses.
    std::vector<Boss*> bosses;
    for (const BossEntry& e : level.boss) {
        Boss* b = pool->GetBoss();
        bosses.push_back(b);
        if (!b) continue;
        b->GetObject().SetPosition(elementPos(e.pos));
        SetYaw(b->GetObject(), e.angle);
        b->count = e.count;
        b->Init();
    }
    // 14. Balloon clusters.
    std::vector<Balloons*> balloonList;
    for (const PlacedEntry& e : level.balloon) {
        Balloons* b = pool->GetBalloons();
        balloonList.push_back(b);
        if (!b) continue;
        b->GetObject().SetPosition(elementPos(e.pos));
        SetYaw(b->GetObject(), e.angle);
    }

    // What a gun aims at; nothing (keep the template's) for a reference that is not valid.
    auto resolveTarget = [&](const TargetRef& ref) -> std::optional<engine::Object*> {
        if (CheckTarget(ref, level)) return std::nullopt;
        auto i = static_cast<std::size_t>(ref.index);
        switch (static_cast<TargetType>(ref.type)) {
            case TargetType::Glass: return glasses[i];
            case TargetType::Square: return squares[i];
            case TargetType::TargetShoot: return targets[i] ? targets[i]->target.Get() : nullptr;
            case TargetType::Boss: return bosses[i] ? bosses[i]->target.Get() : nullptr;
            case TargetType::Balloon: return balloonList[i] ? &balloonList[i]->GetObject() : nullptr;
        }
        return std::nullopt;
    };

    // 15. Pistols, then their couples (by file position).
    std::vector<GunBarrier1*> pistols;
    for (const GunBarrier1Entry& e : level.gunBarrier1) {
        GunBarrier1* gun = CheckTemplateIndex(e.index, counts.gunBarrier1, "pistol") ? nullptr : pool->GetGunBarrier1(e.index);
        pistols.push_back(gun);
        if (!gun) continue;
        gun->GetObject().SetPosition(elementPos(e.pos));
        SetYaw(gun->GetObject(), e.angle);
        gun->targetCount = e.targetCount;
        if (auto target = resolveTarget(e.target)) gun->target = *target;
        gun->Init(e.isLeft);
    }
    for (std::size_t a = 0; a < level.gunBarrier1.size(); ++a) {
        int b = level.gunBarrier1[a].gunCouple;
        if (!pistols[a] || b < 0 || static_cast<std::size_t>(b) >= pistols.size()) continue;
        pistols[a]->gunCouple = pistols[static_cast<std::size_t>(b)];
    }
    // 16. Magazines.
    std::vector<MagazineGun*> magazines;
    for (const MagazineGunEntry& e : level.magazineGuns) {
        MagazineGun* m =
            CheckTemplateIndex(e.index, counts.magazineGun, "magazine") ? nullptr : pool->GetMagazineGun(e.index);
        magazines.push_back(m);
        if (!m) continue;
        m->GetObject().SetPosition(elementPos(e.pos));
        SetYaw(m->GetObject(), e.angle);
        m->Init();
    }
    // 17. Revolvers.
    for (const GunBarrier2Entry& e : level.gunBarrier2) {
        if (CheckTemplateIndex(e.index, counts.gunBarrier2, "revolver")) continue;
        GunBarrier2* gun = pool->GetGunBarrier2(e.index);
        if (!gun) continue;
        gun->GetObject().SetPosition(elementPos(e.pos));
        SetYaw(gun->GetObject(), e.angle);
        gun->magazines.assign(e.magazine.size(), nullptr);
        if (auto target = resolveTarget(e.target)) gun->target = *target;
        for (std::size_t k = 0; k < e.magazine.size(); ++k) {
            int m = e.magazine[k];
            if (m >= 0 && static_cast<std::size_t>(m) < magazines.size()) gun->magazines[k] = magazines[static_cast<std::size_t>(m)];
        }
        gun->Init();
    }

    // 18. The exporter writes the loaded level's water back unchanged.
    GenData::water = level.water.raw;

    // 19. The castle, facing down the last stretch.
    FinishPool* finishPool = Mng::ins->finishPool.Get();
    if (!finishPool) engine::Log::Error("{}: no finish pool in the scene to place the castle from", source);
    if (Tower* t = finishPool ? finishPool->GetTower(towerModel) : nullptr) {
        run->tower = t;
        t->Init(turnCount, leftTrack);
        const engine::Vec3 f = finish ? finish->Position() : engine::Vec3(0);
        engine::Object& o = t->GetObject();
        const float y = o.Position().y;
        if (turnCount == 1) {
            o.SetPosition({f.x + kTowerDistance, y, f.z});
            o.SetEulerAngles({0, leftTrack ? 180.0f : 0.0f, 0});
        } else {
            o.SetPosition({f.x, y, f.z - kTowerDistance});
            o.SetEulerAngles({0, 90, 0});
        }
    }

    // 20. A replay restarts at the last turn the runner had passed.
    if (UIPlay::countTurn >= 0) {
        std::vector<engine::Object*> bossObjects;
        for (Boss* b : bosses)
            if (b) bossObjects.push_back(&b->GetObject());
        RestartAtCheckpoint(*run, source, leftTrack, bossObjects, saws);
    }

    // 21. The water plane.
    if (water) {
        water->SetPosition({level.water.posX, kWaterHeight, level.water.posZ});
        water->SetLocalScale({level.water.scaleX, 1, level.water.scaleZ});
    }

    // Enough idle chain bullets for every bullet the level can give (its pickups, turntable rings
    // included, and the starting bullets), made now rather than one per pickup during the run, so
    // the run's frames never copy a template.
    pool->WarmChain(pool->bulletItems.size() + static_cast<std::size_t>(std::max(0, bulletInfo)) + 1);
    pool->WarmRunPools();
}

void LevelBuilder::RestartAtCheckpoint(MngLogic& run, std::string_view source, bool leftTrack,
                                       const std::vector<engine::Object*>& bosses,
                                       const std::vector<engine::Object*>& saws) {
    const engine::Ref<Player>& player = run.player;
    const std::vector<engine::Ref<engine::Object>>& turns = run.turns;
    const engine::Ref<engine::Object>& light = run.light;
    const int c = UIPlay::countTurn;
    UIPlay::countTurn = -1;  // used once
    if (c < 1 || static_cast<std::size_t>(c) > turns.size() || !player) {
        engine::Log::Error("{}: turn checkpoint {} does not fit a level with {} turns; starting from the start",
                           source, c, turns.size());
        return;
    }
    const TurnDirection dir = UIPlay::dirTurn;
    const float dy = static_cast<float>(dir.y);
    const float h = UIPlay::yReload;
    const float w = player->witdhRoad;
    engine::Object* last = turns[static_cast<std::size_t>(c - 1)].Get();
    if (!last) return;
    const engine::Vec3 t = last->Position();
    engine::Object& runner = player->GetObject();
    engine::Camera* camera = engine::Camera::Main(GetWorld());

    if (dir.x == -1) {
        runner.SetPosition({t.x, h, t.z - 8 * dy});
        engine::Vec3 r = runner.Position();
        if (camera) camera->GetObject().SetPosition({r.x + 1.8f * dy, r.y + 8, r.z - 12 * dy});
        player->xGround = r.x;
    } else {
        runner.SetPosition({t.x - 8 * dy, h, t.z});
        engine::Vec3 r = runner.Position();
        if (camera) camera->GetObject().SetPosition({r.x - 12 * dy, r.y + 8, r.z - 1.8f * dy});
        player->xGround = r.z;
    }
    const float fc = static_cast<float>(c);
    if (camera) camera->GetObject().SetEulerAngles({15, leftTrack ? 85 - 90 * fc : 90 * fc - 95, 0});
    if (light) light->SetEulerAngles({45, leftTrack ? 90 - 90 * fc : 90 * fc - 90, 0});

    // Bosses and saws already passed stay hidden.
    auto passed = [&](const engine::Vec3& e, int i) {
        engine::Object* turn = turns[static_cast<std::size_t>(i)].Get();
        if (!turn) return false;
        engine::Vec3 ti = turn->Position();
        if (i == 0) return ti.x - w <= e.x && e.x <= ti.x + w && e.z <= ti.z;
        bool across = ti.z - w <= e.z && e.z <= ti.z + w;
        return across && (dir.y == 1 ? e.x <= ti.x : e.x >= ti.x);
    };
    for (int i = 0; i < c; ++i) {
        for (engine::Object* b : bosses)
            if (passed(b->Position(), i)) b->SetActive(false);
        for (engine::Object* saw : saws)
            if (passed(saw->Position(), i)) saw->SetActive(false);
    }
    player->dirTurn = dir;
    player->countTurn = c - 1;
}

}  // namespace trailshot
