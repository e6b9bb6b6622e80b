/*
 * Converts between "file:" URIs and filesystem paths. PathOfUri accepts only an empty or
 * "localhost" host, drops any query or fragment and percent-decodes the rest. UriOfPath
 * percent-encodes every byte outside a small unreserved set, after first putting a Windows drive
 * path into a form that starts with a slash.
 */
#include "file_uri.h"

#include "number_conversion.h"

#include <algorithm>

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

} // namespace

std::optional<std::string> PathOfUri(std::string_view uri)
{
    if (!StartsWithNoCase(uri, "file://"))
        return std::nullopt;
    uri.remove_prefix(7);
    const size_t slash = uri.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const std::string_view host = uri.substr(0, slash);
    // The host must be exactly "localhost", in any case. "localhost2" fails on its size.
    if (!host.empty() && !(host.size() == 9 && StartsWithNoCase(host, "localhost")))
        return std::nullopt;
    std::string_view path = uri.substr(slash);
    // A query or a fragment is no part of a file's name.
    if (const size_t end = path.find_first_of("?#"); end != std::string_view::npos)
        path = path.substr(0, end);
    std::string decoded;
    decoded.reserve(path.size());
    for (size_t i = 0; i < path.size(); ++i) {
        // A '%' counts only with two hex digits after it; "%20" becomes a space, while a bare or
        // malformed '%' is kept as it is.
        if (path[i] == '%' && i + 2 < path.size()) {
            const int high = HexDigitValue(path[i + 1]);
            const int low = HexDigitValue(path[i + 2]);
            if (high >= 0 && low >= 0) {
                const char byte = char(high * 16 + low);
                // A decoded NUL rejects the whole URI, because the path could not be passed on as
                // a C string.
                if (byte == '\0')
                    return std::nullopt;
                decoded += byte;
                i += 2;
                continue;
            }
        }
        decoded += path[i];
    }
    return decoded;
}

std::string UriOfPath(std::string_view path)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
#ifdef _WIN32
    // "C:\mods" is "/C:/mods" in a URI, as Windows' editors send it.
    std::string slashed(path);
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    if (slashed.size() >= 2 && slashed[1] == ':')
        slashed = '/' + slashed;
    path = slashed;
#endif
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
            (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
            c == '/') {
            uri += c;
        } else {
            uri += '%';
            // The high nibble comes first, in upper-case hex.
            uri += Hex[byte >> 4];
            uri += Hex[byte & 15];
        }
    }
    return uri;
}
