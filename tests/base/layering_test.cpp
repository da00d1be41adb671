// The libraries of src/ in their documented order (docs/architecture.md): a file includes headers of its own
// library and of the libraries below it, never of one above or beside it, and Qt only in the window libraries.
// The build enforces the same through each library's include directories; this test names the offending line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// Each library and the libraries it is built on directly; a library may use everything below it.
const std::map<std::string, std::vector<std::string>> kBuiltOn = {
    {"base", {}},
    {"station", {"base"}},
    {"employees", {"station"}},
    {"identification", {"employees"}},
    {"testing", {"employees"}},
    {"reports", {"testing"}},  // the tester report reads the tester register
    {"namesmerge", {"employees"}},
    {"logmerge", {"station"}},
    {"database", {"testing", "logmerge"}},  // the plant's tests (and its testers' verifications) in PostgreSQL
    {"scheduler", {"reports", "logmerge", "namesmerge", "database"}},
    {"alerts", {"reports", "scheduler"}},                // alerts over the day's tests, by mail and webhook
    {"mqtt", {"reports"}},                               // every test to the MES, from the folder's outbox
    {"web", {"reports", "database", "alerts", "mqtt"}},  // the browser view; not part of the core the station links
    // A window library sits on its own subsystem and the windows it opens.
    {"station/ui", {"station"}},
    {"employees/ui", {"station/ui", "employees"}},
    {"identification/ui", {"employees/ui", "identification"}},
    {"testing/ui", {"employees/ui", "testing"}},
    {"reports/ui", {"employees/ui", "reports"}},
    {"scheduler/ui", {"reports/ui", "logmerge/ui", "namesmerge/ui", "scheduler"}},
    {"logmerge/ui", {"station/ui", "logmerge"}},
    {"namesmerge/ui", {"station/ui", "namesmerge"}},
    {"station_program/ui", {"identification/ui", "testing/ui", "scheduler/ui", "mqtt"}},
};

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
    for (const auto& [library, under] : kBuiltOn) EXPECT_EQ(Below(library).count(library), 0u) << library;
}

}  // namespace
