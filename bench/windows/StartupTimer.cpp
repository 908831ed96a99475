// Times start-up on Windows (under Wine here): from CreateProcess until the process shows a visible
// window titled "Brindlewood", and takes its working set at that moment, for the program and a
// baseline by turns, the first of the two flipping every round, after one start of each that is not
// counted. Each window is then closed and its process waited for.
// Usage: startup_timer ROUNDS PROGRAM BASELINE; prints the medians (ms, MiB) and their ratios as JSON.
#include "support/ProgramWindow.h"

#include <psapi.h>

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

struct StartUp {
    double ms = -1;  // until the window showed; negative when it did not within 30 s
    double mib = 0;  // the working set then
};

StartUp TimeStartUp(const wchar_t* program)
{
    std::wstring commandLine = L"\"" + std::wstring(program) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    LARGE_INTEGER start, shown;
    QueryPerformanceCounter(&start);
    if (!CreateProcessW(program, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return StartUp{};
    HWND window = nullptr;
    for (int polls = 0; !window && polls < 30000; ++polls) {
        window = program_window::Find(process.dwProcessId);
        if (!window)
            Sleep(1);
    }
    QueryPerformanceCounter(&shown);
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    const bool measured = GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory);
    if (window)
        PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    StartUp startUp;
    if (window)
        startUp.ms = Seconds(start, shown) * 1000;
    if (measured)
        startUp.mib = static_cast<double>(memory.WorkingSetSize) / (1024 * 1024);
    return startUp;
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
    std::vector<double> programMs, baselineMs, programMib, baselineMib;
    for (int round = -1; round < rounds; ++round) {
        const bool programFirst = round % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool isProgram = (turn == 0) == programFirst;
            const StartUp startUp = TimeStartUp(isProgram ? argv[2] : argv[3]);
            if (startUp.ms < 0) {
                std::printf("no window from %ls\n", isProgram ? argv[2] : argv[3]);
                return 1;
            }
            if (round < 0)
                continue;  // the first start of each fills the system's caches
            (isProgram ? programMs : baselineMs).push_back(startUp.ms);
            (isProgram ? programMib : baselineMib).push_back(startUp.mib);
        }
    }
    const double program = Median(programMs), baseline = Median(baselineMs);
    const double programMemory = Median(programMib), baselineMemory = Median(baselineMib);
    std::printf("{\"rounds\": %d, \"program_ms\": %.2f, \"baseline_ms\": %.2f, \"ratio\": %.3f, "
                "\"program_mib\": %.2f, \"baseline_mib\": %.2f, \"memory_ratio\": %.3f}\n",
                rounds, program, baseline, program / baseline, programMemory, baselineMemory,
                baselineMemory > 0 ? programMemory / baselineMemory : 0.0);
    return 0;
}
