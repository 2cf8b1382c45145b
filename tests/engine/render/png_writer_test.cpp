/*
 * Encodes RGBA images to PNG in memory and on disk, and checks them by decoding or by comparing
 * bytes. The round trip uses a generated pattern in which all four channels vary, while a flat
 * picture tests how well the encoder compresses. Failures are reported in two ways: EncodePng
 * returns an empty result, and WritePng and DecodePng return false with a text in error.
 */
#include "engine/render/png_writer.hpp"

#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

// Values wrap at 256: byte 10 is 70 + 2 = 72, and byte 40 is 280 + 8 = 288, stored as 32. The i /
// 5 term keeps the pattern from simply repeating every 256 bytes.
std::vector<std::uint8_t> Pattern(int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4));
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 7 + i / 5);
    return rgba;
}

TEST(PngWriter, ImageDecodesBackToItsPixels) {
    struct Size {
        int width, height;
    };
    // The sizes run from a single pixel to 200 x 150, whose 120,000 bytes exceed the 65,535 that
    // one stored deflate block can hold.
    for (const Size s : {Size{1, 1}, Size{3, 2}, Size{200, 150}}) {
        const std::vector<std::uint8_t> rgba = Pattern(s.width, s.height);
        const std::vector<std::uint8_t> png = EncodePng(s.width, s.height, rgba);
        ASSERT_FALSE(png.empty());
        int width = 0, height = 0;
        std::vector<std::uint8_t> back;
        std::string error;
        ASSERT_TRUE(DecodePng(png, width, height, back, error)) << error;
        EXPECT_EQ(width, s.width);
        EXPECT_EQ(height, s.height);
        EXPECT_EQ(back, rgba) << "every pixel, alpha included, top row first";
    }
}

// A screenshot is mostly sky and road: it must come out far smaller than its raw pixels.
TEST(PngWriter, FlatAreasAreCompressed) {
    const int width = 720, height = 1280;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgba[static_cast<std::size_t>((y * width + x) * 4)];
            p[0] = y < height / 2 ? 120 : 90;
            p[1] = y < height / 2 ? 190 : 90;
            // Blue rises by one every 90 columns, from 200 to 207, so rows are made of long runs
            // without being uniform.
            p[2] = static_cast<std::uint8_t>(200 + (x / 90));
            p[3] = 255;
        }
    const std::vector<std::uint8_t> png = EncodePng(width, height, rgba);
    // The raw image is 3,686,400 bytes, so the PNG must stay under 73,728.
    EXPECT_LT(png.size(), rgba.size() / 50) << png.size() << " bytes";
}

TEST(PngWriter, BadSizesUnwritablePathsAndBrokenFilesAreReported) {
    // Four bytes are exactly one pixel: too few for 2 x 2, which needs 16, but right for 1 x 1.
    // The write to the missing folder below can therefore fail only because of its path.
    const std::vector<std::uint8_t> four(4, 255);
    EXPECT_TRUE(EncodePng(2, 2, four).empty());
    EXPECT_TRUE(EncodePng(0, 1, {}).empty());
    std::string error;
    const testsupport::TempDir temp;
    const auto mismatch = temp.Path() / "trailshot-size-mismatch.png";
    EXPECT_FALSE(WritePng(mismatch.string(), 2, 2, four, error));
    EXPECT_NE(error.find("trailshot-size-mismatch.png"), std::string::npos) << error;
    // The size must be checked before the file is opened, or an empty file would be left behind.
    EXPECT_FALSE(std::filesystem::exists(mismatch));
    const std::string missing = "/nonexistent-folder/shot.png";
    EXPECT_FALSE(WritePng(missing, 1, 1, four, error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;

    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    // Cleared so that the text found afterwards must come from DecodePng and not from the failed
    // write.
    error.clear();
    EXPECT_FALSE(DecodePng(four, width, height, rgba, error));
    EXPECT_FALSE(error.empty());
}

TEST(PngWriter, WrittenFileIsThePng) {
    const testsupport::TempDir temp;
    const auto path = temp.Path() / "trailshot-written.png";
    const std::vector<std::uint8_t> rgba = Pattern(5, 4);
    std::string error;
    ASSERT_TRUE(WritePng(path.string(), 5, 4, rgba, error)) << error;
    // Binary mode matters, since text mode on some platforms translates line-ending bytes and
    // would alter the data.
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    // Comparing with a second encoding requires that equal input gives identical bytes.
    EXPECT_EQ(bytes, EncodePng(5, 4, rgba));
}

}  // namespace
}  // namespace engine
