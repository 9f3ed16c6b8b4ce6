// The plain check of number columns, sixteen columns at a time, against a column-by-column look at lines
// of every length, and the value of plain digits.
#include "core/number_columns.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace zav {
namespace {

// Plain is checked against a direct rule. Inside a mark, the columns before its last maxDigits may
// hold only blanks or '0', and the last maxDigits only blanks or digits. Columns outside every
// mark may hold anything.
TEST(NumberColumns, PlainAgreesWithAColumnByColumnLook) {
    // A fixed seed makes each failing round repeatable.
    std::mt19937 random(21);
    // The repeated zeros make zeros more frequent; the tab, the 0x80 byte, letters, '-' and '.'
    // must each fail any column they land in.
    const std::string alphabet = "0000123456789     -.Ra\t\x80";
    for (int round = 0; round < 3000; ++round) {
        struct Mark {
            std::size_t start, width, maxDigits;
        };
        std::vector<Mark> marks(1 + random() % 4);
        // Starts up to 39 and widths up to 20 let marks overlap one another and run past the end
        // of a shorter line.
        for (Mark& m : marks) m = {random() % 40, 1 + random() % 20, 1 + random() % 12};
        NumberColumns columns;
        for (const Mark& m : marks) columns.Mark(m.start, m.width, m.maxDigits);
        // Lengths from 0 to 69 span several sixteen-column chunks and end anywhere inside one.
        std::string line(random() % 70, ' ');
        for (char& c : line) c = random() % 3 == 0 ? alphabet[random() % alphabet.size()] : ' ';

        bool expected = true;
        for (std::size_t c = 0; c < line.size(); ++c) {
            for (const Mark& m : marks) {
                if (c < m.start || c >= m.start + m.width) continue;
                // Example: start 5, width 8, maxDigits 3 makes columns 5 to 9 leading and 10 to 12
                // digit columns; a width not above maxDigits leaves no leading column.
                const bool leading = c < m.start + (m.width > m.maxDigits ? m.width - m.maxDigits : 0);
                const char b = line[c];
                if (b != ' ' && (leading ? b != '0' : (b < '0' || b > '9'))) expected = false;
            }
        }
        ASSERT_EQ(columns.Plain(line), expected) << "[" << line << "]";
    }
    // With no column marked, any line is plain.
    NumberColumns none;
    EXPECT_TRUE(none.Empty());
    EXPECT_TRUE(none.Plain("abc"));
}

// Digits are read in order with blanks skipped, so an empty or all-blank text gives 0.
TEST(NumberColumns, PlainDigitsReadInOrderWithBlanksSkipped) {
    const struct {
        const char* text;
        std::uint64_t value;
    } cases[] = {
        {"", 0},
        {"    ", 0},
        {"  0042", 42},
        {"1 2 3 ", 123},
        {"     1000", 1000},
        {"12345678", 12345678},
        {"   123456789", 123456789},
        {"999999999999999", 999999999999999},
        {"0000000000000000000012", 12},  // leading zeros beyond sixteen digits
    };
    for (const auto& c : cases) EXPECT_EQ(PlainDigitsValue(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace zav
