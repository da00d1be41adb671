// The windowless core never includes Qt: every file under src/ outside a ui/ folder is checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

// Reads the files below src/ line by line and gathers the offending includes with their paths, so
// that one failure reports them all.
TEST(Layering, NoQtIncludeOutsideUi) {
    namespace fs = std::filesystem;
    // Blanks before and after the hash are allowed, so an indented "#  include <QString>" is
    // caught too.
    const std::regex qtInclude(R"(^\s*#\s*include\s*[<"]Q[A-Za-z]+)");
    std::vector<std::string> offenders;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(TRIBOLOG_SOURCE_DIR) / "src")) {
        if (!entry.is_regular_file()) continue;
        const std::string path = entry.path().string();
        if (path.find("/ui/") != std::string::npos) continue;
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
            if (std::regex_search(line, qtInclude)) offenders.push_back(path + ": " + line);
        }
    }
    EXPECT_TRUE(offenders.empty()) << ::testing::PrintToString(offenders);
}

} // namespace
