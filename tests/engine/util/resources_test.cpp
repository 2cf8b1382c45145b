/*
 * Exercises resource lookup on real files: a name without its extension is resolved against an
 * ordered list of root folders, and the first root holding a regular file wins. Loading reports
 * failure through an empty result plus an error text, which the tests inspect for the resource
 * name and the cause. Name validation comes first and keeps lookups inside the roots. The last
 * tests cover how the default roots are found from the command line and the executable's path.
 */
#include "engine/util/resources.hpp"

#include "engine/util/text_file.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Two search roots in a fresh temporary folder, the first overriding the second.
class ResourcesTest : public testing::Test {
protected:
    void SetUp() override {
        // Lv3 exists under both roots with different content, so the text returned shows which
        // root was used; Lv4 exists only in the second and proves the fallback.
        Write("override/Map/Lv3.json", R"({"map": []})");
        Write("assets/Map/Lv3.json", R"({"from": "assets"})");
        Write("assets/Map/Lv4.json", R"({"from": "assets"})");
        Write("assets/Map/Broken.json", R"({"map": [)");
        Write("assets/Texts/About.txt", "Trailshot");
        // Lies beside the roots, so a name such as "../outside" would find a real file if it were
        // let through.
        Write("outside.json", "{}");
        resources_.SetRoots({base_ / "override", base_ / "assets"});
    }

    void Write(const fs::path& relative, std::string_view text) {
        // An ofstream does not create missing parent folders.
        fs::create_directories((base_ / relative).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // test reads it.
        std::ofstream(base_ / relative) << text;
    }

    // Must stay declared before base_, which is initialised from it.
    testsupport::TempDir temp_;
    const fs::path base_ = temp_.Path();
    Resources resources_;
};

TEST_F(ResourcesTest, FindsJsonByNameInTheFirstRootThatHasIt) {
    std::string error;
    EXPECT_EQ(resources_.LoadText("Map/Lv3", &error), R"({"map": []})") << error;
    EXPECT_EQ(resources_.LoadText("Map/Lv4", &error), R"({"from": "assets"})") << error;
    EXPECT_EQ(resources_.LoadText("Texts/About", ".txt", &error), "Trailshot") << error;

    const std::optional<Json> level = resources_.LoadJson("Map/Lv4", &error);
    ASSERT_TRUE(level) << error;
    EXPECT_EQ(JsonView(*level).String("from"), "assets");
}

TEST_F(ResourcesTest, MissingResourceNamesTheNameAndTheFolders) {
    std::string error;
    EXPECT_FALSE(resources_.LoadText("Map/Lv99", &error));
    EXPECT_NE(error.find("\"Map/Lv99\""), std::string::npos) << error;
    EXPECT_NE(error.find("not found"), std::string::npos) << error;
    EXPECT_NE(error.find((base_ / "assets").string()), std::string::npos) << error;

    // A default-constructed Resources has no roots and reports that instead of a missing file.
    EXPECT_FALSE(Resources().LoadText("Map/Lv3", &error));
    EXPECT_NE(error.find("no search folders"), std::string::npos) << error;
}

TEST_F(ResourcesTest, ADirectoryIsNotAResource) {
    // The folder carries the .json suffix because LoadText appends it: "Folder" resolves to an
    // entry that exists but is no regular file.
    fs::create_directories(base_ / "assets/Folder.json");
    std::string error;
    EXPECT_FALSE(resources_.LoadText("Folder", &error));
    EXPECT_NE(error.find("not found"), std::string::npos) << error;
}

TEST_F(ResourcesTest, BrokenJsonNamesTheResource) {
    std::string error;
    EXPECT_FALSE(resources_.LoadJson("Map/Broken", &error));
    EXPECT_NE(error.find("\"Map/Broken\""), std::string::npos) << error;
    EXPECT_NE(error.find("not JSON"), std::string::npos) << error;
}

TEST_F(ResourcesTest, NamesThatCouldLeaveTheRootsAreRejected) {
    // Covers empty names, absolute paths, parent and current folder parts, backslashes, empty
    // parts, a drive prefix and a control character.
    for (const char* name : {"", "/etc/passwd", "../outside", "Map/../../outside", "Map\\Lv3", "Map//Lv3",
                             "Map/", "./Map/Lv3", "Map/./Lv3", "C:/Map/Lv3", "Map/Lv3\n", ".."}) {
        std::string error;
        EXPECT_FALSE(resources_.LoadText(name, &error)) << name;
        EXPECT_NE(error.find("invalid name"), std::string::npos) << name << ": " << error;
    }
    std::string error;
    // The extension also becomes part of the path, so it is checked separately from the name.
    EXPECT_FALSE(resources_.LoadText("Map/Lv3", "/../../outside", &error));
    EXPECT_NE(error.find("invalid extension"), std::string::npos) << error;
}

TEST(ResourceName, AcceptsOrdinaryNames) {
    // Dots are refused only as a whole path part; inside one, as in "c..d", they are ordinary
    // characters.
    for (const char* name : {"Map/Lv3", "Lv3", "Map/Lv 3", "a.b/c..d", "UI/Home/Title"}) {
        std::string reason;
        EXPECT_TRUE(IsValidResourceName(name, &reason)) << name << ": " << reason;
    }
}

TEST(ResourceRoots, CommandLineFirstThenAssetsUpFromTheExecutable) {
    const testsupport::TempDir temp;
    const fs::path base = temp.Path();
    fs::create_directories(base / "repo/assets");
    fs::create_directories(base / "repo/build/bin/assets");
    fs::create_directories(base / "repo/build/bin/deeper");

    // Neither "mine" nor the executable exists here. The given folder is listed anyway, while the
    // walk upwards adds just the assets folders it finds, nearest first; "deeper" has none and
    // adds nothing.
    const auto roots = Resources::DefaultRoots(base / "mine", base / "repo/build/bin/deeper/game");
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(roots[0], base / "mine");
    EXPECT_EQ(roots[1], base / "repo/build/bin/assets");
    EXPECT_EQ(roots[2], base / "repo/assets");
}

TEST(ResourceRoots, TheTestBinaryFindsTheSourceTreeAssets) {
    const Resources resources = Resources::WithDefaultRoots();
    bool found = false;
    for (const fs::path& root : resources.Roots()) {
        // Compares the folders themselves and not their spelling, so links or ".." in a root do
        // not matter.
        found = found || fs::equivalent(root, fs::path(TRAILSHOT_ASSETS_DIR));
    }
    // Holds when the build folder lives inside the source tree, as ours do.
    if (fs::path(TRAILSHOT_BINARY_DIR).string().rfind(TRAILSHOT_SOURCE_DIR, 0) == 0) {
        EXPECT_TRUE(found);
    }
}

}  // namespace
}  // namespace engine
