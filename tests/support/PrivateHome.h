// Keeps the real downloader away from the user's own configuration and cache for one test.
#pragma once

#include "support/TempDir.h"

#include <string>

class PrivateHome {
public:
    PrivateHome();
    ~PrivateHome();
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

    const std::string& Path() const { return home_.Path(); }

private:
    TempDir home_;
    std::string saved_;
};
