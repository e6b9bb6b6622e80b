#pragma once

// "file:" URIs, as editors name documents, and the paths they stand for.

#include <optional>
#include <string>
#include <string_view>

// The absolute path of a "file:" URI with an empty or "localhost" host,
// percent-decoded; nothing for any other URI, or one whose path decodes to
// a NUL byte.
std::optional<std::string> PathOfUri(std::string_view uri);

// The "file:" URI of an absolute path: every byte but letters, digits,
// "-._~" and "/" percent-encoded. On Windows a path may also be written
// "C:\mods": the URI is then "file:///C%3A/mods".
std::string UriOfPath(std::string_view path);
