/*
 * Draws one person's resistance readings over a period as a standalone SVG string, with time
 * across and megohms upwards on a logarithmic axis. The readings and limits are scanned first to
 * choose the decades, then one Scale turns every value into a coordinate, so frame, grid, limit
 * lines and points agree. Later elements paint over earlier ones in SVG, which is why the grid
 * comes first, then the limits, then each strap's line and its circles. Straps are numbered 0 to 2
 * throughout, and that number picks the reading, code, colour and legend place.
 */
#include "web/svg_chart.h"

#include <algorithm>
#include <cmath>

#include "base/date_formats.h"
#include "base/number_format.h"
#include "web/trend.h"
#include "web/web_text.h"

namespace tribolog::web {

namespace {

// The margins leave a plot of 666 by 260. The left one holds the megohm figures, the right one the
// limit labels, the top the legend and the bottom the dates.
constexpr double kWidth = 880, kHeight = 340;
constexpr double kLeft = 64, kRight = 150, kTop = 36, kBottom = 44;
// Indexed by strap, so there must be one for each turn of the strap loop. The first two also
// colour the wrist and heel limits.
constexpr const char* kColours[] = {"#1f5fa8", "#2e8b57", "#b8860b"};
constexpr const char* kFailColour = "#c0392b";

std::string Num(double v) {
    return FormatFixed(v, 1);
}

class Scale {
public:
    // X and Y divide by the two spans, so x1 must differ from x0 and decadeHigh from decadeLow.
    Scale(double x0, double x1, int decadeLow, int decadeHigh) : x0_(x0), x1_(x1), lo_(decadeLow), hi_(decadeHigh) {}
    // Not clamped, unlike Y: a time outside x0 to x1 lands outside the frame.
    double X(double x) const { return kLeft + (x - x0_) / (x1_ - x0_) * (kWidth - kLeft - kRight); }
    double Y(double megohms) const {
        // Zero and below have no logarithm and go to the bottom edge; values beyond the decades
        // stick to the edge. With decades 0 to 2, 10 megohms gives l = 1 and y = 296 - 130 = 166.
        const double l = megohms > 0 ? std::clamp(std::log10(megohms), double(lo_), double(hi_)) : lo_;
        return kHeight - kBottom - (l - lo_) / (hi_ - lo_) * (kHeight - kTop - kBottom);
    }
    int Low() const { return lo_; }
    int High() const { return hi_; }

private:
    double x0_, x1_;
    int lo_, hi_;
};

char CodeOf(const LoggedTest& t, int strap) {
    return strap == 0 ? t.codes.W : strap == 1 ? t.codes.L : t.codes.R;
}

// A dashed line at the limit, labelled at the right; a label that would cover an earlier one moves below it.
std::string LimitLine(const Scale& s, float value, const char* colour, const std::string& label,
                      std::vector<double>& labelled) {
    // Written as a negation so that NaN is left out along with zero and negative limits.
    if (!(value > 0)) return "";
    const std::string y = Num(s.Y(value));
    double labelY = s.Y(value) + 4;
    // A shift can land on another earlier label, so the pass is repeated after any move. With
    // labels at 100 and 112, a new one at 108 goes to 112 and then to 124. Only the text moves;
    // the line stays at its true height.
    for (bool moved = true; moved;) {
        moved = false;
        for (double used : labelled) {
            if (std::abs(used - labelY) < 12) {
                labelY = used + 12;
                moved = true;
            }
        }
    }
    labelled.push_back(labelY);
    return "<line class=\"limit\" x1=\"" + Num(kLeft) + "\" x2=\"" + Num(kWidth - kRight) + "\" y1=\"" + y +
           "\" y2=\"" + y + "\" stroke=\"" + colour + "\" stroke-dasharray=\"6 4\"/>" + "<text x=\"" +
           Num(kWidth - kRight + 6) + "\" y=\"" + Num(labelY) + "\" fill=\"" + colour + "\" font-size=\"12\">" +
           HtmlUtf8(label) + " " + FormatFixed(value, 2) + "</text>";
}

}  // namespace

std::string ResistanceChartSvg(const std::vector<PeriodTest>& tests, const EmployeeRecord& employee, const Date& from,
                               const Date& to, const DateFormats& formats) {
    const double x0 = static_cast<double>(from.Serial()) * 86400;
    // The last day counts in full, hence the + 1, and the span is at least one day even if `to`
    // lies before `from`, which keeps Scale from dividing by zero.
    const double x1 = std::max(x0 + 86400, static_cast<double>(to.Serial() + 1) * 86400);
    double low = 1, high = 10;
    auto widen = [&](double v) {
        if (v > 0) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    };
    for (const PeriodTest& p : tests) {
        for (float m : p.test.megohms) {
            if (!std::isnan(m)) widen(m);
        }
    }
    for (float limit : {employee.WristMin, employee.WristMax, employee.FootMin, employee.FootMax}) widen(limit);
    // Rounded outwards to whole decades: readings from 0.5 to 35 give -1 to 2. The low end stays
    // within -2 to 0 and the high end within 1 to 4, so they are never equal.
    const Scale s(x0, x1, std::max(-2, static_cast<int>(std::floor(std::log10(low)))),
                  std::min(4, std::max(static_cast<int>(std::ceil(std::log10(high))), 1)));

    std::string svg = "<svg id=\"resistance-chart\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + Num(kWidth) +
                      " " + Num(kHeight) + "\" width=\"" + Num(kWidth) + "\" height=\"" + Num(kHeight) +
                      "\" role=\"img\" aria-label=\"Resistance of " + Html(employee.FullName) +
                      " over time\" font-family=\"sans-serif\">";
    svg += "<title>Resistance of " + Html(employee.FullName) + " in megohms</title>";
    svg += "<rect x=\"" + Num(kLeft) + "\" y=\"" + Num(kTop) + "\" width=\"" + Num(kWidth - kLeft - kRight) +
           "\" height=\"" + Num(kHeight - kTop - kBottom) + "\" fill=\"#fafafa\" stroke=\"#999\"/>";
    // Decades of the megohm axis.
    for (int d = s.Low(); d <= s.High(); ++d) {
        const double v = std::pow(10.0, d);
        const std::string y = Num(s.Y(v));
        svg += "<line x1=\"" + Num(kLeft) + "\" x2=\"" + Num(kWidth - kRight) + "\" y1=\"" + y + "\" y2=\"" + y +
               "\" stroke=\"#ddd\"/><text x=\"" + Num(kLeft - 6) + "\" y=\"" + Num(s.Y(v) + 4) +
               "\" text-anchor=\"end\" font-size=\"12\">" + (d < 0 ? FormatFixed(v, -d) : FormatWhole(lround(v))) +
               "</text>";
    }
    svg += "<text x=\"14\" y=\"" + Num(kTop + (kHeight - kTop - kBottom) / 2) +
           "\" font-size=\"12\" transform=\"rotate(-90 14 " + Num(kTop + (kHeight - kTop - kBottom) / 2) +
           ")\" text-anchor=\"middle\">megohms</text>";
    // Dates along the time axis.
    const long days = to.Serial() - from.Serial() + 1;
    // Days divided by six, rounded up, so at most six dates are written: 31 days give a step of 6
    // and dates at days 0, 6, 12, 18, 24 and 30.
    const long step = std::max(1L, (days + 5) / 6);
    for (long d = 0; d < days; d += step) {
        const Date date = Date::FromSerial(from.Serial() + d);
        const std::string x = Num(s.X(static_cast<double>(date.Serial()) * 86400));
        svg += "<line x1=\"" + x + "\" x2=\"" + x + "\" y1=\"" + Num(kTop) + "\" y2=\"" + Num(kHeight - kBottom) +
               "\" stroke=\"#eee\"/><text x=\"" + x + "\" y=\"" + Num(kHeight - kBottom + 16) +
               "\" text-anchor=\"middle\" font-size=\"12\" data-date=\"" + FormatIsoDate(date) + "\">" +
               Html(formats.ShortDate(date)) + "</text>";
    }
    std::vector<double> labelled;
    // Labels only ever move down, so the high limits, which normally sit higher in the plot, are
    // placed before the low ones.
    svg += LimitLine(s, employee.WristMax, kColours[0], "wrist high", labelled);
    svg += LimitLine(s, employee.FootMax, kColours[1], "heel high", labelled);
    svg += LimitLine(s, employee.WristMin, kColours[0], "wrist low", labelled);
    svg += LimitLine(s, employee.FootMin, kColours[1], "heel low", labelled);

    for (int strap = 0; strap < 3; ++strap) {
        std::string points, marks;
        for (const PeriodTest& p : tests) {
            const LoggedTest& t = p.test;
            const float m = t.megohms[strap];
            // A skipped test leaves no gap: the line joins the readings on either side of it.
            if (t.comFail || std::isnan(m)) continue;
            // Same unit as x0 and x1, seconds counted from day serials. A negative time of day is
            // drawn at midnight. The line follows the order of `tests`, so they need to come in
            // time order.
            const double xs = static_cast<double>(t.date) * 86400 + std::max(0, t.seconds);
            const std::string x = Num(s.X(xs)), y = Num(s.Y(m));
            points += x + "," + y + " ";
            const char code = CodeOf(t, strap);
            const bool failed = code == 'L' || code == 'H';
            marks += "<circle cx=\"" + x + "\" cy=\"" + y + "\" r=\"3\" fill=\"" + kColours[strap] + "\"><title>" +
                     HtmlUtf8(StrapName(strap)) + " " + Html(formats.ShortDate(Date::FromSerial(t.date))) + ": " +
                     FormatFixed(m, 2) + " M&#937;" + (failed ? code == 'L' ? " (low)" : " (high)" : "") +
                     "</title></circle>";
            if (failed) {
                marks += "<circle class=\"failure\" cx=\"" + x + "\" cy=\"" + y + "\" r=\"7\" fill=\"none\" stroke=\"" +
                         kFailColour + "\" stroke-width=\"2\"/>";
            }
        }
        if (!points.empty()) {
            svg += "<polyline class=\"series\" points=\"" + points + "\" fill=\"none\" stroke=\"" + kColours[strap] +
                   "\" stroke-width=\"1.5\"/>";
        }
        // Added after the line so that the circles, with their hover titles, lie on top of it.
        svg += marks;
        // Legend above the plot.
        const double lx = kLeft + strap * 150;
        // Drawn even for a strap without readings, so the legend keeps its three places at x = 64,
        // 214 and 364.
        svg += "<rect x=\"" + Num(lx) + "\" y=\"12\" width=\"12\" height=\"12\" fill=\"" + kColours[strap] +
               "\"/><text x=\"" + Num(lx + 18) + "\" y=\"22\" font-size=\"12\">" + StrapName(strap) + "</text>";
    }
    svg += "<circle cx=\"" + Num(kLeft + 470) + "\" cy=\"18\" r=\"6\" fill=\"none\" stroke=\"" + kFailColour +
           "\" stroke-width=\"2\"/><text x=\"" + Num(kLeft + 482) + "\" y=\"22\" font-size=\"12\">failed</text>";
    svg += "</svg>";
    return svg;
}

}  // namespace tribolog::web
