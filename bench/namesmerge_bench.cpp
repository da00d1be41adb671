// The names merge of a central Names.txt of 4,981 employees with 20 stations of 5,001 records each (a quarter of
// them changed, 20 new), as a full run of RunNamesMerge. Reference: `sort` of all 21 files together,
// which reads the same bytes and orders them once.
//
//   namesmerge_bench [DATA_DIR] [ROUNDS]
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/console_user_interface.h"
#include "base/file_util.h"
#include "base/user_interface.h"
#include "employees/employee_file.h"
#include "namesmerge/names_merge.h"
#include "namesmerge/names_merge_status.h"

namespace {

using namespace tribolog;

constexpr int kStations = 20;
// Employees at each station; the central file gets the first 4981 of them.
constexpr int kRecords = 5001;

// Makes one line of a names file. The same person gets the same name and ID in every file, while
// the station number and the last field set the copies apart.
std::string Record(int person, int station, bool changed) {
    std::string line = "Last" + std::to_string(person) + ", First" + std::to_string(person % 97) + ", ";
    // Padding only lengthens. The longest name part here, "Last4980, First33, ", has 19
    // characters, so the ID starts at offset 21 on every line and the numbers at offset 43. Larger
    // person numbers could shift the columns.
    if (line.size() < 21) line.resize(21, ' ');
    line += "ESD-" + std::to_string(person) + ", ";
    if (line.size() < 43) line.resize(43, ' ');
    line += "000.75, 035.00, 000.75, 100.00, -1,  0, E, 01/05/2004, 01/05/2004, 1, 12/31/2004, " +
            std::string(372, 'A') + ", 0, pbkdf2-sha256$" + std::to_string(station) + ", " + (changed ? "1" : "0");
    return line + "\r\n";
}

void Prepare(const std::string& dir, std::vector<std::string>& files) {
    std::string netList;
    std::string central = NamesFileHeader();
    // Persons 4981 to 5000 are left out here and appear only in the station files.
    for (int p = 0; p < kRecords - 20; ++p) central += Record(p, 0, false);
    // The central data is kept under its own name, because main copies it to Names.txt before each
    // merge. The list collects this file and the station files as the input for sort.
    files.push_back(dir + "central.txt");
    ReplaceFile(files.back(), central);
    for (int s = 1; s <= kStations; ++s) {
        const std::string st = dir + "st" + std::to_string(s);
        ::mkdir(st.c_str(), 0755);
        // Each employee is changed at five of the 20 stations, so the merge meets several changed
        // copies of one person: person 0 at stations 4, 8, 12, 16 and 20.
        std::string text = NamesFileHeader();
        // Every station knows all employees, 20 of them new to the central file, and changed a quarter of them.
        for (int p = 0; p < kRecords; ++p) text += Record(p, s, (p + s) % 4 == 0);
        ReplaceFile(st + "/Names.txt", text);
        files.push_back(st + "/Names.txt");
        netList += st + "\r\n";
    }
    // One station folder per line, built from dir, so a relative DATA_DIR gives relative entries.
    ReplaceFile(dir + "NetList.txt", netList);
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double TimeSort(const std::vector<std::string>& files, const std::string& dir) {
    // The clock starts before the fork, so starting the process counts towards the sort time.
    auto start = std::chrono::steady_clock::now();
    pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("LC_ALL", "C", 1);
        // The C locale set above makes sort compare plain bytes, whatever the user's language
        // settings.
        std::vector<std::string> args = {"sort", "--output=" + dir + "sorted.txt"};
        args.insert(args.end(), files.begin(), files.end());
        // The pointers refer into the strings of args, so they are taken only once args is
        // complete; growing it later could move the strings. execvp needs the closing null.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execvp("sort", argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return Seconds(start);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string usage =
        "usage: namesmerge_bench [DATA_DIR] [ROUNDS]\n"
        "Times the names merge of a central Names.txt with 20 stations beside sort of the same files.\n"
        "  DATA_DIR  where the files are made (default /tmp/tribolog-namesmerge-bench)\n"
        "  ROUNDS    runs of each (default 3)\n";
    // A first argument starting with a dash is taken as an option, never as a folder. Help goes to
    // stdout with exit code 0, anything else to stderr with 2.
    if (argc > 3 ||
        (argc > 1 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h" || argv[1][0] == '-'))) {
        const bool help = argc > 1 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h");
        std::fputs(usage.c_str(), help ? stdout : stderr);
        return help ? 0 : 2;
    }
    std::string dir = argc > 1 ? argv[1] : "/tmp/tribolog-namesmerge-bench";
    // File names are appended directly to dir, so it must end with a slash.
    if (dir.back() != '/') dir += '/';
    // atoi gives 0 for text that is no number, which is raised to one round.
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    ::mkdir(dir.c_str(), 0755);
    std::vector<std::string> files;
    Prepare(dir, files);

    double best = 1e9, bestSort = 1e9;
    for (int i = 0; i < rounds; ++i) {
        // Every round starts from the same central file.
        CopyFile(dir + "central.txt", dir + "Names.txt");
        // A new interface and status for each round keep the printed message count to that round
        // alone.
        ConsoleUserInterface ui;
        NamesMergeStatus status;
        NamesMergeOptions options;
        options.workDir = dir;
        auto start = std::chrono::steady_clock::now();
        RunNamesMerge(options, ui, status);
        double merge = Seconds(start);
        // Sorts central.txt and the station files, not the Names.txt of the merge, so its input
        // list is the same each round.
        double sort = TimeSort(files, dir);
        std::printf("round %d: RunNamesMerge %.3f s (%d messages), sort %.3f s\n", i + 1, merge, ui.MessagesShown(),
                    sort);
        if (merge < best) best = merge;
        if (sort < bestSort) bestSort = sort;
    }
    // The two best times may come from different rounds. A ratio above 1 means the merge is
    // slower: 0.30 s against 0.20 s gives 1.50.
    std::printf("best: RunNamesMerge %.3f s, sort %.3f s, ratio %.2f\n", best, bestSort, best / bestSort);
    return 0;
}
