#include "ui/DownloaderAge.h"

#include <gtest/gtest.h>

namespace {

// wxDateTime counts months from zero, so Day(2026, 12, 14) passes 11 for December. The casts are
// needed because its constructor takes its own day and month types.
wxDateTime Day(int year, int month, int day)
{
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), static_cast<wxDateTime::Month>(month - 1), year);
}

// With a fixed day the expected ages hold whenever the tests run.
const wxDateTime Today = Day(2026, 12, 14);

TEST(OutdatedDownloaderHint, NamesAnOldVersionAsPrintedAndItsAgeAsANumber)
{
    struct Case {
        const char* program;
        const char* printed;
        const char* expected;  // nullptr: no hint
    };
    const Case cases[] = {
        {"yt-dlp", "2023.03.04\n", "yt-dlp 2023.03.04 is more than 3 years old; a newer yt-dlp may fix this."},
        {"youtube-dl", "2021.12.17\n",
         "youtube-dl 2021.12.17 is more than 4 years old; yt-dlp, its maintained successor, may fix this."},
        {"yt-dlp", "2024.08.06.232751\n",
         "yt-dlp 2024.08.06.232751 is more than 2 years old; a newer yt-dlp may fix this."},
        {"yt-dlp", "\n  2023.03.04  \r\nmore text\n",
         "yt-dlp 2023.03.04 is more than 3 years old; a newer yt-dlp may fix this."},
        {"yt-dlp", "2024.12.13 [abc123] (pip)",
         "yt-dlp 2024.12.13 is more than 2 years old; a newer yt-dlp may fix this."},
        {"yt-dlp", "2026.06.13", "yt-dlp 2026.06.13 is more than 6 months old; a newer yt-dlp may fix this."},
        {"youtube-dl", "2026.05.01",
         "youtube-dl 2026.05.01 is more than 7 months old; yt-dlp, its maintained successor, may fix this."},
        {"youtube-dl", "2025.10.01",
         "youtube-dl 2025.10.01 is more than a year old; yt-dlp, its maintained successor, may fix this."},
        // six months to the day is not more than six months
        {"yt-dlp", "2026.06.14", nullptr},
        {"yt-dlp", "2026.11.30", nullptr},
        {"yt-dlp", "2026.12.14", nullptr},
        {"yt-dlp", "2027.01.01", nullptr},  // the system's clock is behind: no age to tell
        // no date where the version should be
        {"yt-dlp", "", nullptr},
        {"yt-dlp", "\n\n", nullptr},
        {"yt-dlp", "unknown", nullptr},
        {"yt-dlp", "version 2023.03.04", nullptr},
        {"yt-dlp", "2023.3.4", nullptr},
        {"yt-dlp", "20230304", nullptr},
        {"yt-dlp", "2023.03.04x", nullptr},
        {"yt-dlp", "12023.03.04", nullptr},
        {"yt-dlp", "2023.13.04", nullptr},
        {"yt-dlp", "2023.02.29", nullptr},  // not a leap year
        {"yt-dlp", "2023.00.10", nullptr},
        {"yt-dlp", "2023.04.00", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " '" + c.printed + "'");
        const auto hint = OutdatedDownloaderHint(c.program, c.printed, Today);
        if (c.expected)
            EXPECT_EQ(hint.value_or("<none>"), c.expected);
        else
            EXPECT_FALSE(hint.has_value()) << *hint;
    }
}

TEST(OutdatedDownloaderHint, CountsOnlyWholeMonthsAndYearsThatHavePassed)
{
    struct Case {
        wxDateTime released;
        wxDateTime today;
        const char* expected;  // nullptr: six months old or less
    };
    const Case cases[] = {
        {Day(2026, 6, 14), Day(2026, 12, 14), nullptr},
        {Day(2026, 6, 14), Day(2026, 12, 15), "more than 6 months old"},
        {Day(2026, 1, 15), Day(2026, 12, 14), "more than 10 months old"},
        {Day(2025, 12, 14), Day(2026, 12, 14), "more than 11 months old"},  // a year to the day
        {Day(2025, 12, 13), Day(2026, 12, 14), "more than a year old"},
        {Day(2024, 12, 15), Day(2026, 12, 14), "more than a year old"},
        {Day(2024, 12, 13), Day(2026, 12, 14), "more than 2 years old"},
        {Day(2010, 1, 1), Day(2026, 12, 14), "more than 16 years old"},
        // the month after a long one is shorter: August 31 plus six months is the end of February
        {Day(2025, 8, 31), Day(2026, 2, 28), nullptr},
        {Day(2025, 8, 31), Day(2026, 3, 1), "more than 6 months old"},
        {Day(2023, 8, 31), Day(2024, 2, 29), nullptr},
        {Day(2027, 1, 1), Day(2026, 12, 14), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.released.FormatISODate() + " to " + c.today.FormatISODate()).utf8_string());
        const wxString version = c.released.Format(wxT("%Y.%m.%d"));
        const auto hint = OutdatedDownloaderHint(wxT("yt-dlp"), version.utf8_string(), c.today);
        if (c.expected)
            EXPECT_EQ(hint.value_or("<none>"),
                      "yt-dlp " + version + " is " + c.expected + "; a newer yt-dlp may fix this.");
        else
            EXPECT_FALSE(hint.has_value()) << *hint;
    }
}

}  // namespace
