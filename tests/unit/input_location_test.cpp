// The printed form of source ranges and the operations that advance them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "input/location.h"

namespace {

std::string printed(const yy::location& loc)
{
    std::ostringstream out;
    out << loc;
    return out.str();
}

yy::location range(const std::string* file, uint32_t line, uint32_t column, uint32_t endLine, uint32_t endColumn)
{
    yy::location loc;
    loc.begin.filename = loc.end.filename = file;
    loc.begin.line = line;
    loc.begin.column = column;
    loc.end.line = endLine;
    loc.end.column = endColumn;
    return loc;
}

TEST(Location, PrintedForm)
{
    const std::string file = "model.txt";
    const struct {
        yy::location loc;
        const char* text;
    } rows[] = {
        {range(&file, 3, 5, 3, 6), "model.txt:3.5"},                               // one byte
        {range(&file, 3, 5, 3, 8), "model.txt:3.5-7"},                             // three bytes
        {range(&file, 3, 5, 3, 5), "model.txt:3.5"},                               // empty
        {range(&file, 3, 5, 4, 3), "model.txt:3.5-4.2"},                           // across lines
        {range(&file, 3, 5, 4, 1), "model.txt:3.5-4.0"},                           // ends just after a line feed
        {range(&file, 1, 1, 2, 0), "model.txt:1.1-2.0"},                           // end column 0 prints 0
        {range(nullptr, 2, 3, 2, 4), "2.3"},                                       // no file name
        {range(&file, 1, 4294967295u, 1, 4294967295u), "model.txt:1.4294967295"},  // unsigned
    };
    for (const auto& row : rows)
        EXPECT_EQ(printed(row.loc), row.text);
    const std::string empty;
    EXPECT_EQ(printed(range(&empty, 2, 3, 2, 4)), ":2.3");
}

TEST(Location, StepColumnsLines)
{
    yy::location loc;  // a fresh location: no file name, 1.1 to 1.1
    EXPECT_EQ(loc.begin.filename, nullptr);
    EXPECT_EQ(printed(loc), "1.1");
    loc.columns(3);
    EXPECT_EQ(printed(loc), "1.1-3");
    loc.step();
    EXPECT_EQ(printed(loc), "1.4");
    loc.lines(2);
    EXPECT_EQ(printed(loc), "1.4-3.0");
    loc.step();
    loc.columns(1);
    EXPECT_EQ(printed(loc), "3.1");
}

}  // namespace
