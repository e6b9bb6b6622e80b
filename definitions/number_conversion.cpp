/*
 * Parses the decimal and hexadecimal integers of definition files into int32_t, throwing
 * ConversionError with the whole text on anything else. HexDigitValue serves the hexadecimal
 * branch and gives -1 for a non-digit so that the caller can refuse it.
 */
#include "number_conversion.h"

#include "errors.h"

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int32_t StrToInt(std::string_view text)
{
    const size_t end = text.size();
    size_t i = 0;
    while (i < end && text[i] == ' ')
        ++i;

    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    bool hex = false;
    if (i < end && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < end && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // Reached when nothing follows the spaces, sign or prefix, so "", " -" and "$" all throw here
    // rather than giving 0.
    if (i == end)
        throw ConversionError(std::string(text));

    // Accumulated in 64 bits and checked after every digit, so no digit
    // count can overflow it.
    uint64_t value = 0;
    if (hex) {
        for (; i < end; ++i) {
            const int digit = HexDigitValue(text[i]);
            if (digit < 0)
                throw ConversionError(std::string(text));
            value = value * 16 + static_cast<uint64_t>(digit);
            if (value > 0xFFFFFFFFu)
                throw ConversionError(std::string(text));
        }
        // Hexadecimal is a bit pattern: "$FFFFFFFF" is -1, and a sign negates
        // the pattern modulo 2^32.
        uint32_t bits = static_cast<uint32_t>(value);
        if (negative)
            bits = 0u - bits;
        return static_cast<int32_t>(bits);
    }

    for (; i < end; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            throw ConversionError(std::string(text));
        value = value * 10 + static_cast<uint64_t>(c - '0');
        // One past INT32_MAX is let through so that "-2147483648" parses; "2147483648" without a
        // sign passes here and is refused below.
        if (value > 2147483648u)
            throw ConversionError(std::string(text));
    }
    if (negative)
        return static_cast<int32_t>(-static_cast<int64_t>(value));
    if (value > 2147483647u)
        throw ConversionError(std::string(text));
    return static_cast<int32_t>(value);
}
