#include "engine/render/png_writer.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string_view>

namespace engine {
namespace {

std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::uint32_t ReadU32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

TEST(Checksums, MatchTheirPublishedCheckValues) {
    EXPECT_EQ(Crc32(Bytes("123456789")), 0xCBF43926u);
    EXPECT_EQ(Crc32(Bytes("")), 0u);
    EXPECT_EQ(Adler32(Bytes("Wikipedia")), 0x11E60398u);
    EXPECT_EQ(Adler32(Bytes("")), 1u);
    // Running sums continue across pieces.
    EXPECT_EQ(Crc32(Bytes("6789"), Crc32(Bytes("12345"))), 0xCBF43926u);
}

struct Chunk {
    std::string type;
    std::vector<std::uint8_t> data;
};

// Walks the chunks, checking each CRC; fails the test on a broken file.
std::vector<Chunk> ReadChunks(const std::vector<std::uint8_t>& png) {
    std::vector<Chunk> chunks;
    const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(png.size() >= 8 && std::equal(signature, signature + 8, png.begin())) << "signature";
    std::size_t at = 8;
    while (at + 12 <= png.size()) {
        const std::uint32_t length = ReadU32(png, at);
        if (at + 12 + length > png.size()) {
            ADD_FAILURE() << "chunk runs past the end";
            break;
        }
        Chunk chunk{std::string(png.begin() + static_cast<std::ptrdiff_t>(at + 4), png.begin() + static_cast<std::ptrdiff_t>(at + 8)),
                    std::vector<std::uint8_t>(png.begin() + static_cast<std::ptrdiff_t>(at + 8),
                                              png.begin() + static_cast<std::ptrdiff_t>(at + 8 + length))};
        EXPECT_EQ(ReadU32(png, at + 8 + length), Crc32(std::span(png).subspan(at + 4, 4 + length))) << chunk.type << " CRC";
        chunks.push_back(std::move(chunk));
        at += 12 + length;
    }
    EXPECT_EQ(at, png.size());
    return chunks;
}

// Undoes the stored deflate blocks and the per-row filter bytes.
std::vector<std::uint8_t> Inflate(const std::vector<std::uint8_t>& z) {
    std::vector<std::uint8_t> out;
    EXPECT_EQ((z[0] * 256 + z[1]) % 31, 0) << "zlib header check";
    std::size_t at = 2;
    bool last = false;
    while (!last && at + 5 <= z.size()) {
        last = (z[at] & 1) != 0;
        EXPECT_EQ(z[at] & 6, 0) << "stored block";
        const std::size_t length = z[at + 1] | (z[at + 2] << 8);
        EXPECT_EQ(length ^ 0xFFFF, static_cast<std::size_t>(z[at + 3] | (z[at + 4] << 8)));
        out.insert(out.end(), z.begin() + static_cast<std::ptrdiff_t>(at + 5), z.begin() + static_cast<std::ptrdiff_t>(at + 5 + length));
        at += 5 + length;
    }
    EXPECT_TRUE(last);
    EXPECT_EQ(ReadU32(z, at), Adler32(out)) << "Adler-32";
    return out;
}

TEST(PngWriter, ImageDecodesBackToItsPixels) {
    struct Size {
        int width, height;
    };
    // The large one needs several stored blocks (65535 bytes at most each).
    for (const Size s : {Size{1, 1}, Size{3, 2}, Size{200, 150}}) {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(s.width * s.height * 4));
        for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 7 + i / 5);
        const std::vector<std::uint8_t> png = EncodePng(s.width, s.height, rgba);
        const std::vector<Chunk> chunks = ReadChunks(png);
        ASSERT_GE(chunks.size(), 3u);
        EXPECT_EQ(chunks.front().type, "IHDR");
        EXPECT_EQ(chunks.back().type, "IEND");
        ASSERT_EQ(chunks[0].data.size(), 13u);
        EXPECT_EQ(ReadU32(chunks[0].data, 0), static_cast<std::uint32_t>(s.width));
        EXPECT_EQ(ReadU32(chunks[0].data, 4), static_cast<std::uint32_t>(s.height));
        EXPECT_EQ(chunks[0].data[8], 8) << "bit depth";
        EXPECT_EQ(chunks[0].data[9], 6) << "RGBA";
        std::vector<std::uint8_t> z;
        for (const Chunk& c : chunks)
            if (c.type == "IDAT") z.insert(z.end(), c.data.begin(), c.data.end());
        const std::vector<std::uint8_t> raw = Inflate(z);
        ASSERT_EQ(raw.size(), static_cast<std::size_t>(s.height * (1 + s.width * 4)));
        for (int y = 0; y < s.height; ++y) {
            const std::size_t row = static_cast<std::size_t>(y * (1 + s.width * 4));
            EXPECT_EQ(raw[row], 0) << "filter none";
            EXPECT_TRUE(std::equal(raw.begin() + static_cast<std::ptrdiff_t>(row + 1),
                                   raw.begin() + static_cast<std::ptrdiff_t>(row + 1 + static_cast<std::size_t>(s.width) * 4),
                                   rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y * s.width) * 4)))
                << "row " << y;
        }
    }
}

TEST(PngWriter, BadSizesAndUnwritablePathsAreReportedNotWritten) {
    const std::vector<std::uint8_t> four(4, 255);
    EXPECT_TRUE(EncodePng(2, 2, four).empty());
    EXPECT_TRUE(EncodePng(0, 1, {}).empty());
    std::string error;
    EXPECT_FALSE(WritePng("/tmp/trailshot-size-mismatch.png", 2, 2, four, error));
    EXPECT_NE(error.find("trailshot-size-mismatch.png"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists("/tmp/trailshot-size-mismatch.png"));
    const std::string missing = "/nonexistent-folder/shot.png";
    EXPECT_FALSE(WritePng(missing, 1, 1, four, error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
