// A stand-in for the downloader and the file manager in the Windows tests, copied under their names
// into a test's folder. It records next to itself how it was started: its arguments as the C runtime
// split them and as CommandLineToArgvW splits them, the folder it ran in, and when it started and
// ended. Then it does what files beside it ask: sleep, write to its output, exit with a status.
#include <windows.h>

#include <shellapi.h>

#include <string>

namespace {

std::wstring Here;
std::wstring Name;

std::string Utf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                         nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

std::wstring PathOf(const wchar_t* file) { return Here + L"\\" + file; }

std::string Read(const wchar_t* file)
{
    HANDLE handle = CreateFileW(PathOf(file).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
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
    Write(L"events", Utf8(Name) + " ended\n", true);
    const std::string status = Read(L"exit-status");
    return status.empty() ? 0 : static_cast<int>(std::stoul(status));
}
