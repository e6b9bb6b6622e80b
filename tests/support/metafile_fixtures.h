#pragma once

#include <QByteArray>

// Small metafiles written with libUEMF, the way a drawing program would save
// an icon: a transparent picture with one filled rectangle and no outline.
// Sizes are in pixels at 96 pixels per inch; the rectangle lies at
// (left, top) with the given width and height, inside a picture of
// pictureWidth by pictureHeight.
struct FixtureShape {
    int pictureWidth = 48;
    int pictureHeight = 24;
    int left = 8;
    int top = 4;
    int width = 32;
    int height = 16;
    unsigned char red = 255;
    unsigned char green = 0;
    unsigned char blue = 0;
    // Where the picture's top-left corner lies in logical units, as
    // programs that draw on a page write it.
    int originX = 0;
    int originY = 0;
    // When not 0, the enhanced metafile clips its drawing to this many
    // pixels from the picture's left edge.
    int clipWidth = 0;
};

// An enhanced metafile whose frame is the picture, recorded on a reference
// device of 96 pixels per inch.
QByteArray MakeEnhancedMetafile(const FixtureShape &shape = {});

// A placeable Windows metafile whose bounding box is the picture, in
// `unitsPerInch` logical units per inch (1440, twips, is the common choice).
QByteArray MakePlaceableMetafile(const FixtureShape &shape = {}, int unitsPerInch = 1440);

// Metafiles that use much of what icons use: a clipping rectangle, saved
// and restored state, a font and a line of text, an ellipse, a polygon, a
// path and a 2 by 2 bitmap, over the picture of the default shape. They
// seed the fuzzer and check that each part reaches the picture.
QByteArray MakeDetailedEnhancedMetafile();
QByteArray MakeDetailedPlaceableMetafile();

// What a colour fixture draws, all in one colour, in a 48 by 24 picture.
enum class ColourPart {
    Fill,   // the rectangle from (8, 4) to (40, 20), without outline
    Pen,    // that rectangle's outline, 6 pixels wide, not filled
    Text,   // "HH" in 20-pixel bold type, its top at (4, 2)
    Bitmap, // a 2 by 2 bitmap of the colour stretched over the rectangle
};

// A placeable Windows metafile, one logical unit a pixel, that draws one
// part in the given colour: colours that are no SVG keyword show whether a
// converter rounds them.
QByteArray MakePlaceableColourMetafile(ColourPart part, unsigned char red, unsigned char green,
                                       unsigned char blue);

// A placeable Windows metafile, one logical unit a pixel, 96 by 48 pixels,
// of the shapes that only some icons use, orange (200, 100, 0) unless told:
// - a pie from (24, 12) counter-clockwise to (12, 0) in the circle (0, 0,
//   24, 24): its top right quarter;
// - a chord from (48, 12) to (24, 12) in the circle (24, 0, 48, 24): its
//   top half;
// - an arc from (72, 12) to (48, 12) in the circle (48, 0, 72, 24), its top
//   half, with a plum (90, 0, 90) pen 3 pixels wide;
// - a poly-polygon of the squares (0, 28, 10, 38) and (12, 28, 22, 38);
// - a pattern block transfer over (24, 28, 34, 38);
// - a plum cross hatch over the rectangle (36, 28, 48, 40);
// - a plum 2 by 2 bitmap pattern over the rectangle (50, 28, 60, 38);
// - a region (62, 28, 72, 38), filled;
// - one plum pixel at (80, 30).
QByteArray MakeShapesPlaceableMetafile();

// Sets the placeable header's checksum (the XOR of its first ten
// little-endian words) to what its other fields call for.
void UpdatePlaceableChecksum(QByteArray &bytes);

// Metafiles that are small to write and were dear to draw, where a decoder
// repeats work per record. Each picture is 32 by 32 pixels.
// A placeable metafile, one logical unit a pixel, that selects one
// `side` by `side` one-bit DIB pattern brush and fills `fills` single
// pixels with it by pattern block transfers (META_PATBLT).
QByteArray MakePatternFillsPlaceable(int side, int fills);
// An enhanced metafile that selects one `side` by `side` one-bit DIB
// pattern brush (EMR_CREATEDIBPATTERNBRUSHPT) and fills `fills` single
// pixels with it by EMR_BITBLT without a source bitmap.
QByteArray MakePatternFillsEnhanced(int side, int fills);
// A placeable metafile of `count` small filled rectangles without outline.
QByteArray MakeManyRectanglesPlaceable(int count);

// Icons as large as honest ones get: a `side` by `side` picture of
// `shapes` solid polygons of four corners spread over it, each of its own
// colour, over one `side` by `side` 24-bit bitmap as background.
QByteArray MakeLargeIconPlaceable(int side, int shapes);
QByteArray MakeLargeIconEnhanced(int side, int shapes);

// The same fills with a `side` by `side` pattern brush whose bitmap is
// compressed (RLE8) and ends at once: a few bytes that claim millions of
// pixels. `fills` one-pixel fills follow. Small enough to seed the fuzzers.
QByteArray MakeCompressedPatternFillsPlaceable(int side, int fills);
QByteArray MakeCompressedPatternFillsEnhanced(int side, int fills);

// A placeable metafile, one logical unit a pixel, 16 by 8 pixels: a red
// 2 by 2 pattern brush fills the left half by a pattern block transfer and
// is deleted, then a blue one, made after it, fills the right half.
QByteArray MakeTwoPatternsPlaceable();

// One filled polygon of `points` corners on a `side` by `side` picture:
// a scribble whose every edge crosses much of the picture, or (when not a
// scribble) a circle, as an honest outline is drawn.
QByteArray MakePolygonPlaceable(int side, int points, bool scribble);
QByteArray MakePolygonEnhanced(int side, int points, bool scribble);
