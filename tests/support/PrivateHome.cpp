#include "support/PrivateHome.h"

#include <cstdlib>
#include <random>

PrivateHome::PrivateHome() : saved_(std::getenv("HOME") ? std::getenv("HOME") : "")
{
    setenv("HOME", home_.Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home_.Path() + "/.config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home_.Path() + "/.cache").c_str(), 1);
}

PrivateHome::~PrivateHome()
{
    setenv("HOME", saved_.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_CACHE_HOME");
}

std::string SomeBytes(std::size_t size)
{
    std::mt19937 generator(42);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator() & 0xFF);
    return bytes;
}
