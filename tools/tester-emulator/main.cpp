// tester-emulator: a combo tester on a pseudo-terminal, for installers and tests. Prints the device path of the
// terminal as its first line, then writes each reading (from the command line, then one per line of standard
// input) the way the tester sends it, and reports every code byte the station sends back as "code XX".
//
//   tester-emulator [--pieces N] [--delay-ms MS] [--noise] [--unit [--off PERCENT] [--garble N] [--dip LIMITS]
//                   [--scale 1000]] [--help] [--version] [READING...]
//
//   --pieces N     send each reading in N pieces (default 1)
//   --delay-ms MS  pause before each piece (default 100)
//   --noise        send a few characters of line noise before each reading
//   --unit         play a tester on a verification unit: each line is a press with a resistor connected,
//                  "JACK MEGOHMS" (wrist, foot, left or right), answered with the reading it gives
//   --off PERCENT  such a tester measures PERCENT off (a failing tester; negative reads low)
//   --garble N     the Nth reading is sent with its layout damaged
//   --dip LIMITS   the DIP switches: "wrist low,wrist high,foot low,foot high" (default 0.75,10,0.75,35)
//   --scale 1000   the 1000-megohm scale (default 100)
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/file_util.h"
#include "base/number_format.h"
#include "common/device_program.h"

namespace {

struct Options {
    int pieces = 1;
    int delayMs = 100;
    bool noise = false;
    bool unit = false;
    double offPercent = 0;
    int garble = 0;  // the reading number to damage, 0 for none
    double dip[4] = {0.75, 10, 0.75, 35};
    int scale = 100;
    int sent = 0;
};

constexpr const char* kUsage =
    "usage: tester-emulator [--pieces N] [--delay-ms MS] [--noise] [--unit [--off PERCENT] [--garble N]\n"
    "                       [--dip LIMITS] [--scale 1000]] [READING...]\n";
constexpr const char* kHelp =
    "Plays a combo tester on a pseudo-terminal. Prints the terminal's device path (for SITE.INI [serial]\n"
    "com1=), sends each READING and then each line of standard input as the tester does, and prints\n"
    "\"code XX\" for every result code byte the station sends back.\n"
    "options:\n"
    "  --pieces N      send each reading in N pieces (default 1)\n"
    "  --delay-ms MS   pause before each piece (default 100)\n"
    "  --noise         send a few characters of line noise before each reading\n"
    "  --unit          play a tester on a verification unit: each READING or line is a press of the button\n"
    "                  with a resistor connected, \"JACK MEGOHMS\" (JACK: wrist, foot, left or right), answered\n"
    "                  with the reading the tester gives for it; a line starting with W= is sent as it is\n"
    "  --off PERCENT   the tester measures PERCENT off (a failing tester; negative reads low)\n"
    "  --garble N      send the Nth reading with its layout damaged\n"
    "  --dip LIMITS    the DIP-switch limits \"WRIST LOW,WRIST HIGH,FOOT LOW,FOOT HIGH\" (default 0.75,10,0.75,35)\n"
    "  --scale 1000    a tester on the 1000-megohm scale (default 100)\n";

// Reports the code bytes that have arrived from the station; waits at most `ms` for them.
void ReportCodes(int master, int ms) {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0 || !(p.revents & POLLIN)) return;
    unsigned char buffer[256];
    ssize_t n = ::read(master, buffer, sizeof buffer);
    for (ssize_t i = 0; i < n; ++i) std::printf("code %02X\n", buffer[i]);
    if (n > 0) std::fflush(stdout);
}

// Waits `ms` while still reporting code bytes.
void Pause(int master, int ms) {
    for (int left = ms; left > 0 && !emulator::stopRequested; left -= 10) ReportCodes(master, left < 10 ? left : 10);
}

// One of the reading's seven numbers: "01.25" on the 100-megohm scale, "001.2" on the 1000-megohm one; above the
// range the tester sends 99.99 or 999.9.
std::string Number(double megohms, int scale) {
    const double over = scale == 1000 ? 999.9 : 99.99;
    std::string text = tribolog::FormatFixed(std::min(std::max(megohms, 0.0), over), scale == 1000 ? 1 : 2);
    while (text.size() < 5) text.insert(0, "0");
    return text;
}

std::string Verdict(double megohms, double low, double high) {
    return megohms < low ? "M=LO" : megohms > high ? "M=HI" : "M=OK";
}

// The reading of a tester with `megohms` on `jack` and nothing on the others (they read above the range).
std::optional<std::string> UnitReading(const Options& o, const std::string& line) {
    char jack[16] = {};
    double megohms = 0;
    if (std::sscanf(line.c_str(), "%15s %lf", jack, &megohms) != 2 || megohms <= 0) return std::nullopt;
    const std::string name = jack;
    if (name != "wrist" && name != "foot" && name != "left" && name != "right") return std::nullopt;
    const double open = 1e9;
    const double read = megohms * (1 + o.offPercent / 100);
    const double wrist = name == "wrist" ? read : open;
    const double left = name == "foot" || name == "left" ? read : open;
    const double right = name == "foot" || name == "right" ? read : open;
    return "W=" + Number(wrist, o.scale) + Verdict(wrist, o.dip[0], o.dip[1]) + ", L=" + Number(left, o.scale) +
           Verdict(left, o.dip[2], o.dip[3]) + ", R=" + Number(right, o.scale) + Verdict(right, o.dip[2], o.dip[3]) +
           ", " + Number(o.dip[0], o.scale) + "M<W<" + Number(o.dip[1], o.scale) + "M, " + Number(o.dip[2], o.scale) +
           "M<F<" + Number(o.dip[3], o.scale) + "M";
}

bool ParseDip(const char* text, Options& o) {
    double v[4];
    char end = 0;
    if (std::sscanf(text, "%lf,%lf,%lf,%lf%c", &v[0], &v[1], &v[2], &v[3], &end) != 4) return false;
    std::copy(v, v + 4, o.dip);
    return true;
}

void SendReading(int master, Options& options, const std::string& given) {
    std::string reading = given;
    if (options.unit && given.rfind("W=", 0) != 0) {
        auto made = UnitReading(options, given);
        if (!made) {
            std::fprintf(stderr, "tester-emulator: not \"JACK MEGOHMS\": %s\n", given.c_str());
            return;
        }
        reading = *made;
    }
    if (++options.sent == options.garble && reading.size() > 48) reading.replace(44, 4, "M?W?");
    if (options.noise) {
        Pause(master, options.delayMs);
        static const char noise[] = "\x13~#z";
        tribolog::WriteAll(master, std::string_view(noise, sizeof noise - 1));
    }
    size_t pieces = static_cast<size_t>(options.pieces);
    size_t size = (reading.size() + pieces - 1) / pieces;
    for (size_t start = 0; start < reading.size(); start += size) {
        Pause(master, options.delayMs);
        tribolog::WriteAll(master, std::string_view(reading.data() + start, std::min(size, reading.size() - start)));
    }
    std::printf("sent %s\n", reading.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    emulator::DeviceProgram tester{
        "tester-emulator",
        kUsage,
        kHelp,
        [&](const std::vector<std::string>& args, size_t i) {
            if (args[i] == "--noise") {
                options.noise = true;
                return 1;
            }
            if (args[i] == "--pieces" && i + 1 < args.size()) {
                return emulator::ParseNumber(args[i + 1].c_str(), 1, options.pieces) ? 2 : -1;
            }
            if (args[i] == "--delay-ms" && i + 1 < args.size()) {
                return emulator::ParseNumber(args[i + 1].c_str(), 0, options.delayMs) ? 2 : -1;
            }
            if (args[i] == "--unit") {
                options.unit = true;
                return 1;
            }
            if (args[i] == "--garble" && i + 1 < args.size()) {
                return emulator::ParseNumber(args[i + 1].c_str(), 1, options.garble) ? 2 : -1;
            }
            if (args[i] == "--scale" && i + 1 < args.size()) {
                if (args[i + 1] != "100" && args[i + 1] != "1000") return -1;
                options.scale = args[i + 1] == "1000" ? 1000 : 100;
                return 2;
            }
            if (args[i] == "--dip" && i + 1 < args.size()) return ParseDip(args[i + 1].c_str(), options) ? 2 : -1;
            if (args[i] == "--off" && i + 1 < args.size()) {
                char* end = nullptr;
                options.offPercent = std::strtod(args[i + 1].c_str(), &end);
                return end != args[i + 1].c_str() && *end == '\0' && options.offPercent > -100 ? 2 : -1;
            }
            return 0;
        },
        [&](int master, const std::string& reading) { SendReading(master, options, reading); },
        [](int master) { ReportCodes(master, 0); }};
    return emulator::RunDevice(tester, argc, argv);
}
