#pragma once
// The tester on record: which combo tester measures at this station (SITE.INI [tester]), its verifications in
// TesterLog.txt of the log folder, and when the next one is due. An auditor asks which tester measured a test,
// whether it was verified, and which tests are in doubt since its last good check; this answers the first two.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/calendar.h"
#include "base/result.h"

namespace tribolog {

class SiteSettings;
class UserInterface;
struct StationConfig;

inline constexpr const char* kTesterLogName = "TesterLog.txt";
inline constexpr const char* kNoTesterText = "No tester is registered in SITE.INI";

enum class TesterPolicy { Warn, Block };
// Where a resistor of the verification unit is connected. Foot: the foot plate, both heels read it.
enum class TesterJack { Wrist, Foot, Left, Right };
enum class StrapVerdict { Low, Ok, High };

struct VerificationPoint {
    TesterJack jack = TesterJack::Wrist;
    float megohms = 0;
    std::string megohmsText;  // as written in SITE.INI ("1.0"), or made for a default point
    StrapVerdict expected = StrapVerdict::Ok;
};

struct TesterSettings {
    std::string id;  // empty: no tester registered, and nothing of this is shown or enforced
    int verifyEveryDays = 30;
    TesterPolicy policy = TesterPolicy::Warn;
    float tolerancePercent = 10;
    std::vector<VerificationPoint> points;  // SITE.INI points=, or the defaults from the station's limits
    std::string station;                    // [database] station=, else the host name

    bool Registered() const { return !id.empty(); }
};

// [tester] of SITE.INI. Values that are not valid fail with the setting named, so a register is never run on a
// setting nobody meant.
Result<TesterSettings> ReadTesterSettings(const SiteSettings& site, const StationConfig& config);
// "wrist:0.5:low, wrist:1.0:ok, foot:40:high" (blanks allowed around each part).
Result<std::vector<VerificationPoint>> ParseVerificationPoints(std::string_view text);
// For the wrist and for the foot plate: a resistor just inside each limit (expected OK) and one just outside it
// (expected LOW or HIGH), twice the tolerance away so that a tester within tolerance can only give one verdict.
// Limits the settings leave to the tester's switches (0 or less) are taken as 0.75 and 10 (wrist), 0.75 and 35 (foot).
std::vector<VerificationPoint> DefaultVerificationPoints(const StationConfig& config, float tolerancePercent);

const char* JackName(TesterJack jack);          // "wrist", "foot", "left", "right"
const char* VerdictName(StrapVerdict verdict);  // "LOW", "OK", "HIGH"

// One point as it was checked: the resistor, what the tester read (both heels for the foot plate) and whether it
// passed.
struct PointCheck {
    VerificationPoint point;
    std::string measured;  // "01.02", or "01.02/00.99" for the foot plate
    std::string verdict;   // "OK", or "OK/OK" for the foot plate
    bool passed = false;
};

// One line of TesterLog.txt.
struct TesterVerification {
    std::string testerId;
    std::string station;
    DateTime at;
    std::string by;
    bool passed = false;
    std::vector<PointCheck> points;  // none for a check made with an outside meter
    std::string note;
};

// The line without its CR LF: tester, station, date (mm-dd-yyyy), time, by, PASS or FAIL, the number of points,
// each point as "JACK MEGOHMS EXPECTED MEASURED VERDICT PASS|FAIL", then the note. Commas in the free texts become
// semicolons, so every field stays where a reader splitting at commas looks for it.
std::string FormatTesterVerification(const TesterVerification& v);
// nullopt for a line that is not a verification. A semicolon in who verified reads back as the comma it was
// written for (a semicolon typed in a name cannot be told apart and reads as a comma too).
std::optional<TesterVerification> ParseTesterVerification(std::string_view line);

// LogDir + TesterLog.txt.
std::string TesterLogPath(const StationConfig& config);
// Every verification of the file in file order (a missing file holds none); lines that are no verification are
// passed over.
Result<std::vector<TesterVerification>> ReadTesterLog(const std::string& path);
// One O_APPEND write and an fsync, retried while another program holds the file, as a test record is; a write cut
// short is cut back off again.
Result<void> AppendTesterVerification(const std::string& path, const TesterVerification& v, UserInterface* ui);

// When the next verification of a tester is due: `verifyEveryDays` after the date of its last good one. A tester
// never verified good is due on `today`. Across month and year ends and leap days by the calendar.
Date VerificationDueDate(std::optional<Date> lastGood, int verifyEveryDays, Date today);
// Days from `today` to the due date: 0 on the day it is due, negative once overdue.
long TesterDueDays(std::optional<Date> lastGood, int verifyEveryDays, Date today);

inline constexpr int kTesterDueSoonDays = 3;

// The register's state of one tester on one day.
struct TesterStatus {
    std::optional<TesterVerification> last;      // its last verification, good or not
    std::optional<TesterVerification> lastGood;  // its last PASS
    Date due;
    long dueDays = 0;      // TesterDueDays
    bool overdue = false;  // after the due date, or never verified good
    bool failed = false;   // the last verification failed
    bool dueSoon = false;  // due within kTesterDueSoonDays days and not yet overdue

    // A test may not start under policy=block.
    bool Blocks() const { return overdue || failed; }
};

TesterStatus TesterStatusOf(const std::string& testerId, int verifyEveryDays,
                            const std::vector<TesterVerification>& log, Date today);

}  // namespace tribolog
