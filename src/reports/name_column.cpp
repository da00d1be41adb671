#include "reports/name_column.h"

#include <algorithm>
#include <cstring>

#include "base/number_format.h"

namespace tribolog {

std::string FormatNameColumn(std::string_view lastName, std::string_view firstName, std::string_view id) {
    std::string out;
    out.reserve(39);
    AppendNameColumn(out, lastName, firstName, id);
    return out;
}

void AppendNameColumn(std::string& out, std::string_view lastName, std::string_view firstName, std::string_view id) {
    const size_t at = out.size();
    // Growing first gives the writer its room; the offset stays valid if the buffer moves.
    out.resize(at + kNameColumnWidth);
    WriteNameColumn(out.data() + at, lastName, firstName, id);
}

char* WriteNameColumn(char* to, std::string_view lastName, std::string_view firstName, std::string_view id) {
    size_t l = lastName.size(), f = firstName.size(), i = id.size();
    if (l + f + i > 34) {
        if (i > 17) i = 17;
        if (l + f + i > 34) {
            // A cut never makes a name longer than it is (that would copy bytes from beyond it): a long last name
            // beside a first name cut to 9 may still fit.
            if (f > 9 && l <= 9) {
                f = std::min(f, 34 - l - i);  // a short last name leaves the room to the first name
            } else {
                if (f > 9) f = 9;
                l = std::min(l, 34 - f - i);
            }
        }
    }
    *to++ = ' ';
    std::memcpy(to, lastName.data(), l);
    to += l;
    *to++ = ',';
    *to++ = ' ';
    std::memcpy(to, firstName.data(), f);
    to += f;
    std::memset(to, ' ', 35 - l - f - i);
    to += 35 - l - f - i;
    std::memcpy(to, id.data(), i);
    to += i;
    *to++ = ' ';
    return to;
}

std::string FormatRowNumber(int number) {
    std::string digits = FormatWhole(number);
    std::string out;
    // The size is unsigned: without this check, four digits would wrap 3 - 4 to a huge count.
    if (digits.size() < 3) out.append(3 - digits.size(), ' ');
    out += digits;
    out += ' ';
    return out;
}

}  // namespace tribolog
