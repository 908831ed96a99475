// Starts the program with arguments it must ignore, closes its window as the close box would, and
// reports the full 32-bit exit status: `wine` itself passes on only its low byte.
// Usage: exit_status_launcher PROGRAM [EXPECTED-STATUS-IN-HEX]; exits 0 when the status matches.
#include "support/ProgramWindow.h"

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return 2;
    const unsigned long expected = argc > 2 ? std::wcstoul(argv[2], nullptr, 16) : 0xFFFFFFFFul;
    std::wstring commandLine = L"\"" + std::wstring(argv[1]) + L"\" --help /? -x";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(argv[1], commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        std::printf("cannot start the program: error %lu\n", GetLastError());
        return 1;
    }
    HWND window = nullptr;
    for (int waited = 0; !window && waited < 30000; waited += 100) {
        Sleep(100);
        window = program_window::Find(process.dwProcessId);
    }
    if (!window) {
        std::printf("the program showed no window titled Brindlewood\n");
        TerminateProcess(process.hProcess, 1);
        return 1;
    }
    PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) {
        std::printf("the program did not end after its window was closed\n");
        TerminateProcess(process.hProcess, 1);
        return 1;
    }
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    std::printf("exit status 0x%08lX\n", status);
    return status == expected ? 0 : 1;
}
