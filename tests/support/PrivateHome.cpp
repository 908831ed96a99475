/*
 * Points HOME and the XDG configuration and cache variables into a temporary folder, then on
 * destruction restores HOME and unsets the other two.
 */
#include "support/PrivateHome.h"

#include <cstdlib>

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
