// Power gates: their looks from the value, the runner taking one by coming close, couples.

#include "game/run/power_port.hpp"
#include "tests/game/run/track_fixture.hpp"

namespace trailshot::testing {
namespace {

// Builds small levels from JSON, places the runner by hand beside the power gates and steps
// frames, so that proximity alone decides what is taken. The results are read from the run's power
// total, the count of sounds played and whether each gate is still open. A gate's looks are
// checked straight after the build, before the runner is moved. The last test drives the pop-up
// directly from the pool, without a gate.
class PowerPortTest : public TrackFixture {
protected:
    void MoveRunner(engine::Vec3 to) { runner->GetObject().SetPosition(to); }
    PowerPort* Gate(std::size_t i) { return pool->powerPorts.at(i).Get(); }
};

TEST_F(PowerPortTest, GateOfZeroKeepsItsLookPlaysTheNegativeSoundAndChangesNothing) {
    BuildLevel(R"({"portPower": [{"pos": {"x": 0, "y": 0, "z": 10}, "angle": 0, "power": 0}]})");
    PowerPort* gate = Gate(0);
    EXPECT_EQ(gate->powerText->text, "0");
    EXPECT_EQ(gate->title->text, "Power Down") << "the authored caption stays";
    EXPECT_EQ(gate->light->GetComponent<Look>()->mesh, "gate_panel_negative");
    EXPECT_EQ(gate->top->GetComponent<Look>()->color, (engine::Color{0.86f, 0.2f, 0.2f, 1}));
    // Read after the build, so the checks below measure only the change, whatever power the level
    // starts with.
    const int power = logic->powerInfo;

    MoveRunner({0, 0, 7.5f});
    Step();
    EXPECT_EQ(CountSound(5), 1);
    EXPECT_EQ(CountSound(6), 0);
    EXPECT_EQ(logic->powerInfo, power);
    // A gate worth nothing is still used up by being reached.
    EXPECT_FALSE(gate->IsOpen());
}

TEST_F(PowerPortTest, PositiveGateShowsPowerUpAndAddsItsValueOnce) {
    BuildLevel(R"({"portPower": [{"pos": {"x": 0, "y": 0, "z": 10}, "angle": 0, "power": 50}]})");
    PowerPort* gate = Gate(0);
    EXPECT_EQ(gate->powerText->text, "+50");
    EXPECT_EQ(gate->title->text, "Power Up");
    EXPECT_EQ(gate->light->GetComponent<Look>()->mesh, gate->spLightBlue);
    EXPECT_EQ(gate->top->GetComponent<Look>()->color, (engine::Color{0, 0.71f, 0.86f, 1}));
    const int power = logic->powerInfo;

    MoveRunner({0, 0, 9});
    // Thirty frames at 1 unit from the gate: a second take would give +100 and a second sound.
    Step(30);
    EXPECT_EQ(logic->powerInfo, power + 50) << "taken once, however long the runner stays near";
    EXPECT_EQ(CountSound(6), 1);
}

TEST_F(PowerPortTest, OfTwoCoupledGatesOnlyTheFirstReachedIsTaken) {
    // Each gate names the other by its index in the array, so the link runs both ways.
    BuildLevel(R"({"portPower": [{"pos": {"x": -2, "y": 0, "z": 10}, "angle": 0, "power": 30, "couple": 1},
                                 {"pos": {"x": 2, "y": 0, "z": 10}, "angle": 0, "power": -40, "couple": 0}]})");
    const int power = logic->powerInfo;
    MoveRunner({-1.5f, 0, 8});  // 2.1 from the left gate, 4 from the right one
    Step();
    EXPECT_EQ(logic->powerInfo, power + 30);
    EXPECT_FALSE(Gate(0)->IsOpen());
    EXPECT_FALSE(Gate(1)->IsOpen()) << "taking one closes its couple";

    // Without this wait the debounce alone could keep the second gate from being taken, and the
    // check would prove nothing about closing.
    StepSeconds(0.5);  // past the debounce
    MoveRunner({2, 0, 10});
    // The runner stands on the -40 gate; had it been taken, the total would be power - 10.
    Step(10);
    EXPECT_EQ(logic->powerInfo, power + 30) << "the closed couple no longer tests proximity";
    EXPECT_EQ(CountSound(5), 0);
}

TEST_F(PowerPortTest, ATieBetweenCoupledGatesGoesToTheCouple) {
    // Only the first gate names a couple here.
    BuildLevel(R"({"portPower": [{"pos": {"x": -2, "y": 0, "z": 10}, "angle": 0, "power": 30, "couple": 1},
                                 {"pos": {"x": 2, "y": 0, "z": 10}, "angle": 0, "power": 70}]})");
    const int power = logic->powerInfo;
    // Both are sqrt(2² + 2²) = 2.83 away. A total of +30 would mean the naming gate won, +100 that
    // both were taken.
    MoveRunner({0, 0, 8});  // as near to one as to the other
    Step();
    EXPECT_EQ(logic->powerInfo, power + 70);
}

TEST_F(PowerPortTest, PopupShowsTheChangeInWhiteOrRed) {
    BuildLevel("{}");
    struct Case {
        int value;
        const char* text;
        engine::Color colour;
    };
    // Zero falls on the red side and has no sign; only the positive value gets white and a plus.
    for (const Case& c : {Case{25, "+25", {1, 1, 1, 1}}, Case{0, "0", {1, 0, 0, 1}}, Case{-10, "-10", {1, 0, 0, 1}}}) {
        EffAddPower* popup = pool->GetEffAddPower();
        popup->Init(c.value);
        EXPECT_EQ(popup->text->text, c.text);
        EXPECT_EQ(popup->text->color, c.colour) << c.value;
        EXPECT_TRUE(popup->GetObject().ActiveSelf());
        popup->End();
        EXPECT_FALSE(popup->GetObject().ActiveSelf());
    }
}

}  // namespace
}  // namespace trailshot::testing
