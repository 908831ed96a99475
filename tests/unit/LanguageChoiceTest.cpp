// Which catalogue the program speaks for the languages a desktop names: gettext's order on Linux,
// which GTK and the system's own programs follow, so that the window and GTK's dialogs agree.
#include "platform/posix/LanguageOrder.h"
#include "ui/Language.h"

#include <gtest/gtest.h>

namespace {

const wxArrayString Catalogues = wxSplit(wxT("ar de es fr it ja ko nl pl pt_BR ru tr uk zh_CN zh_TW"), wxT(' '));

struct Environment {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* language;
    const char* catalogue;  // the one chosen; "" for English
    const char* asked;      // the entry that chose it
};

// Each as Debian 12's C library (glibc 2.36) answered: gettext's texts (coreutils', GTK's) measured
// in German, French and English under the same variables.
const Environment Environments[] = {
    {nullptr, nullptr, "en_US.UTF-8", "de:fr", "de", "de"},     // LANGUAGE before the locale
    {nullptr, nullptr, "en_US.UTF-8", "sv:fr:de", "fr", "fr"},  // its first entry with a catalogue
    {"C.UTF-8", nullptr, "de_DE.UTF-8", nullptr, "", ""},       // LC_ALL over LANG
    {"C.UTF-8", nullptr, "de_DE.UTF-8", "de", "de", "de"},      // C.UTF-8 is not C: LANGUAGE counts
    {nullptr, nullptr, "C", "de", "", ""},                      // under C LANGUAGE does not
    {nullptr, nullptr, "POSIX", "de", "", ""},
    {nullptr, nullptr, nullptr, "de", "", ""},                                    // nothing set is C
    {nullptr, "de_DE.UTF-8", "fr_FR.UTF-8", nullptr, "de", "de_DE.UTF-8"},        // LC_MESSAGES over LANG
    {"fr_FR.UTF-8", "de_DE.UTF-8", "ru_RU.UTF-8", nullptr, "fr", "fr_FR.UTF-8"},  // LC_ALL over both
    {"", "", "de_DE.UTF-8", "", "de", "de_DE.UTF-8"},                             // empty is unset
    {nullptr, "C", "de_DE.UTF-8", "fr", "", ""},
    {nullptr, nullptr, "en_US.UTF-8", "en:de", "", ""},            // English is asked for first
    {nullptr, nullptr, "de_DE.UTF-8", "::", "de", "de_DE.UTF-8"},  // a list that names nothing
    {nullptr, nullptr, "sv_SE.UTF-8", nullptr, "", ""},            // no catalogue: English
    {nullptr, nullptr, "de_AT.UTF-8@euro", nullptr, "de", "de_AT.UTF-8@euro"},
    {nullptr, nullptr, "pt_PT.UTF-8", nullptr, "pt_BR", "pt_PT.UTF-8"},
    {nullptr, nullptr, "zh_TW.UTF-8", nullptr, "zh_TW", "zh_TW.UTF-8"},
    {nullptr, nullptr, "zh_HK.UTF-8", nullptr, "zh_TW", "zh_HK.UTF-8"},
    {nullptr, nullptr, "zh_MO.UTF-8", nullptr, "zh_TW", "zh_MO.UTF-8"},
    {nullptr, nullptr, "zh_CN.UTF-8", nullptr, "zh_CN", "zh_CN.UTF-8"},
    {nullptr, nullptr, "zh_SG.UTF-8", nullptr, "zh_CN", "zh_SG.UTF-8"},
    {nullptr, nullptr, "en_US.UTF-8", "zh", "zh_CN", "zh"},
    {nullptr, nullptr, "en_US.UTF-8", "zh_Hant", "zh_TW", "zh_Hant"},
    {nullptr, nullptr, "zh_TW.UTF-8", "zh_Hans:zh_TW", "zh_CN", "zh_Hans"},
};

TEST(LanguageChoice, FollowsGettextsOrderAndServesEachChineseItsOwnScript)
{
    for (const Environment& e : Environments) {
        SCOPED_TRACE(std::string("LC_ALL=") + (e.lcAll ? e.lcAll : "(unset)")
                     + " LC_MESSAGES=" + (e.lcMessages ? e.lcMessages : "(unset)")
                     + " LANG=" + (e.lang ? e.lang : "(unset)") + " LANGUAGE=" + (e.language ? e.language : "(unset)"));
        const CatalogueChoice choice = ChooseCatalogue(platform::native::GettextLanguageOrder(e.lcAll, e.lcMessages,
                                                                                              e.lang, e.language,
                                                                                              false),
                                                       Catalogues);
        EXPECT_EQ(choice.catalogue, e.catalogue);
        EXPECT_EQ(choice.asked, e.asked);
    }
}

// Debian 13's (glibc 2.41) takes C.UTF-8 for C: GTK's French and the C library's own stayed English
// under LC_ALL=C.UTF-8 LANGUAGE=fr, and so under C.utf8; everything else as above.
TEST(LanguageChoice, FollowsAGettextThatTakesCUtf8ForC)
{
    const Environment environments[] = {
        {"C.UTF-8", nullptr, "de_DE.UTF-8", "de", "", ""},
        {"C.utf8", nullptr, "de_DE.UTF-8", "fr", "", ""},
        {nullptr, nullptr, "C.UTF-8", "fr", "", ""},
        {nullptr, nullptr, "en_US.UTF-8", "de:fr", "de", "de"},
        {nullptr, "de_DE.UTF-8", "C.UTF-8", nullptr, "de", "de_DE.UTF-8"},
    };
    for (const Environment& e : environments) {
        SCOPED_TRACE(std::string("LC_ALL=") + (e.lcAll ? e.lcAll : "(unset)") + " LANG=" + (e.lang ? e.lang : "(unset)")
                     + " LANGUAGE=" + (e.language ? e.language : "(unset)"));
        const CatalogueChoice choice = ChooseCatalogue(platform::native::GettextLanguageOrder(e.lcAll, e.lcMessages,
                                                                                              e.lang, e.language, true),
                                                       Catalogues);
        EXPECT_EQ(choice.catalogue, e.catalogue);
        EXPECT_EQ(choice.asked, e.asked);
    }
}

TEST(LanguageChoice, ReadsWindowsNamesAndNeverServesOneChineseForTheOther)
{
    struct Case {
        std::vector<wxString> preferred;
        const char* catalogue;
    };
    const Case cases[] = {
        {{"zh-TW"}, "zh_TW"}, {{"zh-HK", "en-US"}, "zh_TW"}, {{"zh-Hant-TW"}, "zh_TW"}, {{"zh-Hans-CN"}, "zh_CN"},
        {{"zh-SG"}, "zh_CN"}, {{"sv-SE", "de-DE"}, "de"},    {{"pt-BR"}, "pt_BR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preferred.front().utf8_string());
        EXPECT_EQ(ChooseCatalogue(c.preferred, Catalogues).catalogue, c.catalogue);
    }
    // Where only one Chinese has a catalogue, the other's readers get English, not it.
    const wxArrayString simplifiedOnly = wxSplit(wxT("de zh_CN"), wxT(' '));
    EXPECT_EQ(ChooseCatalogue({wxT("zh_HK.UTF-8")}, simplifiedOnly).catalogue, "");
    EXPECT_EQ(ChooseCatalogue({wxT("zh_TW"), wxT("de")}, simplifiedOnly).catalogue, "de");
    const wxArrayString traditionalOnly = wxSplit(wxT("de zh_TW"), wxT(' '));
    EXPECT_EQ(ChooseCatalogue({wxT("zh_CN.UTF-8")}, traditionalOnly).catalogue, "");
}

}  // namespace
