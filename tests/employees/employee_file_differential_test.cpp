// The employee file's fast reader (fields found 64 bytes at a look, numbers in one pass, the dates of the rows
// remembered) and its writer against the plain reading of tests/support/plain_readers.h: thousands of generated
// lines and files, every field present, empty, blank, malformed or missing at every position, compared field by
// field, and the file each save writes byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>

#include "base/clock.h"
#include "base/file_util.h"
#include "employees/employee_file.h"
#include "station/station_config.h"
#include "support/plain_readers.h"
#include "support/scripted_user_interface.h"
#include "support/temp_dir.h"

namespace tribolog {
namespace {

const Date kToday{2004, 3, 15};

// Texts of each kind a field of the file may hold, good and bad.
const std::vector<std::string> kTexts = {"",         " ",          "Doe", "  Jane  ", "\tTab\t", "M\xfcller",
                                         "ESD-1234", "123-456:78", ":",   "-",        "a:b-c",   "x y"};
const std::vector<std::string> kNumbers = {"",
                                           " ",
                                           "0",
                                           "-1",
                                           "-1.00",
                                           "000.75",
                                           ".5",
                                           "5.",
                                           "+3",
                                           "-0",
                                           "1e3",
                                           "1E-2",
                                           "12abc",
                                           "abc",
                                           "1e999",
                                           "-1e999",
                                           "3.4e39",
                                           "0.125",
                                           "0.005",
                                           "  7  ",
                                           "-.5",
                                           "+.",
                                           ".",
                                           "1e",
                                           "0x10",
                                           "99999",
                                           "2.5",
                                           "3.5",
                                           "-32769",
                                           "40000",
                                           "1.23456789012345678901",
                                           "999999999999999999999",
                                           "1e-400",
                                           "00000000000000000012.5000000000"};
const std::vector<std::string> kDates = {"01/05/2004",  "1/5/04",     "10-20-97",       "10.20.1997",   "12\\31\\2004",
                                         "13/01/2004",  "00/00/2004", "02/30/2004",     "2/29/2004",    "2004",
                                         "/10/20",      "10//20",     "1/5/",           "01/05/0004",   "01/05/999",
                                         "01/05/10000", "1/1/ 2004",  " 1 / 1 / 2004 ", "1-1/2004",     "aa/bb/cccc",
                                         "01/05/20o4",  "99/99/9999", "-1/-1/-1",       "1.5/2.5/2004", "",
                                         "1e2/1/2004",  "01/05/-004", "0/0/0",          "12/31/1899",   "01-05-2004",
                                         "1/5/2004 x",  "01/5a/2004"};

std::string Attendance(std::mt19937& random) {
    const size_t sizes[] = {372, 372, 372, 371, 373, 0, 374};
    std::string text(sizes[random() % 7], 'A');
    for (char& c : text) {
        if (random() % 8 == 0) c = "SVTXhE "[random() % 7];
    }
    if (!text.empty() && random() % 6 == 0) text[0] = ' ';  // trimmed, so one short
    return text;
}

template <typename T>
const T& Pick(std::mt19937& random, const std::vector<T>& pool) {
    return pool[random() % pool.size()];
}

// The text of field `k` (0-based), usually of its own kind, now and then of another (a value in the wrong place).
std::string FieldText(std::mt19937& random, size_t k) {
    const size_t kind = random() % 10 == 0 ? random() % 6 : 6;
    auto of = [&](size_t which) -> std::string {
        switch (which) {
            case 0:
                return Pick(random, kTexts);
            case 1:
                return Pick(random, kNumbers);
            case 2:
                return Pick(random, kDates);
            case 3:
                return Attendance(random);
            case 4:
                return std::string(random() % 3, ' ') + Pick(random, kNumbers);
            default:
                return "$pbkdf2-sha256$1000$c2FsdA$aGFzaA";
        }
    };
    if (kind < 6) return of(kind);
    if (k <= 2 || k == 9 || k == 12) return of(0);
    if (k <= 8 || k == 15 || k == 17) return of(1);
    if (k == 10 || k == 11 || k == 13) return of(2);
    if (k == 14) return of(3);
    return random() % 2 ? of(0) : of(5);
}

// A text of field `k` that its test takes: lines made of them reach the fields at the end of a row.
std::string GoodFieldText(std::mt19937& random, size_t k) {
    for (;;) {
        std::string text = FieldText(random, k);
        const std::string trimmed = test::plain::Trim(text);
        const bool good = k == 14                         ? trimmed.size() == 372
                          : k >= 10 && k != 12 && k <= 13 ? test::plain::ParseDateText(trimmed, kToday.year).has_value()
                                                          : !trimmed.empty();
        if (good) return text;
    }
}

// A record line: some number of fields, each written with blanks around it or not, sometimes cut short. Half the
// lines hold good fields but at one position, so every field is reached and every field fails somewhere.
std::string GeneratedLine(std::mt19937& random) {
    const size_t count = random() % 22;
    const bool good = random() % 2 == 0;
    const size_t odd = random() % 20;
    std::string line;
    for (size_t k = 0; k < count; ++k) {
        if (k > 0) line += random() % 3 ? ", " : ",";
        line += good && k != odd ? GoodFieldText(random, k) : FieldText(random, k);
    }
    if (random() % 8 == 0 && !line.empty()) line.resize(random() % line.size());
    if (random() % 12 == 0) line += std::string(random() % 80, ' ');
    return line;
}

std::string Describe(const EmployeeRecord& r) {
    std::ostringstream out;
    out << "LastName=[" << r.LastName << "] FirstName=[" << r.FirstName << "] Id=[" << r.Id << "] Badge=[" << r.Badge
        << "] Limits=" << r.WristMin << "/" << r.WristMax << "/" << r.FootMin << "/" << r.FootMax
        << " Required=" << r.WristRequired << "/" << r.FootRequired << " Leave=[" << r.LeaveStatus << "] "
        << FormatMmDdYyyy(r.StatusStart) << " " << FormatMmDdYyyy(r.StatusStop) << " CertType=[" << r.CertType << "] "
        << FormatMmDdYyyy(r.CertExpiration) << " Attendance=" << r.Attendance.size() << ":" << r.Attendance.substr(0, 8)
        << " Warning=" << r.CertWarning << " Password=[" << r.Password << "] Update=" << r.UpdateFlag << " FullName=["
        << r.FullName << "]";
    return out.str();
}

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool Same(const EmployeeRecord& a, const EmployeeRecord& b) {
    return a.LastName == b.LastName && a.FirstName == b.FirstName && a.Id == b.Id && a.Badge == b.Badge &&
           SameBits(a.WristMin, b.WristMin) && SameBits(a.WristMax, b.WristMax) && SameBits(a.FootMin, b.FootMin) &&
           SameBits(a.FootMax, b.FootMax) && a.WristRequired == b.WristRequired && a.FootRequired == b.FootRequired &&
           a.LeaveStatus == b.LeaveStatus && a.StatusStart == b.StatusStart && a.StatusStop == b.StatusStop &&
           a.CertType == b.CertType && a.CertExpiration == b.CertExpiration && a.Attendance == b.Attendance &&
           a.CertWarning == b.CertWarning && a.Password == b.Password && a.UpdateFlag == b.UpdateFlag &&
           a.FullName == b.FullName;
}

// Collects the first differences, so a fault shows a few examples instead of thousands of lines.
struct Differences {
    int count = 0;
    std::string shown;
    void Add(const std::string& what) {
        if (++count <= 5) shown += what + "\n";
    }
};

TEST(EmployeeFileDifferential, EveryLineReadsAsThePlainReaderReadsIt) {
    std::mt19937 random(20270104);
    Differences differences;
    for (int i = 0; i < 6000; ++i) {
        const std::string line = GeneratedLine(random);
        const int row = static_cast<int>(random() % 30);
        const auto fast = ParseEmployeeLine(line, row, kToday);
        const auto plain = test::plain::ParseEmployeeLine(line, row, kToday);
        if (fast.has_value() != plain.has_value()) {
            differences.Add("row or not: [" + line + "]");
        } else if (fast && !Same(*fast, *plain)) {
            differences.Add("[" + line + "]\n  fast:  " + Describe(*fast) + "\n  plain: " + Describe(*plain));
        }
    }
    EXPECT_EQ(differences.count, 0) << differences.shown;
}

// A whole file: rows whose date fields repeat (the reader remembers the last text of each), lines that start no row,
// blank lines and every line end; read by LoadEmployeeFile and saved by SaveEmployeeFile.
std::string GeneratedFile(std::mt19937& random, int rows) {
    const char* const ends[] = {"\r\n", "\r\n", "\r\n", "\n", "\r"};
    std::string text = random() % 2 ? "# one\r\n# two\r\n" : "anything, at, all\nsecond\r";
    for (int i = 0; i < rows; ++i) {
        std::string line;
        switch (random() % 10) {
            case 0:
                line = "";
                break;
            case 1:
                line = "no comma";
                break;
            case 2:
                line = " , no last name";
                break;
            default: {
                line = GeneratedLine(random);
                // Passwords in the stored form: a clear one would be written with a salt of its own.
                std::vector<std::string> fields = test::plain::Split(line, ',');
                if (fields.size() > 16 && !test::plain::Trim(fields[16]).empty())
                    fields[16] = " $pbkdf2-sha256$1000$c2FsdA$aGFzaA";
                line.clear();
                for (size_t k = 0; k < fields.size(); ++k) line += (k ? "," : "") + fields[k];
            }
        }
        text += line + ends[random() % 5];
    }
    if (random() % 3 == 0) text.resize(text.size() - 1);  // a last line without its end
    return text;
}

TEST(EmployeeFileDifferential, WholeFilesLoadAsThePlainReaderReadsThemAndSaveByteForByte) {
    std::mt19937 random(4711);
    test::TempDir dir;
    StationConfig config;
    config.NamesDir = dir.Path();
    config.NamesPath = dir.File("NAMES.TXT");
    const FixedClock clock{DateTime{kToday, {8, 0, 0}}};
    Differences differences;
    for (int file = 0; file < 120; ++file) {
        const std::string text = GeneratedFile(random, static_cast<int>(random() % 120));
        dir.Write("NAMES.TXT", text);
        EmployeeTable table;
        test::ScriptedUserInterface ui;
        const bool loaded = LoadEmployeeFile(config, table, ui, clock);
        const auto plain = test::plain::ReadEmployeeFile(text, kToday);
        if (loaded != plain.has_value()) {
            differences.Add("file " + std::to_string(file) + " loaded or not");
            continue;
        }
        if (!loaded) continue;
        if (table.rows.size() != plain->size()) {
            differences.Add("file " + std::to_string(file) + ": " + std::to_string(table.rows.size()) +
                            " rows, plain " + std::to_string(plain->size()));
            continue;
        }
        for (size_t i = 0; i < plain->size(); ++i) {
            if (!Same(table.rows[i], (*plain)[i])) {
                differences.Add("file " + std::to_string(file) + " row " + std::to_string(i) +
                                "\n  fast:  " + Describe(table.rows[i]) + "\n  plain: " + Describe((*plain)[i]));
            }
        }
        ASSERT_TRUE(SaveEmployeeFile(config, table, ui));
        std::string expected = NamesFileHeader();
        for (const EmployeeRecord& r : *plain) expected += test::plain::FormatEmployeeLine(r, r.Password) + "\r\n";
        const std::string written = dir.Read("NAMES.TXT");
        if (written != expected) {
            const size_t at =
                std::mismatch(written.begin(), written.end(), expected.begin(), expected.end()).first - written.begin();
            const size_t from = at < 60 ? 0 : at - 60;
            differences.Add("file " + std::to_string(file) + " written differs at byte " + std::to_string(at) +
                            "\n  fast:  " + written.substr(from, 120) + "\n  plain: " + expected.substr(from, 120));
        }
        // What was written is read alike by both as well.
        EmployeeTable again;
        ASSERT_TRUE(LoadEmployeeFile(config, again, ui, clock));
        const auto plainAgain = test::plain::ReadEmployeeFile(written, kToday);
        ASSERT_TRUE(plainAgain);
        ASSERT_EQ(again.rows.size(), plainAgain->size());
        for (size_t i = 0; i < again.rows.size(); ++i) {
            if (!Same(again.rows[i], (*plainAgain)[i])) {
                differences.Add("file " + std::to_string(file) + " row " + std::to_string(i) + " read back\n  fast:  " +
                                Describe(again.rows[i]) + "\n  plain: " + Describe((*plainAgain)[i]));
            }
        }
    }
    EXPECT_EQ(differences.count, 0) << differences.shown;
}

}  // namespace
}  // namespace tribolog
