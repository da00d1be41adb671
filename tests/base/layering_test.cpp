// The libraries of src/ in their documented order: a file includes headers of its own library and of the
// libraries below it, never of one above or beside it, and Qt only in the window libraries. The build holds the
// core to the same through each library's include directories, but not the windows (station_ui links the whole
// core); this test holds both and names the offending line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using LibraryOrder = std::map<std::string, std::vector<std::string>>;

// Each library and the libraries it is built on directly, as the library order block of docs/architecture.md
// lists them ("reports/ui  <- employees/ui, reports  (a note)"), so the order is written in one place.
LibraryOrder ReadDocumentedOrder() {
    std::ifstream in(std::filesystem::path(TRIBOLOG_SOURCE_DIR) / "docs" / "architecture.md");
    std::string line;
    while (std::getline(in, line) && !line.starts_with("Library order")) {
    }
    while (std::getline(in, line) && line != "```") {
    }
    LibraryOrder order;
    while (std::getline(in, line) && line != "```") {
        const std::string withoutNote = line.substr(0, line.find('('));
        const auto arrow = withoutNote.find("<-");
        std::istringstream name(withoutNote.substr(0, arrow));
        std::string library;
        if (!(name >> library)) continue;
        std::vector<std::string>& under = order[library];
        if (arrow == std::string::npos) continue;
        std::istringstream rest(withoutNote.substr(arrow + 2));
        std::string item;
        while (std::getline(rest, item, ',')) {
            std::istringstream word(item);
            if (std::string each; word >> each) under.push_back(each);
        }
    }
    return order;
}

const LibraryOrder kBuiltOn = ReadDocumentedOrder();

std::set<std::string> Below(const std::string& library) {
    std::set<std::string> seen;
    std::vector<std::string> todo = {library};
    while (!todo.empty()) {
        const std::string next = todo.back();
        todo.pop_back();
        for (const std::string& under : kBuiltOn.at(next)) {
            if (seen.insert(under).second) todo.push_back(under);
        }
    }
    return seen;
}

bool IsWindowLibrary(const std::string& library) {
    return library.ends_with("/ui");
}

// The library of a path relative to src/ ("reports/ui/report_view_window.h" -> "reports/ui"); empty for no library.
std::string LibraryOf(const std::string& relative) {
    const auto slash = relative.find('/');
    if (slash == std::string::npos) return {};
    const std::string top = relative.substr(0, slash);
    const std::string withUi = top + "/ui";
    if (relative.compare(0, withUi.size() + 1, withUi + "/") == 0 && kBuiltOn.count(withUi)) return withUi;
    return kBuiltOn.count(top) ? top : std::string();
}

TEST(Layering, EveryIncludeGoesDownTheDocumentedOrder) {
    namespace fs = std::filesystem;
    const fs::path src = fs::path(TRIBOLOG_SOURCE_DIR) / "src";
    const std::regex projectInclude(R"re(^\s*#\s*include\s*"([a-z_]+/[^"]+)")re");
    const std::regex qtInclude(R"(^\s*#\s*include\s*[<"]Q[A-Za-z]+)");
    std::vector<std::string> offenders;
    int filesRead = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = fs::relative(entry.path(), src).string();
        const std::string library = LibraryOf(relative);
        if (library.empty()) {
            offenders.push_back(relative + ": in no library of the documented order");
            continue;
        }
        ++filesRead;
        const std::set<std::string> allowed = Below(library);
        std::ifstream in(entry.path());
        std::string line;
        std::smatch match;
        while (std::getline(in, line)) {
            if (!IsWindowLibrary(library) && std::regex_search(line, qtInclude)) {
                offenders.push_back(relative + ": Qt outside the windows: " + line);
            }
            if (!std::regex_search(line, match, projectInclude)) continue;
            const std::string target = LibraryOf(match[1]);
            if (target.empty() || target == library || allowed.count(target)) continue;
            offenders.push_back(relative + " (" + library + ") includes " + target + ": " + line);
        }
    }
    EXPECT_GT(filesRead, 100);
    EXPECT_TRUE(offenders.empty()) << ::testing::PrintToString(offenders);
}

TEST(Layering, TheOrderHasNoCycle) {
    ASSERT_TRUE(kBuiltOn.count("base") && kBuiltOn.count("station_program/ui"))
        << "the library order block of docs/architecture.md was not read";
    for (const auto& [library, under] : kBuiltOn) {
        for (const std::string& each : under) ASSERT_TRUE(kBuiltOn.count(each)) << library << " <- " << each;
    }
    for (const auto& [library, under] : kBuiltOn) EXPECT_EQ(Below(library).count(library), 0u) << library;
}

}  // namespace
