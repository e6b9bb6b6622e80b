/*
 * Table-driven tests of StrToInt: each accepted text must convert to its stated value, and each
 * rejected text must raise a ConversionError whose message quotes the whole text.
 */
#include "errors.h"
#include "number_conversion.h"

#include <gtest/gtest.h>

namespace {

struct Accepted {
    const char *text;
    int32_t value;
};

// Decimal texts must fit int32_t, while hexadecimal ones (after $, x, X, 0x or 0X) may use all 32
// bits and wrap into negatives, so $FFFFFFFF gives -1.
const Accepted acceptedCases[] = {
    {"0", 0},
    {"5", 5},
    {"007", 7},
    {"+12", 12},
    {"-12", -12},
    {"   42", 42}, // leading spaces are skipped
    {"  -3", -3},
    {"2147483647", 2147483647},
    {"-2147483648", INT32_MIN},
    {"$1F", 31},
    {"x1f", 31},
    {"X1F", 31},
    {"0x1F", 31},
    {"0XaB", 171},
    {"-$10", -16},
    {"$7FFFFFFF", 2147483647},
    {"$FFFFFFFF", -1}, // hexadecimal is a 32-bit pattern
    {"$80000000", INT32_MIN},
    {"$000000001", 1}, // leading zeros do not count against the 32 bits
    {" +$A", 10},
};

// The case as ctest lists it: the text and its value.
void PrintTo(const Accepted &accepted, std::ostream *out)
{
    *out << '"' << accepted.text << "\" is " << accepted.value;
}

class AcceptedNumber : public testing::TestWithParam<Accepted> {};

TEST_P(AcceptedNumber, Converts)
{
    EXPECT_EQ(StrToInt(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Table, AcceptedNumber, testing::ValuesIn(acceptedCases));

class RejectedNumber : public testing::TestWithParam<const char *> {};

TEST_P(RejectedNumber, RaisesTheMessageWithTheWholeText)
{
    const std::string text = GetParam();
    // Any exception other than ConversionError escapes the catch and fails the test as well.
    try {
        StrToInt(text);
        FAIL() << "accepted '" << text << "'";
    } catch (const ConversionError &error) {
        EXPECT_EQ(std::string(error.what()), "'" + text + "' is not a valid integer value");
    }
}

// Trailing or inner spaces, a leading tab, two signs, one past either int32_t bound, nine
// significant hex digits and a full-width digit must all fail.
INSTANTIATE_TEST_SUITE_P(Table, RejectedNumber,
                         testing::Values("", " ", "+", "-", "7 ", "1 2", "12a", "a12", "\t5", "--5",
                                         "+-5", "2147483648", "-2147483649", "99999999999999999999",
                                         "$", "0x", "x", "$G", "$1FFFFFFFF", "$ 1", "0x-1", "1.5",
                                         "1e3", "５"));

} // namespace
