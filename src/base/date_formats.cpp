/*
 * Writes dates and times in a locale's style through ICU, with the locale named by the caller or
 * taken from the environment. The constructor makes the short format and draws from it a plain
 * numeric pattern; Order and NumericDate work from that pattern alone, without ICU. The long date
 * and time formats are made on first use. Formatters and the calendar that feeds them all run on
 * GMT, so no zone offset can shift a day or an hour, and the finished text is converted to
 * Windows-1252.
 */
#include "base/date_formats.h"

#include <unicode/datefmt.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cstdlib>
#include <memory>
#include <mutex>

#include "base/text_codec.h"

namespace tribolog {

namespace {

std::string LocaleFromEnvironment() {
    // The first variable that is set and not empty wins, so LC_ALL overrides the other two.
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v) return v;
    }
    return "C";
}

// "de_DE.UTF-8@euro" -> "de_DE"; C and POSIX -> en_US.
std::string IcuLocaleName(const std::string& posix) {
    std::string name = posix.substr(0, posix.find_first_of(".@"));
    // The encoding is already cut off here, so "C.UTF-8" arrives as "C" and becomes en_US as well.
    if (name.empty() || name == "C" || name == "POSIX") return "en_US";
    return name;
}

// Makes every year field four digits wide ("yy" and "y" become "yyyy"), leaving quoted text alone.
icu::UnicodeString FourDigitYears(const icu::UnicodeString& pattern) {
    icu::UnicodeString out;
    bool quoted = false;
    for (int32_t i = 0; i < pattern.length();) {
        char16_t c = pattern.charAt(i);
        if (c == u'\'') {
            // A doubled quote, which stands for a literal one, flips this twice and leaves the
            // state as it was.
            quoted = !quoted;
            out.append(c);
            ++i;
            continue;
        }
        if (!quoted && c == u'y') {
            while (i < pattern.length() && pattern.charAt(i) == u'y') ++i;
            out.append(u"yyyy");
            continue;
        }
        out.append(c);
        ++i;
    }
    return out;
}

// The day, month and year fields of a date pattern in their order, joined by the pattern's first separator; quoted
// text and other fields are left out ("d.MM.yy 'г'." -> "d.MM.yyyy"). Text months become numbers.
std::string NumericFields(const icu::UnicodeString& pattern) {
    std::string fields[3];
    int count = 0;
    char separator = 0;
    bool quoted = false;
    for (int32_t i = 0; i < pattern.length();) {
        const char16_t c = pattern.charAt(i);
        if (c == u'\'') {
            quoted = !quoted;
            ++i;
            continue;
        }
        if (!quoted && (c == u'd' || c == u'M' || c == u'L' || c == u'y')) {
            int32_t width = 0;
            while (i < pattern.length() && pattern.charAt(i) == c) {
                ++width;
                ++i;
            }
            // Fields past the third are still consumed by the loop above but not stored, so count
            // never leaves the array.
            if (count < 3) {
                const char letter = c == u'd' ? 'd' : c == u'y' ? 'y' : 'M';
                // Widths above two shrink to two, which turns a month name "MMMM" into "MM"; a
                // single "d" or "M" stays single, without a leading zero.
                fields[count++] = letter == 'y' ? "yyyy" : std::string(width >= 2 ? 2 : 1, letter);
            }
            continue;
        }
        // Looks only between the first and the third field and skips blanks, so "d. M. yyyy" gives
        // "." and in the end "d.M.yyyy". The limit of 128 keeps the cast to char lossless.
        if (!quoted && count > 0 && count < 3 && separator == 0 && c < 128 && c != u' ') {
            separator = static_cast<char>(c);
        }
        ++i;
    }
    // A pattern without three fields cannot give a full date, so month/day/year stands in.
    if (count != 3) return "M/d/yyyy";
    const std::string sep(1, separator ? separator : '/');
    return fields[0] + sep + fields[1] + sep + fields[2];
}

class IcuDateFormats final : public DateFormats {
public:
    // Make reads locale_, which is ready by then because members are initialised before the
    // constructor body runs.
    explicit IcuDateFormats(const std::string& localeName) : locale_(IcuLocaleName(localeName).c_str()) {
        shortFormat_ = Make(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale_), true);
        icu::UnicodeString pattern;
        shortFormat_->toPattern(pattern);
        numericPattern_ = NumericFields(pattern);
    }

    std::string ShortDate(const Date& date) const override { return Format(*shortFormat_, date, TimeOfDay{}); }
    // The long forms are made when first asked for: most reports never write them, and each costs the locale's
    // names of days and months.
    std::string LongDate(const Date& date) const override {
        // call_once lets several threads share one const object: the first makes the format while
        // the others wait. If making it throws, the next call tries again.
        std::call_once(longMade_, [this] {
            longFormat_ = Make(icu::DateFormat::createDateInstance(icu::DateFormat::kFull, locale_), true);
        });
        return Format(*longFormat_, date, TimeOfDay{});
    }
    std::string LongTime(const TimeOfDay& time) const override {
        std::call_once(timeMade_, [this] {
            timeFormat_ = Make(icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, locale_), false);
        });
        // The date is only a filler, as the calendar needs one; the time pattern does not show it.
        return Format(*timeFormat_, Date{2000, 1, 1}, time);
    }
    std::string NumericPattern() const override { return numericPattern_; }

private:
    std::unique_ptr<icu::SimpleDateFormat> Make(icu::DateFormat* made, bool fixYears) const {
        // ICU hands over ownership of the format it creates; it is held here only until its
        // pattern has been read.
        std::unique_ptr<icu::DateFormat> owner(made);
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeString pattern;
        if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(made)) simple->toPattern(pattern);
        if (fixYears) pattern = FourDigitYears(pattern);
        // Built anew from the pattern, so that widened years take effect.
        auto result = std::make_unique<icu::SimpleDateFormat>(pattern, locale_, status);
        // The formatter takes ownership of the zone, so it must not be deleted here.
        result->adoptTimeZone(icu::TimeZone::createTimeZone("GMT"));
        return result;
    }

    std::string Format(const icu::SimpleDateFormat& format, const Date& date, const TimeOfDay& time) const {
        UErrorCode status = U_ZERO_ERROR;
        icu::GregorianCalendar calendar(icu::TimeZone::createTimeZone("GMT"), locale_, status);
        // A new calendar holds the current moment; clearing it also drops the milliseconds, which
        // set does not touch.
        calendar.clear();
        // ICU counts months from 0, so March goes in as 2.
        calendar.set(date.year, date.month - 1, date.day, time.hour, time.minute, time.second);
        UDate when = calendar.getTime(status);
        icu::UnicodeString text;
        format.format(when, text);
        std::string utf8;
        text.toUTF8String(utf8);
        return Utf8ToCp1252(utf8);
    }

    icu::Locale locale_;
    std::string numericPattern_;
    std::unique_ptr<icu::SimpleDateFormat> shortFormat_;
    mutable std::once_flag longMade_, timeMade_;
    mutable std::unique_ptr<icu::SimpleDateFormat> longFormat_;
    mutable std::unique_ptr<icu::SimpleDateFormat> timeFormat_;
};

}  // namespace

std::array<DatePart, 3> DateFormats::Order() const {
    // The starting order remains for places the pattern does not fill.
    std::array<DatePart, 3> order{DatePart::Month, DatePart::Day, DatePart::Year};
    size_t n = 0;
    char last = 0;
    for (char c : NumericPattern()) {
        const bool field = c == 'd' || c == 'M' || c == 'y';
        // Only the first letter of a run counts, so "dd.MM.yyyy" gives day, month, year and not
        // eight entries.
        if (field && c != last && n < 3)
            order[n++] = c == 'd' ? DatePart::Day : c == 'M' ? DatePart::Month : DatePart::Year;
        last = c;
    }
    return order;
}

std::string DateFormats::NumericDate(const Date& date) const {
    std::string text;
    const std::string pattern = NumericPattern();
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        size_t width = 0;
        while (i < pattern.size() && pattern[i] == c) {
            ++width;
            ++i;
        }
        // The run's length is the least number of digits, filled with zeros and never cut: with
        // "d.MM.yyyy", 5 March 2004 becomes "5.03.2004", and day 31 still shows both digits.
        auto number = [width](int value) {
            std::string digits = std::to_string(value);
            return digits.size() < width ? std::string(width - digits.size(), '0') + digits : digits;
        };
        if (c == 'd') {
            text += number(date.day);
        } else if (c == 'M') {
            text += number(date.month);
        } else if (c == 'y') {
            text += number(date.year);
        } else {
            // Separators are copied as often as they stood in the pattern.
            text.append(width, c);
        }
    }
    return text;
}

std::unique_ptr<DateFormats> MakeDateFormatsFor(const std::string& localeName) {
    return std::make_unique<IcuDateFormats>(localeName);
}

std::unique_ptr<DateFormats> MakeLocaleDateFormats() {
    return MakeDateFormatsFor(LocaleFromEnvironment());
}

}  // namespace tribolog
