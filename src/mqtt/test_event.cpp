/*
 * Turns one log line into the JSON text of an event. The head of the line is parsed first and
 * hands its remainder to the results parser, which in turn hands over the readings; an unreadable
 * head, date or time gives nullopt. Text is converted from Windows-1252 on the way into the
 * object, because dump() throws on strings that are not valid UTF-8.
 */
#include "mqtt/test_event.h"

#include <nlohmann/json.hpp>

#include "base/calendar.h"
#include "base/text_codec.h"
#include "reports/day_status.h"
#include "station/log_record_fields.h"

namespace tribolog {

namespace {

nlohmann::json Megohms(std::string_view field) {
    const auto megohms = ReadingOfField(field);
    return megohms ? nlohmann::json(*megohms) : nlohmann::json(nullptr);
}

}  // namespace

std::optional<std::string> TestEventJson(std::string_view line, const std::string& plant, const std::string& station,
                                         int currentYear) {
    TestRecordFields f;
    std::string_view rest, readings;
    if (!ReadTestRecordHead(line, f, rest)) return std::nullopt;
    ReadTestRecordResults(rest, f, &readings);
    const auto date = ParseDateText(f.Date, currentYear);
    const auto time = ParseTimeText(f.Time);
    if (!date || !time) return std::nullopt;
    const bool comFail = f.Wrist == "ComFail";
    // A strap that ApplyStatusFields leaves at '\0' counts neither as good nor as low or high.
    DayStatus codes{'\0', '\0', '\0'};
    ApplyStatusFields(codes, f.Wrist, f.Left, f.Right);
    auto lowOrHigh = [](char c) { return c == 'L' || c == 'H'; };
    // One low or high strap outweighs good ones: wrist 'g' with left heel 'L' fails. With no wrist
    // code, both heels must be 'g'; one alone is not enough.
    const bool passed = !comFail && !lowOrHigh(codes.W) && !lowOrHigh(codes.L) && !lowOrHigh(codes.R) &&
                        (codes.W == 'g' || (codes.L == 'g' && codes.R == 'g'));
    // Starts as null, so that readings the line lacks stay null in the event.
    nlohmann::json m[3] = {nullptr, nullptr, nullptr};
    if (!comFail) {
        for (auto& value : m) {
            const size_t comma = readings.find(',');
            value = Megohms(readings.substr(0, comma));
            // The last field has no comma after it. With two fields the loop ends here and m[2]
            // stays null.
            if (comma == std::string_view::npos) break;
            readings.remove_prefix(comma + 1);
        }
    }
    auto u = [](std::string_view cp1252) { return Cp1252ToUtf8(cp1252); };
    const nlohmann::json event = {{"plant", u(plant)},
                                  {"station", u(station)},
                                  {"employee", u(std::string(f.LastName) + ", " + std::string(f.FirstName))},
                                  {"id", u(f.Id)},
                                  {"time", FormatIsoLocalWithOffset(*date, *time)},
                                  {"wrist", u(f.Wrist)},
                                  {"left_heel", u(f.Left)},
                                  {"right_heel", u(f.Right)},
                                  {"wrist_megohms", m[0]},
                                  {"left_heel_megohms", m[1]},
                                  {"right_heel_megohms", m[2]},
                                  {"passed", passed},
                                  {"line", u(line)}};
    return event.dump();
}

}  // namespace tribolog
