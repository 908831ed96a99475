#include "platform/posix/IconPixels.h"

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace platform::posix {

namespace {

constexpr unsigned char Signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::size_t ChunkFrame = 12;  // length, type, and a checksum after the data
constexpr std::size_t HeaderLength = 13;
constexpr std::size_t BytesPerPixel = 4;
// Larger than any window icon; a larger size in a damaged file would ask for gigabytes.
constexpr std::uint32_t LargestSide = 1024;

std::uint32_t BigEndian(const unsigned char* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16
           | static_cast<std::uint32_t>(bytes[2]) << 8 | static_cast<std::uint32_t>(bytes[3]);
}

bool IsChunk(const unsigned char* chunk, const char* type) { return std::memcmp(chunk + 4, type, 4) == 0; }

int Paeth(int left, int above, int aboveLeft)
{
    const int estimate = left + above - aboveLeft;
    const int toLeft = std::abs(estimate - left);
    const int toAbove = std::abs(estimate - above);
    const int toAboveLeft = std::abs(estimate - aboveLeft);
    if (toLeft <= toAbove && toLeft <= toAboveLeft)
        return left;
    return toAbove <= toAboveLeft ? above : aboveLeft;
}

// Undoes the filter PNG applied to a row: each byte was stored as its difference from a guess made
// from the same byte of the pixel to its left, of the one above, or of both and the one above-left.
// Left of the first pixel and above the first row count as zeros.
bool Unfilter(unsigned char filter, unsigned char* row, const unsigned char* above, std::size_t length)
{
    constexpr std::size_t Left = BytesPerPixel;
    switch (filter) {
    case 0:
        return true;
    case 1:
        for (std::size_t i = Left; i < length; ++i)
            row[i] = static_cast<unsigned char>(row[i] + row[i - Left]);
        return true;
    case 2:
        for (std::size_t i = 0; i < length; ++i)
            row[i] = static_cast<unsigned char>(row[i] + above[i]);
        return true;
    case 3:
        for (std::size_t i = 0; i < Left; ++i)
            row[i] = static_cast<unsigned char>(row[i] + above[i] / 2);
        for (std::size_t i = Left; i < length; ++i)
            row[i] = static_cast<unsigned char>(row[i] + (row[i - Left] + above[i]) / 2);
        return true;
    case 4:
        for (std::size_t i = 0; i < Left; ++i)
            row[i] = static_cast<unsigned char>(row[i] + above[i]);
        for (std::size_t i = Left; i < length; ++i)
            row[i] = static_cast<unsigned char>(row[i] + Paeth(row[i - Left], above[i], above[i - Left]));
        return true;
    default:
        return false;
    }
}

// Inflates the picture's data chunks, which together hold one zlib stream, into `out`, which it must
// fill exactly.
bool Inflate(const unsigned char* png, std::size_t size, unsigned char* out, std::size_t length)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_out = out;
    stream.avail_out = static_cast<uInt>(length);
    int status = Z_OK;
    for (std::size_t at = sizeof Signature; status == Z_OK && at + ChunkFrame <= size;) {
        const unsigned char* chunk = png + at;
        const std::size_t chunkLength = BigEndian(chunk);
        if (chunkLength > size - at - ChunkFrame || IsChunk(chunk, "IEND"))
            break;
        if (IsChunk(chunk, "IDAT")) {
            stream.next_in = const_cast<unsigned char*>(chunk + 8);  // zlib's interface predates const
            stream.avail_in = static_cast<uInt>(chunkLength);
            // Data that outgrows `out` never reaches the stream's end.
            status = inflate(&stream, Z_NO_FLUSH);
        }
        at += ChunkFrame + chunkLength;
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END && stream.avail_out == 0;
}

}  // namespace

std::optional<std::pair<std::size_t, std::size_t>> PngSize(const unsigned char* png, std::size_t size)
{
    const unsigned char* header = png + sizeof Signature;
    if (size < sizeof Signature + ChunkFrame + HeaderLength || std::memcmp(png, Signature, sizeof Signature) != 0
        || BigEndian(header) != HeaderLength || !IsChunk(header, "IHDR"))
        return std::nullopt;
    const std::uint32_t width = BigEndian(header + 8), height = BigEndian(header + 12);
    if (width == 0 || height == 0 || width > LargestSide || height > LargestSide)
        return std::nullopt;
    return std::make_pair(std::size_t{width}, std::size_t{height});
}

bool AppendIconPixels(const unsigned char* png, std::size_t size, std::vector<unsigned long>& property)
{
    const auto dimensions = PngSize(png, size);
    const unsigned char* header = png + sizeof Signature + 8;
    // Bit depth 8, colour type 6 (red, green, blue, alpha), compression 0, filtering 0, not interlaced.
    constexpr unsigned char Format[] = {8, 6, 0, 0, 0};
    if (!dimensions || std::memcmp(header + 8, Format, sizeof Format) != 0)
        return false;
    const auto [width, height] = *dimensions;
    const std::size_t before = property.size();
    property.resize(before + 2 + width * height);
    property[before] = width;
    property[before + 1] = height;
    unsigned long* pixel = property.data() + before + 2;

    // The rows as stored, each its filter's type and then its bytes, go at the end of the room the
    // pixels will take, which is about twice their size: each row is copied out before the pixels
    // written in its place reach it, and they never reach the next.
    const std::size_t rowLength = width * BytesPerPixel;
    const std::size_t storedLength = (1 + rowLength) * height;
    unsigned char* stored = reinterpret_cast<unsigned char*>(pixel + width * height) - storedLength;
    if (!Inflate(png, size, stored, storedLength)) {
        property.resize(before);
        return false;
    }
    std::vector<unsigned char> row(rowLength);
    std::vector<unsigned char> above(rowLength);  // zeros above the first row
    for (std::size_t y = 0; y < height; ++y, stored += 1 + rowLength) {
        std::memcpy(row.data(), stored + 1, rowLength);
        if (!Unfilter(stored[0], row.data(), above.data(), rowLength)) {
            property.resize(before);
            return false;
        }
        for (const unsigned char* byte = row.data(); byte != row.data() + rowLength; byte += BytesPerPixel)
            *pixel++ = static_cast<unsigned long>(byte[3]) << 24 | static_cast<unsigned long>(byte[0]) << 16
                       | static_cast<unsigned long>(byte[1]) << 8 | byte[2];
        row.swap(above);
    }
    return true;
}

}  // namespace platform::posix
