// The Windows command line, checked on any system: each argument must come back whole when the line
// is split by the C runtime's documented rules, and the line stays readable where nothing needs
// quoting. Under Wine the dialog tests check the same against the real parsers.
#include "platform/WindowsCommandLine.h"
#include "support/WxText.h"

#include <gtest/gtest.h>

namespace {

// Microsoft's "Parsing C++ command-line arguments": blanks separate arguments outside quotes; a run
// of 2n backslashes before a quote gives n backslashes and the quote opens or closes; 2n+1 give n
// and a literal quote; other backslashes are literal. The program name ends at its closing quote.
std::vector<wxString> SplitLikeTheCRuntime(const wxString& line)
{
    std::vector<wxString> arguments;
    std::size_t i = 0;
    wxString program;
    if (line[0] == '"') {
        const std::size_t end = line.find('"', 1);
        program = line.substr(1, end - 1);
        i = end + 1;
    } else {
        while (i < line.length() && line[i] != ' ' && line[i] != '\t')
            program += line[i++];
    }
    arguments.push_back(program);
    for (;;) {
        while (i < line.length() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= line.length())
            return arguments;
        wxString argument;
        bool quoted = false;
        for (; i < line.length() && (quoted || (line[i] != ' ' && line[i] != '\t')); ++i) {
            std::size_t backslashes = 0;
            while (i < line.length() && line[i] == '\\') {
                ++backslashes;
                ++i;
            }
            if (i < line.length() && line[i] == '"') {
                argument.append(backslashes / 2, '\\');
                if (backslashes % 2)
                    argument += '"';
                else
                    quoted = !quoted;
            } else {
                argument.append(backslashes, '\\');
                if (i >= line.length())
                    break;
                if (!quoted && (line[i] == ' ' || line[i] == '\t'))
                    break;
                argument += line[i];
            }
        }
        arguments.push_back(argument);
    }
}

TEST(WindowsCommandLine, EveryArgumentComesBackWholeFromTheCRuntimesRules)
{
    const std::vector<wxString> arguments{
        W("-o"),
        W("C:\\My Videos\\%(title)s.%(ext)s"),
        W("C:\\My Dir\\"),  // a trailing backslash must not swallow the closing quote
        W("a\\\"b"),
        W("\"quoted\""),
        W("\\\\server\\share\\"),
        W("tab\there"),
        W("line\nbreak"),
        W("%PATH% ^caret & amp | pipe <in >out"),
        W("caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac"),
        W("--"),
        W("-leading dash"),
        W(""),
        W("    "),
        W("ends in quote\""),
        W("\\\\\\\""),
    };
    const wxString program = W("C:\\Program Files\\Brindlewood\\youtube-dl.exe");
    std::vector<wxString> expected{program};
    expected.insert(expected.end(), arguments.begin(), arguments.end());
    EXPECT_EQ(SplitLikeTheCRuntime(platform::WindowsCommandLine(program, arguments)), expected);
}

TEST(WindowsCommandLine, QuotesOnlyWhatNeedsIt)
{
    const struct {
        const char* argument;
        const char* quoted;
    } cases[] = {
        {"abcd", "abcd"},
        {"C:\\a\\b\\", "C:\\a\\b\\"},  // no blanks: backslashes stay as they are
        {"a%b^c&d|e", "a%b^c&d|e"},    // no shell reads the line
        {"", "\"\""},
        {"a b", "\"a b\""},
        {"C:\\My Dir\\", "\"C:\\My Dir\\\\\""},
        {"a\\\"b", "\"a\\\\\\\"b\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"tab\t", "\"tab\t\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(platform::QuoteWindowsArgument(W(c.argument)), W(c.quoted));
    }
    EXPECT_EQ(platform::WindowsCommandLine(W("C:\\x\\y.exe"), {W("a"), W("b c")}), W("\"C:\\x\\y.exe\" a \"b c\""));
}

}  // namespace
