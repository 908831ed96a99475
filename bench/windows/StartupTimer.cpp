// Times start-up on Windows (under Wine here): from CreateProcess until the process shows a visible
// window titled "Brindlewood", for the program and a baseline by turns, the first of the two
// flipping every round. Each window is then closed and its process waited for.
// Usage: startup_timer ROUNDS PROGRAM BASELINE; prints the medians in ms and their ratio as JSON.
#include "support/ProgramWindow.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Milliseconds until the window showed, or a negative number when it did not within 30 s.
double TimeStartUp(const wchar_t* program)
{
    std::wstring commandLine = L"\"" + std::wstring(program) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    LARGE_INTEGER start, shown;
    QueryPerformanceCounter(&start);
    if (!CreateProcessW(program, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return -1;
    HWND window = nullptr;
    for (int polls = 0; !window && polls < 30000; ++polls) {
        window = program_window::Find(process.dwProcessId);
        if (!window)
            Sleep(1);
    }
    QueryPerformanceCounter(&shown);
    if (window)
        PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return window ? Seconds(start, shown) * 1000 : -1;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 4)
        return 2;
    const int rounds = std::max(1, _wtoi(argv[1]));
    std::vector<double> program, baseline;
    for (int round = 0; round < rounds; ++round) {
        const bool programFirst = round % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool isProgram = (turn == 0) == programFirst;
            const double ms = TimeStartUp(isProgram ? argv[2] : argv[3]);
            if (ms < 0) {
                std::printf("no window from %ls\n", isProgram ? argv[2] : argv[3]);
                return 1;
            }
            (isProgram ? program : baseline).push_back(ms);
        }
    }
    const double programMs = Median(program), baselineMs = Median(baseline);
    std::printf("{\"rounds\": %d, \"program_ms\": %.2f, \"baseline_ms\": %.2f, \"ratio\": %.3f}\n", rounds, programMs,
                baselineMs, programMs / baselineMs);
    return 0;
}
