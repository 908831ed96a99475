/*
 * Reads a process's state letter from Linux's /proc, and polls it every 20 ms when waiting.
 */
#include "support/Processes.h"

#include <fstream>
#include <string>
#include <thread>

bool IsRunning(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    // The command name stands in parentheses and may itself contain ')', so the last one counts:
    // "12 (a) b) S" yields 'S'.
    const char state = line[line.rfind(')') + 2];
    return state != 'Z' && state != 'X';
}

bool GoneWithin(pid_t pid, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (IsRunning(pid)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}
