// World services: set by whoever owns them, found by type; a service set as const is handed out
// only as const.

#include "engine/core/world.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct Choice {
    int level = 0;
};

TEST(WorldServices, AConstServiceIsNeverHandedOutAsMutable) {
    World world;
    const Choice fixed{3};
    world.SetService<const Choice>(&fixed);
    EXPECT_EQ(world.GetService<const Choice>(), &fixed);
    EXPECT_EQ(world.GetService<Choice>(), nullptr) << "no way to write through a const service";

    Choice mine{4};
    world.SetService(&mine);
    EXPECT_EQ(world.GetService<Choice>(), &mine);
    EXPECT_EQ(world.GetService<const Choice>(), &fixed) << "the const one still answers const readers";
    world.SetService<const Choice>(nullptr);
    EXPECT_EQ(world.GetService<const Choice>(), &mine) << "a mutable service also reads as const";
}

}  // namespace
}  // namespace engine
