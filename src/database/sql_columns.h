#pragma once
// A statement's result columns named once: the SELECT list is written from the list, and a row's value is found by
// its column's name, which the compiler checks, so a statement and the code reading its rows cannot disagree on a
// position.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tribolog {

struct SqlColumn {
    std::string_view name;  // the column's name in the result, and how the reader asks for it
    std::string_view sql;   // the expression that gives it
};

template <size_t N>
class SqlColumns {
public:
    consteval SqlColumns(const SqlColumn (&columns)[N]) {  // NOLINT: made from a braced list
        for (size_t i = 0; i < N; ++i) columns_[i] = columns[i];
    }
    // The position of the column `name` in a row; a name the list does not hold does not compile.
    consteval size_t operator[](std::string_view name) const {
        for (size_t i = 0; i < N; ++i) {
            if (columns_[i].name == name) return i;
        }
        throw "no column of that name";
    }
    // "expression AS name, ..." for the SELECT.
    std::string SelectList() const {
        std::string list;
        for (const SqlColumn& c : columns_) {
            if (!list.empty()) list += ", ";
            list.append(c.sql).append(" AS ").append(c.name);
        }
        return list;
    }

private:
    std::array<SqlColumn, N> columns_{};
};

}  // namespace tribolog
