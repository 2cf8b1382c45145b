/*
 * Writes levels to JSON with WriteLevel and reads them back with ReadLevel, to pin down what the
 * file format keeps, cuts and leaves out. SampleLevel supplies values with more decimals than the
 * export keeps, and Truncated states independently which of them must come back shortened. The
 * remaining tests look at the JSON itself, since a round trip cannot show whether a key was
 * omitted or merely read back as its default.
 */
#include "game/level/level_writer.hpp"

#include "game/level/level_reader.hpp"

#include <gtest/gtest.h>

namespace trailshot {
namespace {

// A level touching every array, with values that the exporter's cut changes.
LevelData SampleLevel() {
    // Entries are filled by position, so reordering the fields of a level struct silently changes
    // what these numbers mean.
    LevelData l;
    l.map = {{0, {0.12345f, 0, 10.98765f}, 0.0019f, 20.5555f, false},
             {1, {0, 0, 21}, 0, 0, true},
             {10, {0, 0, 40.5f}, 0, 0, true},
             {4, {30.7f, 0, 40.5f}, 90, 0, false},
             {11, {29.9999f, 0, 40.5f}, 90.12345f, 0, false}};
    l.itemBullet = {{{1.23456f, 0.5f, -0.0019f}, {0, 359.9999f, 10.0005f}}};
    // The two gates name each other by position, 1 and 0, so both references must survive the
    // trip.
    l.portPower = {{{1, 0, 30}, 0.5555f, -1, 1.23456f, 40, 1}, {{-1, 0, 30}, 0, 0, 0, -20, 0}};
    l.saw = {{{0, 0, 50.2222f}, 1, 50.123456f}};
    l.nail = {{{1, 0, 60}}};
    l.nailBoard = {{{0, 0, 70}, 45.6789f}};
    l.bulkhead = {{{0, 0, 80}, 0.123456f, 2.345678f, false, false}};
    l.turntable = {{{0, 0, 90}, 6, true}};
    l.glass = {{{0, 1, 100}, 180.5555f, 3}};
    l.square = {{{0, 1, 110}, 0, 5}};
    l.targetShoot = {{{0, 0, 120}, 270.3333f}};
    l.boss = {{{0, 0, 130}, 0, 12}};
    l.balloon = {{{0, 0, 140}, 90}};
    l.gunBarrier1 = {{1, {3, 0, 95}, 270, true, 3, -1, {true, 0, 0}}};
    l.magazineGuns = {{0, {1, 0, 96}, 0}, {2, {-1, 0, 97}, 0}};
    l.gunBarrier2 = {{0, {4, 0, 100}, 270, {true, 3, 0}, {1, 0}}};
    l.water.posX = 5;
    l.water.posZ = 80;
    l.water.scaleX = 30;
    l.water.scaleZ = 60;
    return l;
}

// What a round trip must give back: the sample with the exporter's cut applied where it applies.
LevelData Truncated(LevelData l) {
    // The level was passed by value, so cutting in place leaves the caller's sample intact for
    // comparison.
    auto cut = [](engine::Vec3& v) { v = {TruncateForExport(v.x), TruncateForExport(v.y), TruncateForExport(v.z)}; };
    for (MapPiece& p : l.map) {
        cut(p.pos);
        p.angle = TruncateForExport(p.angle);
        p.size = TruncateForExport(p.size);
        if (p.index != 0) p.size = 0;  // only straight pieces carry a size
        // Pieces of these three indices come back with angle 0 whatever they held before.
        if (p.index == 1 || p.index == 10 || p.index == 3) p.angle = 0;
    }
    // The comma joins both calls into one loop body, so position and angle are each cut for every
    // entry.
    for (auto& e : l.itemBullet) cut(e.pos), cut(e.angle);
    for (auto& e : l.portPower) cut(e.pos), e.angle = TruncateForExport(e.angle);
    for (auto& e : l.saw) cut(e.pos);
    for (auto& e : l.nail) cut(e.pos);
    for (auto& e : l.nailBoard) cut(e.pos), e.angle = TruncateForExport(e.angle);
    // Only the position is cut here; angle and centre must come back with full precision. The same
    // goes for the angles of the kinds below.
    for (auto& e : l.bulkhead) cut(e.pos);
    for (auto& e : l.turntable) cut(e.pos);
    for (auto& e : l.glass) cut(e.pos);
    for (auto& e : l.square) cut(e.pos);
    for (auto& e : l.targetShoot) cut(e.pos);
    for (auto& e : l.boss) cut(e.pos);
    for (auto& e : l.balloon) cut(e.pos);
    for (auto& e : l.gunBarrier1) cut(e.pos);
    for (auto& e : l.magazineGuns) cut(e.pos);
    for (auto& e : l.gunBarrier2) cut(e.pos);
    return l;
}

TEST(LevelWriter, RoundTripKeepsEverythingUpToTheExportersCut) {
    LevelData original = SampleLevel();
    LevelData back = ReadLevel(engine::JsonView(WriteLevel(original)));
    EXPECT_EQ(back, Truncated(original));
    // A second trip changes nothing more: cut values are fixed points of the cut.
    EXPECT_EQ(ReadLevel(engine::JsonView(WriteLevel(back))), back);
}

TEST(LevelWriter, CutsTowardZeroInSinglePrecision) {
    // Three decimals are kept. Rounding would give 1.235 here, and rounding down would give -0.002
    // on the next line.
    EXPECT_EQ(TruncateForExport(1.23456f), 1.234f);
    EXPECT_EQ(TruncateForExport(-0.0019f), -0.001f);
    EXPECT_EQ(TruncateForExport(40.5f), 40.5f);
    engine::Json j = WriteLevel(SampleLevel());
    // The double nearest 1.234 differs from 1.234f widened to double, so comparing with a plain
    // 1.234 would fail.
    EXPECT_EQ(j["itemBullet"][0]["pos"]["x"].get<double>(), static_cast<double>(1.234f))
        << "stored as the single-precision value widened to double";
    EXPECT_EQ(j["saw"][0]["center"].get<double>(), static_cast<double>(50.123456f)) << "centres are not cut";
    EXPECT_EQ(j["bulkhead"][0]["angle"].get<double>(), static_cast<double>(0.123456f)) << "bulkhead angles are raw";
    EXPECT_EQ(j["portPower"][0]["angle"].get<double>(), static_cast<double>(0.555f)) << "gate angles are cut";
}

TEST(LevelWriter, OptionalKeysOnlyWhenTheyHoldSomething) {
    LevelData level;
    // One gate and nothing else, so every other array is empty and shows whether its key is
    // written regardless.
    level.portPower = {{{0, 0, 1}, 0, 0, 0, 10, -1}};
    engine::Json j = WriteLevel(level);
    for (const char* always : {"map", "itemBullet", "saw", "water"}) EXPECT_TRUE(j.contains(always)) << always;
    for (const char* optional : {"nail", "nailBoard", "bulkhead", "turntable", "glass", "square", "targetShoot",
                                 "boss", "balloon", "gunBarrier1", "magazineGuns", "gunBarrier2"})
        EXPECT_FALSE(j.contains(optional)) << optional;
    EXPECT_FALSE(j["portPower"][0].contains("couple")) << "a gate without a couple writes no couple";
    // Leaving the key out loses nothing, because the reader turns a missing couple back into -1.
    EXPECT_EQ(ReadLevel(engine::JsonView(j)).portPower[0].couple, -1);
}

TEST(LevelWriter, UnknownTargetAndBulkheadSidesAsTheExporterWritesThem) {
    LevelData level;
    // The target has no type and index -1. Comparing the whole object proves that no type key is
    // written beside the index.
    level.gunBarrier1 = {{0, {}, 0, false, 1, -1, {false, 0, -1}}};
    // hasIsLeft is set, yet the writer must drop it, so side keys present in a file do not survive
    // being read and written again.
    level.bulkhead = {{{}, 0, 1, true, false}};
    engine::Json j = WriteLevel(level);
    EXPECT_EQ(j["gunBarrier1"][0]["target"], (engine::Json{{"index", -1}}));
    EXPECT_FALSE(j["bulkhead"][0].contains("isLeft")) << "the side keys are added to files by hand only";
}

TEST(LevelWriter, WaterIsWrittenBackAsReadWithItsExtraMembers) {
    std::string error;
    // The level is parsed rather than built by hand because tint has no field: it travels from
    // reader to writer as an extra member of water.
    auto level = ParseLevel(R"({"water": {"pos": {"x": 1, "z": 2}, "scale": {"x": 3, "z": 4}, "tint": 7}})", "Lv", &error);
    ASSERT_TRUE(level) << error;
    EXPECT_EQ(WriteLevel(*level)["water"]["tint"], 7);
}

}  // namespace
}  // namespace trailshot
