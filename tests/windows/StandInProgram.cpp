// A stand-in for the downloader in the Windows tests (and for a program named as the file manager),
// copied under those names into a test's folder. It records next to itself how it was started: its
// arguments as the C runtime split them and as CommandLineToArgvW splits them, the folder it ran in,
// and when it started and ended; asked its --version, it records only that and prints what the file
// "version" holds. Then it does what files beside it ask: sleep, write to its output, write a reason
// to its standard error as yt-dlp encodes it (UTF-8 when given "--encoding utf-8", else the ANSI code
// page), write a file where its "-o" template leads (with each name made as yt-dlp makes it), exit
// with a status.
#include "support/Utf8OfWide.h"

#include <windows.h>

#include <shellapi.h>

#include <cwchar>
#include <cwctype>
#include <string>

namespace {

std::wstring Here;
std::wstring Name;

std::wstring PathOf(const wchar_t* file) { return Here + L"\\" + file; }

std::string Read(const wchar_t* file)
{
    HANDLE handle = CreateFileW(PathOf(file).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return {};
    std::string content;
    char buffer[4096];
    DWORD count = 0;
    while (ReadFile(handle, buffer, sizeof buffer, &count, nullptr) && count > 0)
        content.append(buffer, count);
    CloseHandle(handle);
    return content;
}

void Write(const std::wstring& file, const std::string& content, bool append = false)
{
    HANDLE handle = CreateFileW(PathOf(file.c_str()).c_str(), append ? FILE_APPEND_DATA : GENERIC_WRITE,
                                FILE_SHARE_READ, nullptr, append ? OPEN_ALWAYS : CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(handle, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    CloseHandle(handle);
}

void WriteTo(DWORD stream, const std::string& bytes)
{
    DWORD written = 0;
    WriteFile(GetStdHandle(stream), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::string Encoded(const std::string& utf8, UINT codePage)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), size);
    const int bytes = WideCharToMultiByte(codePage, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string encoded(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), size, encoded.data(), bytes, nullptr, nullptr);
    return encoded;
}

// The value after `option`, or "".
std::wstring OptionValue(int count, wchar_t** arguments, const std::wstring& option)
{
    for (int i = 1; i + 1 < count; ++i)
        if (option == arguments[i])
            return arguments[i + 1];
    return {};
}

void Replace(std::wstring& text, const std::wstring& from, const std::wstring& to)
{
    for (std::size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// yt-dlp's sanitize_path on Windows: after the drive, each name loses the characters Windows forbids
// and a dot or blank at its end, each to a '#'.
std::wstring AsYtDlpNamesIt(const std::wstring& path)
{
    const std::size_t root = path.size() >= 3 && path[1] == L':' ? 3 : 0;
    std::wstring named = path.substr(0, root);
    std::size_t start = root;
    while (start <= path.size()) {
        std::size_t end = path.find(L'\\', start);
        if (end == std::wstring::npos)
            end = path.size();
        std::wstring name = path.substr(start, end - start);
        if (name != L"." && name != L"..") {
            for (wchar_t& c : name)
                if (std::wcschr(L"<>:\"|?*", c))
                    c = L'#';
            if (!name.empty() && (name.back() == L'.' || std::iswspace(name.back())))
                name.back() = L'#';
        }
        named += name;
        if (end < path.size())
            named += L'\\';
        start = end + 1;
    }
    return named;
}

// A file named as the downloader would name "video.mp4" through the template, written through
// whatever link the template passes; missing folders on the way are made, as the downloader makes
// them.
void LandFile(const std::wstring& outputTemplate)
{
    std::wstring path = outputTemplate;
    Replace(path, L"%(title).200B", L"video");
    Replace(path, L"%(title)s", L"video");
    Replace(path, L"%(ext)s", L"mp4");
    Replace(path, L"%%", L"%");
    path = AsYtDlpNamesIt(path);
    for (std::size_t separator = path.find(L'\\', 3); separator != std::wstring::npos;
         separator = path.find(L'\\', separator + 1))
        CreateDirectoryW(path.substr(0, separator).c_str(), nullptr);
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (handle != INVALID_HANDLE_VALUE)
        CloseHandle(handle);
}

std::string Joined(int count, wchar_t** arguments)
{
    std::string joined;
    for (int i = 1; i < count; ++i)
        joined += Utf8(arguments[i]) + '\0';
    return joined;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    wchar_t self[32768];
    const std::wstring path(self, GetModuleFileNameW(nullptr, self, 32768));
    Here = path.substr(0, path.rfind(L'\\'));
    Name = path.substr(Here.size() + 1);
    Name = Name.substr(0, Name.rfind(L'.'));

    for (int i = 1; i < argc && std::wcscmp(argv[i], L"--") != 0; ++i)
        if (std::wcscmp(argv[i], L"--version") == 0) {
            Write(L"events", Utf8(Name) + " version asked\n", true);
            WriteTo(STD_OUTPUT_HANDLE, Read(L"version"));
            return 0;
        }
    Write(Name + L"-crt-args", Joined(argc, argv));
    int count = 0;
    if (wchar_t** parsed = CommandLineToArgvW(GetCommandLineW(), &count)) {
        Write(Name + L"-shell-args", Joined(count, parsed));
        LocalFree(parsed);
    }
    wchar_t folder[32768];
    Write(Name + L"-folder", Utf8(std::wstring(folder, GetCurrentDirectoryW(32768, folder))));
    Write(L"events", Utf8(Name) + " started\n", true);

    const std::string sleepMs = Read(L"sleep-ms");
    if (!sleepMs.empty())
        Sleep(static_cast<DWORD>(std::stoul(sleepMs)));
    const std::string outputBytes = Read(L"stdout-bytes");
    if (!outputBytes.empty())
        for (std::size_t left = std::stoull(outputBytes); left > 0;) {
            const std::size_t chunk = left < 65536 ? left : 65536;
            WriteTo(STD_OUTPUT_HANDLE, std::string(chunk, '.'));
            left -= chunk;
        }
    WriteTo(STD_ERROR_HANDLE, Read(L"stderr"));
    const std::string reason = Read(L"stderr-text");
    if (!reason.empty())
        WriteTo(STD_ERROR_HANDLE,
                OptionValue(argc, argv, L"--encoding") == L"utf-8" ? reason : Encoded(reason, CP_ACP));
    if (!Read(L"land-file").empty())
        LandFile(OptionValue(argc, argv, L"-o"));
    Write(L"events", Utf8(Name) + " ended\n", true);
    const std::string status = Read(L"exit-status");
    return status.empty() ? 0 : static_cast<int>(std::stoul(status));
}
