#include "ui/DownloaderAge.h"

#include "ui/MessageText.h"

#include <wx/intl.h>

#include <cctype>

namespace {

constexpr int MonthsBeforeAHint = 6;

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Reads `count` digits at `at`, or -1.
int Digits(const std::string& text, std::size_t at, std::size_t count)
{
    if (at + count > text.size())
        return -1;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (!IsDigit(text[i]))
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// The hint for yt-dlp: a newer release of the same program.
wxString NewerReleaseHint(const wxString& version, int monthsOld)
{
    const int years = monthsOld / 12;
    if (years == 0)
        // TRANSLATORS: %1$s is the version yt-dlp printed, such as 2023.03.04; %2$d how many whole
        // months old it is, six to eleven.
        return wxString::Format(wxPLURAL("yt-dlp %1$s is more than %2$d month old; a newer yt-dlp may fix this.",
                                         "yt-dlp %1$s is more than %2$d months old; a newer yt-dlp may fix this.",
                                         monthsOld),
                                Isolated(version), monthsOld);
    if (years == 1)
        // TRANSLATORS: %s is the version yt-dlp printed, such as 2023.03.04.
        return wxString::Format(_("yt-dlp %s is more than a year old; a newer yt-dlp may fix this."),
                                Isolated(version));
    // TRANSLATORS: %1$s is the version yt-dlp printed, such as 2023.03.04; %2$d how many whole years
    // old it is, two or more.
    return wxString::Format(wxPLURAL("yt-dlp %1$s is more than %2$d year old; a newer yt-dlp may fix this.",
                                     "yt-dlp %1$s is more than %2$d years old; a newer yt-dlp may fix this.", years),
                            Isolated(version), years);
}

// The hint for youtube-dl, which has had no release for years: its maintained successor is the one
// to get.
wxString SuccessorHint(const wxString& version, int monthsOld)
{
    const int years = monthsOld / 12;
    if (years == 0)
        // TRANSLATORS: %1$s is the version youtube-dl printed, such as 2021.12.17; %2$d how many
        // whole months old it is, six to eleven.
        return wxString::Format(wxPLURAL("youtube-dl %1$s is more than %2$d month old; yt-dlp, its maintained "
                                         "successor, may fix this.",
                                         "youtube-dl %1$s is more than %2$d months old; yt-dlp, its maintained "
                                         "successor, may fix this.",
                                         monthsOld),
                                Isolated(version), monthsOld);
    if (years == 1)
        // TRANSLATORS: %s is the version youtube-dl printed, such as 2021.12.17.
        return wxString::Format(_("youtube-dl %s is more than a year old; yt-dlp, its maintained successor, may "
                                  "fix this."),
                                Isolated(version));
    // TRANSLATORS: %1$s is the version youtube-dl printed, such as 2021.12.17; %2$d how many whole
    // years old it is, two or more.
    return wxString::Format(wxPLURAL("youtube-dl %1$s is more than %2$d year old; yt-dlp, its maintained successor, "
                                     "may fix this.",
                                     "youtube-dl %1$s is more than %2$d years old; yt-dlp, its maintained successor, "
                                     "may fix this.",
                                     years),
                            Isolated(version), years);
}

}  // namespace

std::optional<DownloaderRelease> ParseDownloaderVersion(const std::string& printed)
{
    // The version is the first word printed, and the date its start: YYYY.MM.DD.
    std::size_t wordStart = 0;
    while (wordStart < printed.size() && IsSpace(printed[wordStart]))
        ++wordStart;
    std::size_t wordEnd = wordStart;
    while (wordEnd < printed.size() && !IsSpace(printed[wordEnd]))
        ++wordEnd;
    const std::string word = printed.substr(wordStart, wordEnd - wordStart);
    const int year = Digits(word, 0, 4), month = Digits(word, 5, 2), day = Digits(word, 8, 2);
    if (year < 0 || month < 0 || day < 0 || word[4] != '.' || word[7] != '.')
        return std::nullopt;
    if (word.size() > 10 && word[10] != '.')
        return std::nullopt;
    if (year < 1970 || month < 1 || month > 12)
        return std::nullopt;
    const auto wxMonth = static_cast<wxDateTime::Month>(month - 1);
    if (day < 1 || day > wxDateTime::GetNumberOfDays(wxMonth, year))
        return std::nullopt;
    return DownloaderRelease{wxString::FromUTF8(word),
                             wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), wxMonth, year)};
}

std::optional<int> MonthsOld(const wxDateTime& released, const wxDateTime& today)
{
    // Whole months that have passed, and then some: a month is counted only once `today` is past
    // its end, so that "more than" always holds.
    int months = (today.GetYear() - released.GetYear()) * 12 + (today.GetMonth() - released.GetMonth());
    while (months > 0 && !(released.Add(wxDateSpan::Months(months)) < today))
        --months;
    if (months < MonthsBeforeAHint)
        return std::nullopt;
    return months;
}

std::optional<wxString> OutdatedDownloaderHint(const wxString& program, const std::string& printedVersion,
                                               const wxDateTime& today)
{
    const auto release = ParseDownloaderVersion(printedVersion);
    if (!release)
        return std::nullopt;
    const auto months = MonthsOld(release->date, today);
    if (!months)
        return std::nullopt;
    return program == wxT("youtube-dl") ? SuccessorHint(release->version, *months)
                                        : NewerReleaseHint(release->version, *months);
}
