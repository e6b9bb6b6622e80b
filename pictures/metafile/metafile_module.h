#pragma once

// The one entry point of the metafile module, kettrow-metafile.so, which the
// picture library loads with dlopen at the first metafile icon. C linkage and
// plain types cross the boundary; no exception does. The version is in the
// symbol's name, so a module of another interface is not found rather than
// called wrongly.

#include <cstddef>

class QImage;

inline constexpr char MetafileModuleFileName[] = "kettrow-metafile.so";
inline constexpr char DecodeMetafileSymbol[] = "kettrow_decode_metafile_v1";

// The most bytes of one file the decoder takes, far beyond any icon: it
// refuses a larger file as not valid, so its callers need read no more.
inline constexpr std::ptrdiff_t MaxMetafileBytes = 4 * 1024 * 1024;
// The text of a file that is no metafile the decoder can draw.
inline constexpr char MetafileNotValid[] = "Metafile is not valid";

extern "C" {
// Decodes the `size` bytes at `bytes` as DecodeMetafile does. On success
// stores the picture in *image and returns true; otherwise writes the error's
// text (what the user is shown, NUL-terminated, cut to `errorSize` bytes)
// into `error` and returns false.
using DecodeMetafileEntry = bool (*)(const char *bytes, std::size_t size, QImage *image,
                                     char *error, std::size_t errorSize);
}
