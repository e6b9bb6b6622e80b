#pragma once

#include <cstdint>
#include <string>

// Bytes of a picture file of one colour (0xRRGGBB), written out by hand so
// that the check's tests need no picture library: the same files for the
// Linux program, which decodes them with Qt, and the Windows one, which
// decodes them with Windows' own imaging.
std::string BitmapBytes(int width, int height, uint32_t rgb); // 24-bit BMP
std::string IconBytes(int width, int height, uint32_t rgb);   // ICO of one 32-bit image
