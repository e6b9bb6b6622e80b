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

// Sets the placeable header's checksum (the XOR of its first ten
// little-endian words) to what its other fields call for.
void UpdatePlaceableChecksum(QByteArray &bytes);
