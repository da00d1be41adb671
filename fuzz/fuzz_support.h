#pragma once
// What the fuzz harnesses share: a user interface that prints nowhere, and a private folder for file inputs.

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "base/console_user_interface.h"
#include "base/file_util.h"

namespace tribolog::fuzz {

inline ConsoleUserInterface& QuietUi() {
    static std::FILE* nowhere = std::fopen("/dev/null", "w");
    static ConsoleUserInterface ui(nowhere);
    return ui;
}

// A folder of this process ("/tmp/tribolog-fuzz-XXXXXX/"), made once.
inline const std::string& Folder() {
    static const std::string folder = [] {
        char name[] = "/tmp/tribolog-fuzz-XXXXXX";
        const char* made = ::mkdtemp(name);
        return std::string(made ? made : "/tmp") + "/";
    }();
    return folder;
}

// Writes the input as file `name` in the folder (plainly: a durable rewrite's fsync would slow every run) and
// returns its path.
inline std::string AsFile(const char* name, const uint8_t* data, size_t size) {
    const std::string path = Folder() + name;
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace tribolog::fuzz
