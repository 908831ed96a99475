// The program's icons read for the X property: every pixel as libpng reads it, whatever the PNG
// writer chose for the file's data chunks, and nothing at all from a file it cannot read whole.
#include "platform/EmbeddedIcons.h"
#include "platform/posix/IconPixels.h"
#include "support/LibpngIcon.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using platform::posix::AppendIconPixels;
using platform::posix::PngSize;

using Bytes = std::vector<unsigned char>;

// PNG stores its numbers with the highest byte first, so 2 is written as 0, 0, 0, 2. The cast
// keeps the low eight bits of each shifted value.
void AppendBigEndian(Bytes& bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<unsigned char>(value >> shift));
}

// The length counts the data alone, while the checksum covers the type and the data but not the
// length. That is why type and data are joined in one buffer before crc32 runs over them.
void AppendChunk(Bytes& png, const std::string& type, const Bytes& data)
{
    AppendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    Bytes typed(type.begin(), type.end());
    typed.insert(typed.end(), data.begin(), data.end());
    png.insert(png.end(), typed.begin(), typed.end());
    AppendBigEndian(png, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

struct Chunk {
    std::string type;
    Bytes data;
    std::size_t dataAt;  // where the data starts in the file
};

// Walks the file from chunk to chunk, starting at 8 to pass over the signature. It expects a whole
// PNG: the loop checks that a chunk's 12 framing bytes are there, and takes the data length from
// the file as it stands.
std::vector<Chunk> Chunks(const Bytes& png)
{
    std::vector<Chunk> chunks;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::size_t length = std::size_t{png[at]} << 24 | std::size_t{png[at + 1]} << 16
                                   | std::size_t{png[at + 2]} << 8 | png[at + 3];
        chunks.push_back({std::string(png.begin() + at + 4, png.begin() + at + 8),
                          Bytes(png.begin() + at + 8, png.begin() + at + 8 + length), at + 8});
        // Length, type and checksum take 4 bytes each, so a header chunk with 13 bytes of data
        // moves the position on by 25.
        at += 12 + length;
    }
    return chunks;
}

// The same picture with its compressed data cut into data chunks of `piece` bytes, as PNG writers
// do for larger pictures.
Bytes WithDataIn(const Bytes& png, std::size_t piece)
{
    Bytes data;
    for (const Chunk& chunk : Chunks(png))
        if (chunk.type == "IDAT")
            data.insert(data.end(), chunk.data.begin(), chunk.data.end());
    Bytes out(png.begin(), png.begin() + 8);
    // The pieces go in just before IEND and the old data chunks are left out, so the others keep
    // their order. 250 compressed bytes in pieces of 100 give chunks of 100, 100 and 50 bytes; the
    // minimum keeps the last one inside the data.
    for (const Chunk& chunk : Chunks(png)) {
        if (chunk.type == "IEND")
            for (std::size_t at = 0; at < data.size(); at += piece)
                AppendChunk(out, "IDAT", Bytes(data.begin() + at, data.begin() + std::min(data.size(), at + piece)));
        if (chunk.type != "IDAT")
            AppendChunk(out, chunk.type, chunk.data);
    }
    return out;
}

// A 2 x 2 PNG of the given header fields whose data inflates to `rows` (each row its filter's type,
// then 8 bytes).
Bytes SmallPng(const Bytes& rows, unsigned char colourType = 6, unsigned char interlace = 0)
{
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    AppendBigEndian(header, 2);
    AppendBigEndian(header, 2);
    // Bit depth, colour type, compression, filter method and interlacing. Colour type 6 has four
    // samples of 8 bits for a pixel, which makes the 8 bytes of a row two pixels wide.
    header.insert(header.end(), {8, colourType, 0, 0, interlace});
    AppendChunk(png, "IHDR", header);
    // compressBound gives room for the worst case and compress then sets length to what it used.
    // Without the resize below, the data chunk would carry the unused bytes too.
    uLongf length = compressBound(static_cast<uLong>(rows.size()));
    Bytes compressed(length);
    compress(compressed.data(), &length, rows.data(), static_cast<uLong>(rows.size()));
    compressed.resize(length);
    AppendChunk(png, "IDAT", compressed);
    AppendChunk(png, "IEND", {});
    return png;
}

// Row 1 has filter 0, so its first pixel 1, 2, 3, 4 is taken as it stands and becomes 0x04010203,
// with alpha in the top byte. Row 2 has filter 2 and adds the row above: 1 + 1, 1 + 2, 1 + 3, 1 +
// 4 gives 0x05020304.
const Bytes TwoRows = {0, 1, 2, 3, 4, 5, 6, 7, 8, 2, 1, 1, 1, 1, 1, 1, 1, 1};

TEST(IconPixels, EveryIconOfTheProgramReadsAsLibpngReadsIt)
{
    // With no icons the loop below would check nothing and the test would still pass.
    ASSERT_GT(EmbeddedApplicationIconCount, 0u);
    for (std::size_t i = 0; i < EmbeddedApplicationIconCount; ++i) {
        const Bytes png(EmbeddedApplicationIcons[i].data,
                        EmbeddedApplicationIcons[i].data + EmbeddedApplicationIcons[i].size);
        const std::vector<unsigned long> expected = IconPropertyFromPng(png);
        ASSERT_FALSE(expected.empty()) << "icon " << i;
        // Written after what the property already holds, as each size follows the one before.
        for (const Bytes& file : {png, WithDataIn(png, 100), WithDataIn(png, 1)}) {
            std::vector<unsigned long> property{7, 7};
            ASSERT_TRUE(AppendIconPixels(file.data(), file.size(), property)) << "icon " << i;
            std::vector<unsigned long> whole{7, 7};
            whole.insert(whole.end(), expected.begin(), expected.end());
            EXPECT_EQ(property, whole) << "icon " << i;
            // The property's first two values are the width and the height, so PngSize must give
            // the same pair from the file alone.
            EXPECT_EQ(PngSize(file.data(), file.size()),
                      std::make_pair(std::size_t{expected[0]}, std::size_t{expected[1]}));
        }
    }
}

TEST(IconPixels, ASmallPictureOfKnownRowsReadsRight)
{
    const Bytes png = SmallPng(TwoRows);
    std::vector<unsigned long> property;
    ASSERT_TRUE(AppendIconPixels(png.data(), png.size(), property));
    // Row 2 is stored as its difference from row 1 (filter 2, "up").
    EXPECT_EQ(property, (std::vector<unsigned long>{2, 2, 0x04010203, 0x08050607, 0x05020304, 0x09060708}));
}

TEST(IconPixels, AFileItCannotReadWholeAddsNothing)
{
    const Bytes icon(EmbeddedApplicationIcons[0].data,
                     EmbeddedApplicationIcons[0].data + EmbeddedApplicationIcons[0].size);
    Bytes cut = icon;
    cut.resize(icon.size() / 2);
    Bytes flipped = icon;
    // The byte in the middle of the compressed data changes while the chunk's checksum stays as it
    // was, so the two no longer agree.
    for (const Chunk& chunk : Chunks(icon))
        if (chunk.type == "IDAT")
            flipped[chunk.dataAt + chunk.data.size() / 2] ^= 0x55;
    Bytes oneRowMore = TwoRows;
    // A third row of nine bytes makes the data inflate to 27 bytes, where the header's height of 2
    // calls for 18.
    oneRowMore.insert(oneRowMore.end(), TwoRows.begin(), TwoRows.begin() + 9);
    Bytes unknownFilter = TwoRows;
    // Index 9 is the filter type of the second row. PNG defines the types 0 to 4, so 5 is the
    // first one outside the range.
    unknownFilter[9] = 5;
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"half the file", cut},
        {"a byte of its data changed", flipped},
        {"not a PNG", Bytes(icon.begin() + 8, icon.end())},
        {"red, green and blue without alpha", SmallPng(Bytes(TwoRows.begin(), TwoRows.begin() + 14), 2)},
        {"interlaced", SmallPng(TwoRows, 6, 1)},
        {"a row short", SmallPng(Bytes(TwoRows.begin(), TwoRows.begin() + 9))},
        {"a row more", SmallPng(oneRowMore)},
        {"a filter PNG does not have", SmallPng(unknownFilter)},
    };
    for (const auto& damaged : cases) {
        // An earlier 1 x 1 picture: width, height and one pixel. A failed read must leave exactly
        // these three values, with no size or pixels of the refused file after them.
        std::vector<unsigned long> property{1, 1, 0xffffffff};
        EXPECT_FALSE(AppendIconPixels(damaged.file.data(), damaged.file.size(), property)) << damaged.name;
        EXPECT_EQ(property, (std::vector<unsigned long>{1, 1, 0xffffffff})) << damaged.name;
    }
}

}  // namespace
