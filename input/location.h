#ifndef KORVANE_INPUT_LOCATION_H
#define KORVANE_INPUT_LOCATION_H

// Source positions and ranges of the input layer. The parser uses these as
// its location type, the scanner advances the lookahead's location in place,
// and every positioned message prints a range in the form
//     FILE:LINE.COL[-[ENDLINE.]ENDCOL]
// Columns count bytes: a TAB is one column, and so is each byte of a
// multi-byte character.

#include <cstdint>
#include <ostream>
#include <string>

namespace yy {

class position {
public:
    const std::string* filename = nullptr;  // the driver's file name; not owned
    uint32_t line = 1;
    uint32_t column = 1;
};

class location {
public:
    position begin;
    position end;  // just after the last byte of the range

    // The next token begins where the previous one ended.
    void step() { begin = end; }
    void columns(uint32_t count) { end.column += count; }
    void lines(uint32_t count)
    {
        end.line += count;
        end.column = 1;
    }
};

inline std::ostream& operator<<(std::ostream& out, const location& loc)
{
    if (loc.begin.filename != nullptr)
        out << *loc.begin.filename << ':';
    out << loc.begin.line << '.' << loc.begin.column;
    // The end column is exclusive; print the column of the last byte.
    const uint32_t last = loc.end.column > 0 ? loc.end.column - 1 : 0;
    if (loc.begin.line < loc.end.line)
        out << '-' << loc.end.line << '.' << last;
    else if (loc.begin.column < last)
        out << '-' << last;
    return out;
}

}  // namespace yy

#endif
