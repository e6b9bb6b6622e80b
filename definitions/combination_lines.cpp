/*
 * Parses the text of combination entry lines. RewriteEntry drops the spaces and the first ",stay",
 * then splits what follows the four-character key at its first comma. ValueOfDigits turns a
 * field's digits into an int32_t. When the line needs no rewriting, the returned views are of the
 * line itself. Otherwise the rewritten text goes into the caller's scratch string, which the views
 * then refer to.
 */
#include "combination_lines.h"

#include "errors.h"

#include <algorithm>

namespace {

// Only the digits are kept, to be named in a conversion error's message.
std::string DigitsOf(std::string_view text)
{
    std::string digits;
    std::copy_if(text.begin(), text.end(), std::back_inserter(digits),
                 [](char c) { return c >= '0' && c <= '9'; });
    return digits;
}

// The parts of a rewritten line whose first comma is `comma` (the key holds
// none).
EntryText Split(std::string_view rewritten, size_t comma, bool stay)
{
    // Both keys, "req=" and "gen=", are four characters long, so the comma found in the whole line
    // is moved back by four to index `rest`. For example, "req=12,3" has its comma at 6, which
    // becomes 2, giving idText "12" and countText "3".
    const std::string_view rest = rewritten.substr(4);
    if (comma != std::string_view::npos)
        comma -= 4;
    const std::string_view idText = rest.substr(0, comma);
    const std::string_view countText =
        comma == std::string_view::npos ? std::string_view("1") : rest.substr(comma + 1);
    return {rest, idText, countText, stay};
}

} // namespace

EntryText RewriteEntry(std::string_view line, std::string &scratch)
{
    // Most entries hold neither a space nor ",stay": their rewritten text is
    // the line itself, and one pass finds their comma.
    size_t comma = std::string_view::npos;
    bool plain = true;
    // Starting at 4 skips the key. A space, or a ",stay" anywhere after the key, sends the line to
    // the slow path. Only the first comma is remembered.
    for (size_t i = 4; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ' ' || (c == ',' && line.substr(i, 5) == ",stay")) {
            plain = false;
            break;
        }
        if (c == ',' && comma == std::string_view::npos)
            comma = i;
    }
    if (plain)
        return Split(line, comma, false);

    // Spaces are squeezed out by advancing the write pointer only past other characters, so "req=
    // 5 ,2" becomes "req=5,2".
    scratch.resize(line.size());
    char *out = scratch.data();
    for (const char c : line) {
        *out = c;
        out += c != ' ';
    }
    scratch.resize(static_cast<size_t>(out - scratch.data()));
    bool stay = false;
    // Spaces are already gone here, so "req=5, stay" also stays. Only the first ",stay" is erased.
    if (const size_t at = scratch.find(",stay"); at != std::string::npos) {
        scratch.erase(at, 5);
        stay = true;
    }
    return Split(scratch, scratch.find(','), stay);
}

int32_t ValueOfDigits(std::string_view text)
{
    // Digits accumulate in 64 bits, so the test against INT32_MAX comes before any overflow:
    // "2147483648" throws at its last digit. Other characters are skipped, so "1a2" gives 12.
    uint64_t value = 0;
    bool any = false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            continue;
        any = true;
        value = value * 10 + static_cast<uint64_t>(c - '0');
        if (value > INT32_MAX)
            throw ConversionError(DigitsOf(text));
    }
    // Text without a single digit, such as "" or "x", throws with an empty digit string.
    if (!any)
        throw ConversionError("");
    return static_cast<int32_t>(value);
}
