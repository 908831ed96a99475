#include "ui/DownloaderAge.h"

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

wxString NumberInWords(int number)
{
    static const char* const Words[] = {"zero", "one", "two", "three", "four", "five", "six",
                                        "seven", "eight", "nine", "ten", "eleven", "twelve"};
    if (number >= 0 && number < static_cast<int>(sizeof Words / sizeof Words[0]))
        return Words[number];
    return wxString::Format(wxT("%d"), number);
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
    return DownloaderRelease{wxString::FromUTF8(word), wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), wxMonth, year)};
}

std::optional<wxString> AgeInWords(const wxDateTime& released, const wxDateTime& today)
{
    // Whole months that have passed, and then some: a month is counted only once `today` is past
    // its end, so that "more than" always holds.
    int months = (today.GetYear() - released.GetYear()) * 12 + (today.GetMonth() - released.GetMonth());
    while (months > 0 && !(released.Add(wxDateSpan::Months(months)) < today))
        --months;
    if (months < MonthsBeforeAHint)
        return std::nullopt;
    const int years = months / 12;
    if (years == 0)
        return wxT("more than ") + NumberInWords(months) + wxT(" months old");
    if (years == 1)
        return wxString(wxT("more than a year old"));
    return wxT("more than ") + NumberInWords(years) + wxT(" years old");
}

std::optional<wxString> OutdatedDownloaderHint(const wxString& program, const std::string& printedVersion,
                                               const wxDateTime& today)
{
    const auto release = ParseDownloaderVersion(printedVersion);
    if (!release)
        return std::nullopt;
    const auto age = AgeInWords(release->date, today);
    if (!age)
        return std::nullopt;
    // youtube-dl has had no release for years; its maintained successor is the one to get.
    const wxString remedy = program == wxT("youtube-dl") ? wxString(wxT("yt-dlp, its maintained successor,"))
                                                          : wxT("a newer ") + program;
    return wxString::Format(wxT("%s %s is %s; %s may fix this."), program, release->version, *age, remedy);
}
