/*
 * Walks bytes from the front, asking ValidCharacterLength at each position whether a valid UTF-8
 * character starts there. Both public functions skip that whole character, or one byte when the
 * answer is 0, so CountUtf8's `invalidBytes` equals the number of replacements FromUtf8Replacing
 * makes.
 */
#include "platform/Utf8Text.h"

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the valid character that starts at `at`, or 0 when its first byte is invalid there.
std::size_t ValidCharacterLength(const std::string& bytes, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;  // no overlong form
        if (lead == 0xED)
            high = 0x9F;  // no surrogate halves
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // A smaller second byte would encode a character below U+10000, which fits in three bytes.
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;  // nothing above U+10FFFF
    } else
        return 0;
    // Must precede the reads below: a character cut off by the end of the text is invalid.
    if (at + length > bytes.size())
        return 0;
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    if (second < low || second > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!IsContinuation(static_cast<unsigned char>(bytes[at + i])))
            return 0;
    return length;
}

}  // namespace

wxString FromUtf8Replacing(const std::string& bytes)
{
    std::string valid;
    valid.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        if (const std::size_t length = ValidCharacterLength(bytes, at)) {
            valid.append(bytes, at, length);
            at += length;
        } else {
            valid += "\xEF\xBF\xBD";
            // Only one byte is skipped, so a good character after a broken one survives: E2 82 41
            // becomes two U+FFFD and "A".
            ++at;
        }
    }
    // FromUTF8 gives an empty string for invalid input, hence the replacing beforehand.
    return wxString::FromUTF8(valid.data(), valid.size());
}

Utf8Count CountUtf8(const std::string& bytes)
{
    Utf8Count count;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = ValidCharacterLength(bytes, at);
        if (length == 0)
            ++count.invalidBytes;
        else if (length > 1)
            ++count.multiByteCharacters;
        at += length == 0 ? 1 : length;
    }
    return count;
}
