#pragma once
// The command line of a benchmark program: "--name VALUE" options, --help (or -h) for the usage text; anything else
// is refused with the usage text, so a mistyped option never starts a long run.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace tribolog::bench {

struct BenchOption {
    const char* name;  // "--rounds"
    long* number = nullptr;
    std::string* text = nullptr;
};

// Reads `argv` into the options; prints `usage` and exits: 0 for --help, 2 for anything it does not know.
inline void ReadBenchOptions(int argc, char** argv, const char* usage, const std::vector<BenchOption>& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(usage, stdout);
            std::exit(0);
        }
        const BenchOption* found = nullptr;
        for (const BenchOption& o : options) {
            if (arg == o.name) found = &o;
        }
        char* end = nullptr;
        const long value = i + 1 < argc ? std::strtol(argv[i + 1], &end, 10) : 0;
        const bool number = i + 1 < argc && end != argv[i + 1] && *end == '\0' && value > 0;
        if (!found || i + 1 >= argc || (found->number && !number)) {
            std::fprintf(stderr, "%s: %s %s\n%s", argv[0],
                         found ? "a positive number or a value is needed after" : "unknown option", arg.c_str(), usage);
            std::exit(2);
        }
        if (found->number) *found->number = value;
        if (found->text) *found->text = argv[i + 1];
        ++i;
    }
}

}  // namespace tribolog::bench
