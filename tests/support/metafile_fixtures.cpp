/*
 * Builds Windows metafiles in memory with libUEMF for the tests: placeable ones, which are a
 * 22-byte placeable header followed by a standard metafile, and enhanced ones. PlaceableWriter and
 * EnhancedWriter own libUEMF's output track and object handle table. Each fixture function creates
 * one writer and appends records in drawing order, header first and end-of-file record last, then
 * calls Finish() to copy the bytes into a QByteArray before the writer is destroyed. Create,
 * select and delete records take their slot numbers from the writer's handle table, so a record
 * that uses a handle must come after the record that created it. A few fixtures patch the finished
 * bytes afterwards, and any change to the first 20 bytes needs UpdatePlaceableChecksum. Any
 * libUEMF failure throws std::runtime_error through Check.
 */
#include "metafile_fixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <uemf.h>
#include <uemf_utf.h>
#include <uwmf.h>

#include "test_files.h"

namespace {

// libUEMF builds a metafile in memory but insists on a file to finish it;
// the null device takes the copy and the buffer stays ours to read.
constexpr const char *kDiscard = "/dev/null";

// Turns a failed libUEMF call or allocation into std::runtime_error carrying the given name, so a
// fixture either returns finished bytes or throws, and a test never receives a half-built file.
void Check(bool ok, const char *what)
{
    if (!ok)
        throw std::runtime_error(what);
}

// A placeable Windows metafile that libUEMF writes in memory: records are
// appended in order, then Finish() hands back the file's bytes.
class PlaceableWriter {
public:
    PlaceableWriter()
    {
        // The two 4096s are the output buffer's starting size and the step it grows by; the handle
        // table likewise starts with 16 slots and grows by 16.
        Check(wmf_start(kDiscard, 4096, 4096, &track_) == 0, "wmf_start");
        Check(wmf_htable_create(16, 16, &handles_) == 0, "wmf_htable_create");
    }
    // Runs only after Finish() has copied the bytes out, or after a throw, so freeing the buffer
    // here never affects a QByteArray already returned.
    ~PlaceableWriter()
    {
        // Not wmf_free(): libwmf exports a function of that name too, and the
        // test programs link both libraries.
        if (track_ != nullptr) {
            std::free(track_->buf);
            std::free(track_);
        }
        wmf_htable_free(&handles_);
    }
    PlaceableWriter(const PlaceableWriter &) = delete;
    PlaceableWriter &operator=(const PlaceableWriter &) = delete;

    // The create, select and delete record helpers take slot numbers from this table, so every
    // record of one file must use the same table or the numbers in the records will not agree.
    WMFHANDLES *handles() const { return handles_; }

    // The placeable and standard headers: a box of `inches` at
    // `unitsPerInch` logical units an inch.
    void Header(U_PAIRF inches, unsigned unitsPerInch)
    {
        // U_WMRHEADER_set returns the placeable and standard headers as one block; a null result
        // is reported as a failed append, because && stops before wmf_header_append is called.
        char *header = U_WMRHEADER_set(&inches, unitsPerInch);
        Check(header != nullptr &&
                  wmf_header_append(reinterpret_cast<U_METARECORD *>(header), track_, 1) == 0,
              "wmf_header_append");
    }
    // The last argument 1 lets libUEMF free the record once it has been added, so only heap blocks
    // may be passed, such as the results of the _set helpers or the malloc copy of the region
    // record further down.
    void Append(char *record)
    {
        Check(record != nullptr &&
                  wmf_append(reinterpret_cast<U_METARECORD *>(record), track_, 1) == 0,
              "wmf_append");
    }
    QByteArray Finish()
    {
        // Must be the last call on the writer, after the end-of-file record; it also writes a copy
        // to the null device.
        Check(wmf_finish(track_) == 0, "wmf_finish");
        // Only the first `used` bytes of the buffer belong to the file; the rest is spare
        // capacity.
        return QByteArray(track_->buf, static_cast<qsizetype>(track_->used));
    }

private:
    // Both pointers are owned by the writer and released in the destructor.
    WMFTRACK *track_ = nullptr;
    WMFHANDLES *handles_ = nullptr;
};

// An enhanced metafile that libUEMF writes in memory, the same way.
class EnhancedWriter {
public:
    EnhancedWriter()
    {
        // Same starting sizes and growth steps as the placeable writer.
        Check(emf_start(kDiscard, 4096, 4096, &track_) == 0, "emf_start");
        Check(emf_htable_create(16, 16, &handles_) == 0, "emf_htable_create");
    }
    ~EnhancedWriter()
    {
        // Uses libUEMF's emf_free, which takes the pointer's address; the buffer is released only
        // after Finish() has copied it.
        emf_free(&track_);
        emf_htable_free(&handles_);
    }
    EnhancedWriter(const EnhancedWriter &) = delete;
    EnhancedWriter &operator=(const EnhancedWriter &) = delete;

    // Exposed because U_EMREOF_set needs the track when the closing record is built.
    EMFTRACK *track() const { return track_; }
    EMFHANDLES *handles() const { return handles_; }

    void Append(char *record)
    {
        Check(record != nullptr &&
                  emf_append(reinterpret_cast<U_ENHMETARECORD *>(record), track_, 1) == 0,
              "emf_append");
    }
    QByteArray Finish()
    {
        // Unlike wmf_finish, the enhanced version also takes the handle table, so both must still
        // be alive here.
        Check(emf_finish(track_, handles_) == 0, "emf_finish");
        return QByteArray(track_->buf, static_cast<qsizetype>(track_->used));
    }

private:
    // Owned by the writer and released in the destructor.
    EMFTRACK *track_ = nullptr;
    EMFHANDLES *handles_ = nullptr;
};

// libUEMF always puts the placeable box at (0, 0): shift it.
void MovePlaceableBox(QByteArray &bytes, int dx, int dy)
{
    // Reads a little-endian word as signed, so a negative coordinate or shift survives the
    // addition: a left edge of 0 with dx -5 becomes 0xFFFB.
    auto word = [&](int at) {
        return static_cast<int16_t>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned char>(bytes[at + 1]) << 8);
    };
    // In the placeable header, bytes 6 and 10 hold the box's left and right and bytes 8 and 12 its
    // top and bottom, so x and y shifts go to separate pairs.
    for (int at : {6, 10})
        Put16(bytes, at, static_cast<uint16_t>(word(at) + dx));
    for (int at : {8, 12})
        Put16(bytes, at, static_cast<uint16_t>(word(at) + dy));
    // The box lies inside the 20 bytes the checksum covers, so after the shift the stored sum
    // would no longer match without this call.
    UpdatePlaceableChecksum(bytes);
}

} // namespace

// XORs the ten little-endian words in bytes 0 to 19 and stores the result at byte 20; the array
// must hold at least 22 bytes. Call it after any edit to those first 20 bytes.
void UpdatePlaceableChecksum(QByteArray &bytes)
{
    uint16_t checksum = 0;
    for (int at = 0; at < 20; at += 2)
        checksum ^= static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                          static_cast<unsigned char>(bytes[at + 1]) << 8);
    Put16(bytes, 20, checksum);
}

// One logical unit is one pixel here, so the shape's left, top, width and height go into the
// records unchanged.
QByteArray MakeEnhancedMetafile(const FixtureShape &shape)
{
    EnhancedWriter writer;
    EMFHANDLES *handles = writer.handles();

    // 960 pixels over 254 mm is exactly 96 pixels per inch, so one logical
    // unit is one pixel of the picture and 0.01 mm is 96/2540 of a pixel.
    const U_SIZEL device{960, 960};
    const U_SIZEL millimetres{254, 254};
    // The bounds rectangle includes its right and bottom edges, hence the -1: left 4 and width 10
    // give columns 4 to 13.
    const U_RECTL bounds{shape.left, shape.top, shape.left + shape.width - 1,
                         shape.top + shape.height - 1};
    // The frame is in 0.01 mm, and integer division truncates it: a 48-pixel picture gives 48 *
    // 2540 / 96 = 1270 exactly, but 32 pixels gives 846.
    const U_RECTL frame{0, 0, shape.pictureWidth * 2540 / 96, shape.pictureHeight * 2540 / 96};
    auto append = [&](char *record) { writer.Append(record); };
    append(U_EMRHEADER_set(bounds, frame, nullptr, 0, nullptr, device, millimetres, 0));
    // A clipWidth of zero adds no clip record. Otherwise the clip keeps columns 0 to clipWidth
    // over the picture's full height.
    if (shape.clipWidth != 0)
        append(U_EMRINTERSECTCLIPRECT_set(U_RECTL{0, 0, shape.clipWidth, shape.pictureHeight}));

    // Each create helper writes the new slot number into brush or pen, and the select records that
    // follow reuse those numbers.
    uint32_t brush = 0;
    uint32_t pen = 0;
    const U_LOGBRUSH logBrush =
        logbrush_set(U_BS_SOLID, U_RGB(shape.red, shape.green, shape.blue), U_HS_SOLIDCLR);
    append(createbrushindirect_set(&brush, handles, logBrush));
    append(selectobject_set(brush, handles));
    // With a null pen only the brush colours pixels, and no outline width grows the shape.
    const U_LOGPEN logPen = logpen_set(U_PS_NULL, point_set(0, 0), U_RGB(0, 0, 0));
    append(createpen_set(&pen, handles, logPen));
    append(selectobject_set(pen, handles));
    // A rectangle without outline covers its right and bottom edge too.
    append(U_EMRRECTANGLE_set(
        U_RECTL{shape.left, shape.top, shape.left + shape.width, shape.top + shape.height}));
    // The end-of-file record must be the last record before Finish().
    append(U_EMREOF_set(0, nullptr, writer.track()));

    return writer.Finish();
}

// unitsPerInch sets the logical resolution, and every pixel value is scaled into it before going
// into a record.
QByteArray MakePlaceableMetafile(const FixtureShape &shape, int unitsPerInch)
{
    PlaceableWriter writer;
    WMFHANDLES *handles = writer.handles();

    // Integer division truncates, and the result must fit in int16_t. At 1440 units an inch, 48
    // pixels become 720; at 1000 units, 10 pixels become 104.
    auto units = [&](int pixels) { return static_cast<int16_t>(pixels * unitsPerInch / 96); };
    // The origin is already in logical units, so it is added after scaling and is not scaled
    // itself.
    auto atX = [&](int pixels) { return static_cast<int16_t>(shape.originX + units(pixels)); };
    auto atY = [&](int pixels) { return static_cast<int16_t>(shape.originY + units(pixels)); };
    auto append = [&](char *record) { writer.Append(record); };

    // The placeable header's box spans the picture, in inches at the given
    // logical resolution.
    U_PAIRF inches{static_cast<float>(shape.pictureWidth / 96.0),
                   static_cast<float>(shape.pictureHeight / 96.0)};
    writer.Header(inches, static_cast<unsigned>(unitsPerInch));
    // The window origin and extent map the logical area from the shape's origin onto the placeable
    // box; the rectangle below uses the same origin through atX and atY.
    append(U_WMRSETWINDOWORG_set(
        U_POINT16{static_cast<int16_t>(shape.originX), static_cast<int16_t>(shape.originY)}));
    append(U_WMRSETWINDOWEXT_set(U_POINT16{units(shape.pictureWidth), units(shape.pictureHeight)}));

    uint32_t brush = 0;
    uint32_t pen = 0;
    append(wcreatebrushindirect_set(
        &brush, handles,
        U_WLOGBRUSH_set(U_BS_SOLID, U_RGB(shape.red, shape.green, shape.blue), 0)));
    append(wselectobject_set(brush, handles));
    append(wcreatepenindirect_set(&pen, handles, U_PEN_set(U_PS_NULL, 0, U_RGB(0, 0, 0))));
    append(wselectobject_set(pen, handles));
    append(
        U_WMRRECTANGLE_set(U_RECT16{atX(shape.left), atY(shape.top), atX(shape.left + shape.width),
                                    atY(shape.top + shape.height)}));
    append(U_WMREOF_set());

    QByteArray bytes = writer.Finish();
    // libUEMF puts the box at (0, 0), which would no longer match a shifted window origin. The box
    // is moved by the same origin so the two agree, and nothing changes when both are zero.
    if (shape.originX != 0 || shape.originY != 0)
        MovePlaceableBox(bytes, shape.originX, shape.originY);
    return bytes;
}

namespace {

// A 2 by 2 bitmap, 24 bits a pixel, rows padded to four bytes.
constexpr char kBitmapPixels[] = {
    '\x00', '\x00', '\xFF', '\x00', '\xFF', '\x00', '\x00', '\x00',
    '\xFF', '\x00', '\x00', '\xFF', '\xFF', '\xFF', '\x00', '\x00',
};

// A 2 by 2, 24-bit, uncompressed header with no colour table; rows of 6 bytes padded to 8 give the
// 16 bytes of kBitmapPixels. The caller frees the result with std::free.
PU_BITMAPINFO MakeBitmapInfo()
{
    return bitmapinfo_set(
        bitmapinfoheader_set(2, 2, 1, 24, U_BI_RGB, sizeof kBitmapPixels, 3780, 3780, 0, 0),
        nullptr);
}

} // namespace

// A 48 by 24 pixel picture using clipping, a saved state, filled shapes, a path, text and a
// stretched bitmap.
QByteArray MakeDetailedEnhancedMetafile()
{
    EnhancedWriter writer;
    EMFHANDLES *handles = writer.handles();
    auto append = [&](char *record) { writer.Append(record); };
    const U_SIZEL device{960, 960};
    const U_SIZEL millimetres{254, 254};
    const U_RECTL bounds{0, 0, 47, 23};
    // 1270 by 635 hundredths of a millimetre is 48 by 24 pixels at 96 per inch.
    const U_RECTL frame{0, 0, 1270, 635};
    // The enhanced header's description holds two strings, each ending in a zero, and a literal
    // cannot easily contain the zeros, so \1 marks them and the loop swaps them in.
    uint16_t *description = U_Utf8ToUtf16le("kettrow\1icon\1", 0, nullptr);
    // The loop moves past a zero it has just written, since it checks the next character, and
    // stops only at the conversion's own terminator.
    for (uint16_t *c = description; *c != 0; ++c)
        if (*c == 1)
            *c = 0;
    // 14 units: "kettrow" is 7, its zero makes 8, "icon" reaches 12, its zero 13, and the final
    // terminator 14.
    append(U_EMRHEADER_set(bounds, frame, nullptr, 14, description, device, millimetres, 0));
    // Freed only after the header record built from it has been appended.
    std::free(description);

    // Pairs with the restore at the end, so the clip and background mode set inside apply only to
    // this drawing.
    append(U_EMRSAVEDC_set());
    append(U_EMRINTERSECTCLIPRECT_set(U_RECTL{0, 0, 48, 24}));
    // Transparent mode keeps text from painting a background box behind its glyphs.
    append(U_EMRSETBKMODE_set(U_TRANSPARENT));

    uint32_t brush = 0;
    append(createbrushindirect_set(&brush, handles,
                                   logbrush_set(U_BS_SOLID, U_RGB(0, 0, 255), U_HS_SOLIDCLR)));
    append(selectobject_set(brush, handles));
    append(U_EMRELLIPSE_set(U_RECTL{0, 0, 12, 12}));
    const U_POINT16 triangle[] = {{36, 0}, {47, 0}, {47, 11}};
    // The bounds rectangle covers the triangle's three corners.
    append(U_EMRPOLYGON16_set(U_RECTL{36, 0, 47, 11}, 3, triangle));
    // The path is only an outline until the fill record paints it with the selected blue brush;
    // the fill's bounds cover the path's points.
    append(U_EMRBEGINPATH_set());
    append(U_EMRMOVETOEX_set(U_POINTL{0, 23}));
    append(U_EMRLINETO_set(U_POINTL{10, 14}));
    append(U_EMRLINETO_set(U_POINTL{10, 23}));
    append(U_EMRENDPATH_set());
    append(U_EMRFILLPATH_set(U_RECTL{0, 14, 10, 23}));

    uint16_t *face = U_Utf8ToUtf16le("Nimbus Sans", 0, nullptr);
    const U_LOGFONT logFont =
        logfont_set(-10, 0, 0, 0, U_FW_NORMAL, 0, 0, 0, U_ANSI_CHARSET, U_OUT_DEFAULT_PRECIS,
                    U_CLIP_DEFAULT_PRECIS, U_DEFAULT_QUALITY, U_DEFAULT_PITCH, face);
    std::free(face);
    uint32_t font = 0;
    append(extcreatefontindirectw_set(&font, handles, reinterpret_cast<const char *>(&logFont),
                                      nullptr));
    append(selectobject_set(font, handles));
    append(U_EMRSETTEXTCOLOR_set(U_RGB(0, 0, 0)));
    uint16_t *text = U_Utf8ToUtf16le("Ab", 0, nullptr);
    // One advance per character; 2 × 6 = 12 units, so the text spans columns 14 to 26, as the
    // record's bounds say.
    uint32_t advances[] = {6, 6};
    char *emrText =
        emrtext_set(U_POINTL{14, 2}, 2, 2, text, U_ETO_NONE, U_RECTL{0, 0, -1, -1}, advances);
    append(U_EMREXTTEXTOUTW_set(U_RECTL{14, 2, 26, 12}, U_GM_COMPATIBLE, 1.0F, 1.0F,
                                reinterpret_cast<PU_EMRTEXT>(emrText)));
    std::free(emrText);
    std::free(text);

    PU_BITMAPINFO bitmap = MakeBitmapInfo();
    // Stretches the 2 by 2 source over 8 by 8 units at (40, 16), four units for each source pixel;
    // the bounds 40..47 and 16..23 include their right and bottom edges.
    append(U_EMRSTRETCHDIBITS_set(U_RECTL{40, 16, 47, 23}, U_POINTL{40, 16}, U_POINTL{8, 8},
                                  U_POINTL{0, 0}, U_POINTL{2, 2}, U_DIB_RGB_COLORS, U_SRCCOPY,
                                  bitmap, sizeof kBitmapPixels, const_cast<char *>(kBitmapPixels)));
    std::free(bitmap);
    // -1 restores the state saved most recently, which is the one saved at the start.
    append(U_EMRRESTOREDC_set(-1));
    append(U_EMREOF_set(0, nullptr, writer.track()));

    return writer.Finish();
}

// The placeable counterpart of MakeDetailedEnhancedMetafile, with the same layout in standard
// metafile records.
QByteArray MakeDetailedPlaceableMetafile()
{
    PlaceableWriter writer;
    WMFHANDLES *handles = writer.handles();
    auto append = [&](char *record) { writer.Append(record); };
    // One logical unit is one pixel: 96 units per inch.
    U_PAIRF inches{0.5F, 0.25F};
    // 0.5 by 0.25 inches at 96 units an inch gives 48 by 24 units, the window extent set next.
    writer.Header(inches, 96);
    append(U_WMRSETWINDOWORG_set(U_POINT16{0, 0}));
    append(U_WMRSETWINDOWEXT_set(U_POINT16{48, 24}));
    append(U_WMRSAVEDC_set());
    append(U_WMRINTERSECTCLIPRECT_set(U_RECT16{0, 0, 48, 24}));
    append(U_WMRSETBKMODE_set(U_TRANSPARENT));

    uint32_t brush = 0;
    append(wcreatebrushindirect_set(&brush, handles,
                                    U_WLOGBRUSH_set(U_BS_SOLID, U_RGB(0, 0, 255), 0)));
    append(wselectobject_set(brush, handles));
    append(U_WMRELLIPSE_set(U_RECT16{0, 0, 12, 12}));
    const U_POINT16 triangle[] = {{36, 0}, {47, 0}, {47, 11}};
    // Standard metafile polygons carry no bounds rectangle, unlike the enhanced record.
    append(U_WMRPOLYGON_set(3, triangle));
    const U_POINT16 line[] = {{0, 23}, {10, 14}, {10, 23}};
    // Standard metafiles have no path records, so the three points the enhanced version fills as a
    // path are drawn here as an open polyline.
    append(U_WMRPOLYLINE_set(3, line));

    // A writable array, because U_FONT_set takes a non-const char pointer.
    char face[] = "Helvetica";
    U_FONT *font =
        U_FONT_set(-10, 0, 0, 0, U_FW_NORMAL, 0, 0, 0, U_ANSI_CHARSET, U_OUT_DEFAULT_PRECIS,
                   U_CLIP_DEFAULT_PRECIS, U_DEFAULT_QUALITY, U_DEFAULT_PITCH, face);
    uint32_t fontHandle = 0;
    append(wcreatefontindirect_set(&fontHandle, handles, font));
    std::free(font);
    append(wselectobject_set(fontHandle, handles));
    append(U_WMRSETTEXTCOLOR_set(U_RGB(0, 0, 0)));
    char text[] = "Ab";
    // This text record has no advance array, so character spacing is left to the font.
    append(U_WMRTEXTOUT_set(U_POINT16{14, 2}, text));

    PU_BITMAPINFO bitmap = MakeBitmapInfo();
    append(U_WMRSTRETCHDIB_set(U_POINT16{40, 16}, U_POINT16{8, 8}, U_POINT16{0, 0}, U_POINT16{2, 2},
                               U_DIB_RGB_COLORS, U_SRCCOPY, bitmap, sizeof kBitmapPixels,
                               kBitmapPixels));
    std::free(bitmap);
    append(U_WMRRESTOREDC_set(-1));
    append(U_WMREOF_set());

    return writer.Finish();
}

// Paints one part in the given colour. The brush is solid only for Fill and the pen is solid only
// for Pen; any other part gets a null brush and pen, so only the chosen part can carry the colour.
QByteArray MakePlaceableColourMetafile(ColourPart part, unsigned char red, unsigned char green,
                                       unsigned char blue)
{
    PlaceableWriter writer;
    WMFHANDLES *handles = writer.handles();
    auto append = [&](char *record) { writer.Append(record); };
    U_PAIRF inches{0.5F, 0.25F};
    writer.Header(inches, 96);
    append(U_WMRSETWINDOWORG_set(U_POINT16{0, 0}));
    append(U_WMRSETWINDOWEXT_set(U_POINT16{48, 24}));

    const U_COLORREF colour = U_RGB(red, green, blue);
    const U_RECT16 rectangle{8, 4, 40, 20};
    uint32_t brush = 0;
    uint32_t pen = 0;
    append(wcreatebrushindirect_set(
        &brush, handles,
        U_WLOGBRUSH_set(part == ColourPart::Fill ? U_BS_SOLID : U_BS_NULL, colour, 0)));
    append(wselectobject_set(brush, handles));
    append(wcreatepenindirect_set(
        &pen, handles, U_PEN_set(part == ColourPart::Pen ? U_PS_SOLID : U_PS_NULL, 6, colour)));
    append(wselectobject_set(pen, handles));

    switch (part) {
    case ColourPart::Fill:
    case ColourPart::Pen:
        append(U_WMRRECTANGLE_set(rectangle));
        break;
    case ColourPart::Text: {
        char face[] = "Helvetica";
        U_FONT *font =
            U_FONT_set(-20, 0, 0, 0, U_FW_BOLD, 0, 0, 0, U_ANSI_CHARSET, U_OUT_DEFAULT_PRECIS,
                       U_CLIP_DEFAULT_PRECIS, U_DEFAULT_QUALITY, U_DEFAULT_PITCH, face);
        uint32_t fontHandle = 0;
        append(wcreatefontindirect_set(&fontHandle, handles, font));
        std::free(font);
        append(wselectobject_set(fontHandle, handles));
        // Transparent mode means only the glyphs take the colour, with no background box around
        // them.
        append(U_WMRSETBKMODE_set(U_TRANSPARENT));
        append(U_WMRSETTEXTCOLOR_set(colour));
        char text[] = "HH";
        append(U_WMRTEXTOUT_set(U_POINT16{4, 2}, text));
        break;
    }
    case ColourPart::Bitmap: {
        // 2 by 2 pixels, 24 bits each (blue, green, red), rows padded to 4.
        const char pixels[] = {
            char(blue), char(green), char(red), char(blue), char(green), char(red), 0, 0,
            char(blue), char(green), char(red), char(blue), char(green), char(red), 0, 0,
        };
        // Freed after the stretch record is built; the bitmap covers 32 by 16 units from (8, 4),
        // the same area as the rectangle used for Fill and Pen.
        PU_BITMAPINFO bitmap = bitmapinfo_set(
            bitmapinfoheader_set(2, 2, 1, 24, U_BI_RGB, sizeof pixels, 3780, 3780, 0, 0), nullptr);
        append(U_WMRSTRETCHDIB_set(U_POINT16{8, 4}, U_POINT16{32, 16}, U_POINT16{0, 0},
                                   U_POINT16{2, 2}, U_DIB_RGB_COLORS, U_SRCCOPY, bitmap,
                                   sizeof pixels, pixels));
        std::free(bitmap);
        break;
    }
    }
    append(U_WMREOF_set());

    return writer.Finish();
}

// A 96 by 48 unit picture with a pie, chord, arc, polypolygon, pattern fill, hatched and
// pattern-brush rectangles, a filled region and a single pixel.
QByteArray MakeShapesPlaceableMetafile()
{
    PlaceableWriter writer;
    WMFHANDLES *handles = writer.handles();
    auto append = [&](char *record) { writer.Append(record); };
    U_PAIRF inches{1.0F, 0.5F};
    writer.Header(inches, 96);
    append(U_WMRSETWINDOWORG_set(U_POINT16{0, 0}));
    append(U_WMRSETWINDOWEXT_set(U_POINT16{96, 48}));
    append(U_WMRSETBKMODE_set(U_TRANSPARENT));

    const U_COLORREF orange = U_RGB(200, 100, 0);
    const U_COLORREF plum = U_RGB(90, 0, 90);
    uint32_t brush = 0;
    uint32_t nullPen = 0;
    uint32_t widePen = 0;
    append(wcreatebrushindirect_set(&brush, handles, U_WLOGBRUSH_set(U_BS_SOLID, orange, 0)));
    append(wselectobject_set(brush, handles));
    // Both pens are created before either is used. The order of creation gives the slot numbers
    // brush 0, nullPen 1 and widePen 2 that the region's slot count relies on.
    append(wcreatepenindirect_set(&nullPen, handles, U_PEN_set(U_PS_NULL, 0, orange)));
    append(wcreatepenindirect_set(&widePen, handles, U_PEN_set(U_PS_SOLID, 3, plum)));
    append(wselectobject_set(nullPen, handles));

    // Drawn with the null pen, so the orange brush alone paints the pie and, next, the chord.
    append(U_WMRPIE_set(U_POINT16{24, 12}, U_POINT16{12, 0}, U_RECT16{0, 0, 24, 24}));
    append(U_WMRCHORD_set(U_POINT16{48, 12}, U_POINT16{24, 12}, U_RECT16{24, 0, 48, 24}));
    // An arc is never filled, so it shows only through the 3-unit plum pen; the null pen is
    // selected again afterwards so later fills have no outline.
    append(wselectobject_set(widePen, handles));
    append(U_WMRARC_set(U_POINT16{72, 12}, U_POINT16{48, 12}, U_RECT16{48, 0, 72, 24}));
    append(wselectobject_set(nullPen, handles));

    // Each polygon has four corners, so the eight points make two 10-unit squares side by side.
    const uint16_t corners[] = {4, 4};
    const U_POINT16 squares[] = {{0, 28},  {10, 28}, {10, 38}, {0, 38},
                                 {12, 28}, {22, 28}, {22, 38}, {12, 38}};
    append(U_WMRPOLYPOLYGON_set(2, corners, squares));
    // PATCOPY paints with the selected brush, still the solid orange one, over a 10 by 10 block.
    append(U_WMRPATBLT_set(U_POINT16{24, 28}, U_POINT16{10, 10}, U_PATCOPY));

    uint32_t hatch = 0;
    append(
        wcreatebrushindirect_set(&hatch, handles, U_WLOGBRUSH_set(U_BS_HATCHED, plum, U_HS_CROSS)));
    append(wselectobject_set(hatch, handles));
    append(U_WMRRECTANGLE_set(U_RECT16{36, 28, 48, 40}));

    // 2 by 2 pixels at 24 bits, each 6-byte row padded to 8, for 16 bytes.
    const char pixels[] = {90, 0, 90, 90, 0, 90, 0, 0, 90, 0, 90, 90, 0, 90, 0, 0};
    PU_BITMAPINFO bitmap = bitmapinfo_set(
        bitmapinfoheader_set(2, 2, 1, 24, U_BI_RGB, sizeof pixels, 3780, 3780, 0, 0), nullptr);
    uint32_t pattern = 0;
    append(wcreatedibpatternbrush_srcdib_set(&pattern, handles, U_DIB_RGB_COLORS, bitmap,
                                             sizeof pixels, pixels));
    // Freed once the pattern brush record has been built and appended.
    std::free(bitmap);
    append(wselectobject_set(pattern, handles));
    append(U_WMRRECTANGLE_set(U_RECT16{50, 28, 60, 38}));

    // libUEMF's region object lacks a word of the format's header (its
    // object count is 32 bits), so the record is written here. It takes the
    // sixth object slot, after the brush, both pens, the hatch and the
    // pattern; nothing is created after it.
    const uint16_t regionHandle = 5;
    // Words (little-endian, as on this machine): record size (2), function,
    // then the region object: next in chain, type 6, object count (2), its
    // size in bytes, scan count, largest scan, box (4), and the one scan:
    // count, top, bottom, left, right, count.
    const uint16_t regionRecord[] = {20, 0,  0x06FF, 0,  6, 0,  0,  34, 1,  2,
                                     62, 28, 72,     38, 2, 28, 38, 62, 72, 2};
    // The record goes through Append, which frees it, so the fixed array is copied into a heap
    // block rather than passed directly.
    char *record = static_cast<char *>(std::malloc(sizeof regionRecord));
    Check(record != nullptr, "malloc");
    std::memcpy(record, regionRecord, sizeof regionRecord);
    append(record);
    // Fills the hand-written region, slot 5, with the solid orange brush.
    append(U_WMRFILLREGION_set(static_cast<uint16_t>(regionHandle), static_cast<uint16_t>(brush)));

    // A single plum pixel at (80, 30).
    append(U_WMRSETPIXEL_set(plum, U_POINT16{80, 30}));
    append(U_WMREOF_set());

    QByteArray bytes = writer.Finish();
    // The header counts the objects libUEMF knows of; the region is one more.
    bytes[22 + 10] = static_cast<char>(regionHandle + 1);
    return bytes;
}

namespace {

// A one-bit bitmap of black and white stripes, a pixel wide, and its info
// with both colours in the table.
struct StripedBitmap {
    // Rows of one-bit pixels are padded to four bytes: a side of 32 gives 4 bytes a row, and 40
    // gives 8.
    explicit StripedBitmap(int side)
    {
        const int rowBytes = (side + 31) / 32 * 4;
        // Every byte has the same value, so each row repeats the same bit pattern and the stripes
        // run the full height.
        pixels.assign(static_cast<size_t>(rowBytes) * static_cast<size_t>(side), '\x55');
        // Both entries are listed, and the colour count passed to the header below is 2 to match.
        U_RGBQUAD colours[] = {U_BGR(0, 0, 0), U_BGR(255, 255, 255)};
        info = bitmapinfo_set(bitmapinfoheader_set(side, side, 1, 1, U_BI_RGB,
                                                   static_cast<uint32_t>(pixels.size()), 3780, 3780,
                                                   2, 0),
                              colours);
        // A failed allocation throws here, before any writer can use a null info.
        Check(info != nullptr, "bitmapinfo_set");
    }
    ~StripedBitmap() { std::free(info); }
    StripedBitmap(const StripedBitmap &) = delete;
    StripedBitmap &operator=(const StripedBitmap &) = delete;

    // Declared before info, so the pixel buffer already exists when info is built in the
    // constructor.
    std::string pixels;
    PU_BITMAPINFO info = nullptr;
};

// 960 pixels over 254 mm: one logical unit is one pixel at 96 per inch.
constexpr U_SIZEL kEnhancedDevice{960, 960};
constexpr U_SIZEL kEnhancedMillimetres{254, 254};

// The frame in 0.01 mm for a square picture of `side` pixels, truncated by integer division: 32
// gives 846 and 48 gives 1270.
U_RECTL EnhancedFrame(int side)
{
    return U_RECTL{0, 0, side * 2540 / 96, side * 2540 / 96};
}

// The same colours and corners on every run: a simple generator of our own.
struct Dice {
    uint32_t state = 12345;
    // Unsigned arithmetic wraps modulo 2^32, and the low 8 bits are dropped before the remainder
    // is taken; limit must be positive. The first call with limit 256 sets state to 87628868, and
    // 87628868 >> 8 = 342300, whose remainder by 256 is 28.
    int Below(int limit)
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<uint32_t>(limit));
    }
};

// Each 3-byte pixel holds blue rising with x, green rising with y and red rising with x + y, all
// below 255 because x and y stay below side. A side of 10 gives 30 bytes a row, padded to 32, for
// 320 bytes in all; the padding bytes stay zero.
std::string GradientPixels(int side)
{
    const int rowBytes = (side * 3 + 3) / 4 * 4;
    std::string pixels(static_cast<size_t>(rowBytes) * static_cast<size_t>(side), '\0');
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            char *pixel = &pixels[static_cast<size_t>(y * rowBytes + x * 3)];
            pixel[0] = static_cast<char>(x * 255 / side);
            pixel[1] = static_cast<char>(y * 255 / side);
            pixel[2] = static_cast<char>((x + y) * 127 / side);
        }
    return pixels;
}

// A pattern brush of `bitmap` (a StripedBitmap or a CompressedBitmap) used
// by `fills` one-pixel fills.
template <class Bitmap> QByteArray PatternFillsPlaceable(const Bitmap &bitmap, int fills)
{
    // Makes a 32 by 32 unit picture; the Bitmap type only needs `info` and `pixels` members.
    PlaceableWriter writer;
    WMFHANDLES *handles = writer.handles();
    auto append = [&](char *record) { writer.Append(record); };
    U_PAIRF inches{32 / 96.0F, 32 / 96.0F};
    writer.Header(inches, 96);
    append(U_WMRSETWINDOWORG_set(U_POINT16{0, 0}));
    append(U_WMRSETWINDOWEXT_set(U_POINT16{32, 32}));
    uint32_t pattern = 0;
    append(wcreatedibpatternbrush_srcdib_set(&pattern, handles, U_DIB_RGB_COLORS, bitmap.info,
                                             static_cast<uint32_t>(bitmap.pixels.size()),
                                             bitmap.pixels.data()));
    append(wselectobject_set(pattern, handles));
    // Cells go left to right, then down, and start over after 1024 fills: i = 33 fills (1, 1) and
    // i = 1024 fills (0, 0) again.
    for (int i = 0; i < fills; ++i)
        append(U_WMRPATBLT_set(
            U_POINT16{static_cast<int16_t>(i % 32), static_cast<int16_t>(i / 32 % 32)},
            U_POINT16{1, 1}, U_PATCOPY));
    append(U_WMREOF_set());
    return writer.Finish();
}

// The enhanced counterpart of PatternFillsPlaceable, with the same cells filled in the same order.
template <class Bitmap> QByteArray PatternFillsEnhanced(const Bitmap &bitmap, int fills)
{
    EnhancedWriter writer;
    EMFHANDLES *handles = writer.handles();
    auto append = [&](char *record) { writer.Append(record); };
    append(U_EMRHEADER_set(U_RECTL{0, 0, 31, 31}, EnhancedFrame(32), nullptr, 0, nullptr,
                           kEnhancedDevice, kEnhancedMillimetres, 0));
    uint32_t pattern = 0;
    append(createdibpatternbrushpt_set(&pattern, handles, U_DIB_RGB_COLORS, bitmap.info,
                                       static_cast<uint32_t>(bitmap.pixels.size()),
                                       bitmap.pixels.data()));
    append(selectobject_set(pattern, handles));
    const U_XFORM identity{1, 0, 0, 1, 0, 0};
    for (int i = 0; i < fills; ++i) {
        const int x = i % 32;
        const int y = i / 32 % 32;
        // With no source bitmap, PATCOPY paints the selected pattern brush into a 1 by 1 area, and
        // the bounds {x, y, x, y} include their edges, so they cover exactly that pixel.
        append(U_EMRBITBLT_set(U_RECTL{x, y, x, y}, U_POINTL{x, y}, U_POINTL{1, 1}, U_POINTL{0, 0},
                               identity, U_RGB(0, 0, 0), U_DIB_RGB_COLORS, U_PATCOPY, nullptr, 0,
                               nullptr));
    }
    append(U_EMREOF_set(0, nullptr, writer.track()));
    return writer.Finish();
}

} // namespace

QByteArray MakePatternFillsPlaceable(int side, int fills)
{
    // The temporary bitmap lives until the end of the full expression, so it outlasts the whole
    // call that reads its pixels and info.
    return PatternFillsPlaceable(StripedBitmap(side), fills);
}

QByteArray MakePatternFillsEnhanced(int side, int fills)
{
    return PatternFillsEnhanced(StripedBitmap(side), fills);
}

// Draws `count` 4 by 4 blue rectangles with no outline, placed on a 28 by 28 grid so that x + 4
// and y + 4 stay within the 32-unit window; after 784 rectangles the positions repeat.
QByteArray MakeManyRectanglesPlaceable(int count)
{
    PlaceableWriter writer;
    WMFHANDLES *handles = writer.handles();
    auto append = [&](char *record) { writer.Append(record); };
    U_PAIRF inches{32 / 96.0F, 32 / 96.0F};
    writer.Header(inches, 96);
    append(U_WMRSETWINDOWORG_set(U_POINT16{0, 0}));
    append(U_WMRSETWINDOWEXT_set(U_POINT16{32, 32}));
    uint32_t brush = 0;
    uint32_t pen = 0;
    append(wcreatebrushindirect_set(&brush, handles,
                                    U_WLOGBRUSH_set(U_BS_SOLID, U_RGB(0, 90, 200), 0)));
    append(wselectobject_set(brush, handles));
    append(wcreatepenindirect_set(&pen, handles, U_PEN_set(U_PS_NULL, 0, U_RGB(0, 0, 0))));
    append(wselectobject_set(pen, handles));
    for (int i = 0; i < count; ++i) {
        const auto x = static_cast<int16_t>(i % 28);
        const auto y = static_cast<int16_t>(i / 28 % 28);
        append(U_WMRRECTANGLE_set(
            U_RECT16{x, y, static_cast<int16_t>(x + 4), static_cast<int16_t>(y + 4)}));
    }
    append(U_WMREOF_set());
    return writer.Finish();
}

// Draws a side by side gradient stretched one to one over the picture, then `shapes`
// quadrilaterals whose colours and corners come from Dice, so every run produces the same bytes.
QByteArray MakeLargeIconPlaceable(int side, int shapes)
{
    PlaceableWriter writer;
    WMFHANDLES *handles = writer.handles();
    auto append = [&](char *record) { writer.Append(record); };
    U_PAIRF inches{side / 96.0F, side / 96.0F};
    writer.Header(inches, 96);
    const auto s16 = static_cast<int16_t>(side);
    append(U_WMRSETWINDOWORG_set(U_POINT16{0, 0}));
    append(U_WMRSETWINDOWEXT_set(U_POINT16{s16, s16}));
    const std::string pixels = GradientPixels(side);
    PU_BITMAPINFO info =
        bitmapinfo_set(bitmapinfoheader_set(side, side, 1, 24, U_BI_RGB,
                                            static_cast<uint32_t>(pixels.size()), 3780, 3780, 0, 0),
                       nullptr);
    append(U_WMRSTRETCHDIB_set(U_POINT16{0, 0}, U_POINT16{s16, s16}, U_POINT16{0, 0},
                               U_POINT16{s16, s16}, U_DIB_RGB_COLORS, U_SRCCOPY, info,
                               static_cast<uint32_t>(pixels.size()), pixels.data()));
    std::free(info);
    uint32_t pen = 0;
    append(wcreatepenindirect_set(&pen, handles, U_PEN_set(U_PS_SOLID, 1, U_RGB(0, 0, 0))));
    append(wselectobject_set(pen, handles));
    // A fresh Dice for each call, so the same side and shape count always give the same sequence.
    Dice dice;
    for (int i = 0; i < shapes; ++i) {
        uint32_t brush = 0;
        append(wcreatebrushindirect_set(
            &brush, handles,
            U_WLOGBRUSH_set(U_BS_SOLID, U_RGB(dice.Below(256), dice.Below(256), dice.Below(256)),
                            0)));
        append(wselectobject_set(brush, handles));
        const int x = dice.Below(side);
        const int y = dice.Below(side);
        // The size ranges from 2 to 1 + max(2, side / 8): for a side of 64 it runs from 2 to 9.
        // Corners can fall up to `size` units outside the picture.
        const int size = 2 + dice.Below(std::max(2, side / 8));
        const U_POINT16 corners[] = {
            {static_cast<int16_t>(x), static_cast<int16_t>(y)},
            {static_cast<int16_t>(x + size), static_cast<int16_t>(y + size / 3)},
            {static_cast<int16_t>(x + size / 2), static_cast<int16_t>(y + size)},
            {static_cast<int16_t>(x - size / 3), static_cast<int16_t>(y + size / 2)}};
        append(U_WMRPOLYGON_set(4, corners));
        // Each brush is deleted after its polygon, so its slot can be reused and the handle table
        // does not grow with the shape count.
        append(wdeleteobject_set(&brush, handles));
    }
    append(U_WMREOF_set());
    return writer.Finish();
}

QByteArray MakeLargeIconEnhanced(int side, int shapes)
{
    EnhancedWriter writer;
    EMFHANDLES *handles = writer.handles();
    auto append = [&](char *record) { writer.Append(record); };
    // The same picture as MakeLargeIconPlaceable, built from enhanced records with the same Dice
    // sequence.
    append(U_EMRHEADER_set(U_RECTL{0, 0, side - 1, side - 1}, EnhancedFrame(side), nullptr, 0,
                           nullptr, kEnhancedDevice, kEnhancedMillimetres, 0));
    std::string pixels = GradientPixels(side);
    PU_BITMAPINFO info =
        bitmapinfo_set(bitmapinfoheader_set(side, side, 1, 24, U_BI_RGB,
                                            static_cast<uint32_t>(pixels.size()), 3780, 3780, 0, 0),
                       nullptr);
    append(U_EMRSTRETCHDIBITS_set(U_RECTL{0, 0, side - 1, side - 1}, U_POINTL{0, 0},
                                  U_POINTL{side, side}, U_POINTL{0, 0}, U_POINTL{side, side},
                                  U_DIB_RGB_COLORS, U_SRCCOPY, info,
                                  static_cast<uint32_t>(pixels.size()), pixels.data()));
    std::free(info);
    uint32_t pen = 0;
    append(createpen_set(&pen, handles, logpen_set(U_PS_SOLID, point_set(1, 1), U_RGB(0, 0, 0))));
    append(selectobject_set(pen, handles));
    Dice dice;
    for (int i = 0; i < shapes; ++i) {
        uint32_t brush = 0;
        append(createbrushindirect_set(
            &brush, handles,
            logbrush_set(U_BS_SOLID, U_RGB(dice.Below(256), dice.Below(256), dice.Below(256)),
                         U_HS_SOLIDCLR)));
        append(selectobject_set(brush, handles));
        const int x = dice.Below(side);
        const int y = dice.Below(side);
        const int size = 2 + dice.Below(std::max(2, side / 8));
        const U_POINT16 corners[] = {
            {static_cast<int16_t>(x), static_cast<int16_t>(y)},
            {static_cast<int16_t>(x + size), static_cast<int16_t>(y + size / 3)},
            {static_cast<int16_t>(x + size / 2), static_cast<int16_t>(y + size)},
            {static_cast<int16_t>(x - size / 3), static_cast<int16_t>(y + size / 2)}};
        // The bounds run from the leftmost corner, x - size / 3, to the rightmost, x + size, and
        // from y to y + size, covering all four corners.
        append(U_EMRPOLYGON16_set(U_RECTL{x - size / 3, y, x + size, y + size}, 4, corners));
        // Selecting the stock black brush first means the created brush is no longer selected when
        // its delete record follows.
        append(selectobject_set(U_BLACK_BRUSH, handles));
        append(deleteobject_set(&brush, handles));
    }
    append(U_EMREOF_set(0, nullptr, writer.track()));
    return writer.Finish();
}

namespace {

// An 8-bit run-length encoded bitmap that ends at its first code: every
// pixel is colour 0 of a table of grey levels.
struct CompressedBitmap {
    // A table of 256 grey levels, matching the colour count of 256 passed to the header.
    explicit CompressedBitmap(int side)
    {
        std::vector<U_RGBQUAD> colours;
        for (int i = 0; i < 256; ++i)
            colours.push_back(U_BGR(uint8_t(i), uint8_t(i), uint8_t(i)));
        // pixels.size() is already 4 here, because default member initialisers run before the
        // constructor body.
        info = bitmapinfo_set(bitmapinfoheader_set(side, side, 1, 8, U_BI_RLE8,
                                                   static_cast<uint32_t>(pixels.size()), 3780, 3780,
                                                   256, 0),
                              colours.data());
        Check(info != nullptr, "bitmapinfo_set");
    }
    ~CompressedBitmap() { std::free(info); }
    CompressedBitmap(const CompressedBitmap &) = delete;
    CompressedBitmap &operator=(const CompressedBitmap &) = delete;

    std::string pixels{"\x00\x01\x00\x00", 4}; // end of bitmap, padding
    PU_BITMAPINFO info = nullptr;
};

} // namespace

QByteArray MakeCompressedPatternFillsPlaceable(int side, int fills)
{
    // As with the striped versions, the temporary lives until the whole call has finished.
    return PatternFillsPlaceable(CompressedBitmap(side), fills);
}

QByteArray MakeCompressedPatternFillsEnhanced(int side, int fills)
{
    return PatternFillsEnhanced(CompressedBitmap(side), fills);
}

// A 16 by 8 unit picture filled by two 2 by 2 pattern brushes: the first fills the left 8 by 8
// half, the second the right.
QByteArray MakeTwoPatternsPlaceable()
{
    PlaceableWriter writer;
    WMFHANDLES *handles = writer.handles();
    auto append = [&](char *record) { writer.Append(record); };
    U_PAIRF inches{16 / 96.0F, 8 / 96.0F};
    writer.Header(inches, 96);
    append(U_WMRSETWINDOWORG_set(U_POINT16{0, 0}));
    append(U_WMRSETWINDOWEXT_set(U_POINT16{16, 8}));
    const auto fill = [&](char red, char blue, int16_t left) {
        // Pixels are stored blue, green, red, so `red` goes into each pixel's third byte and green
        // is always zero.
        const char pixels[] = {blue, 0, red, blue, 0, red, 0, 0, blue, 0, red, blue, 0, red, 0, 0};
        PU_BITMAPINFO bitmap = bitmapinfo_set(
            bitmapinfoheader_set(2, 2, 1, 24, U_BI_RGB, sizeof pixels, 3780, 3780, 0, 0), nullptr);
        uint32_t pattern = 0;
        append(wcreatedibpatternbrush_srcdib_set(&pattern, handles, U_DIB_RGB_COLORS, bitmap,
                                                 sizeof pixels, pixels));
        std::free(bitmap);
        append(wselectobject_set(pattern, handles));
        append(U_WMRPATBLT_set(U_POINT16{left, 0}, U_POINT16{8, 8}, U_PATCOPY));
        // Deleting the brush after its single fill leaves the second brush free to reuse the same
        // slot.
        append(wdeleteobject_set(&pattern, handles));
    };
    // The first call gives red with no blue at x = 0, and the second gives blue with no red at x =
    // 8.
    fill('\xFF', 0, 0);
    fill(0, '\xFF', 8);
    append(U_WMREOF_set());
    return writer.Finish();
}

namespace {

// side must be positive, since the scribble corners are taken modulo side. Otherwise the corners
// lie on a circle of radius side / 2.5 around the centre, truncated to whole units: a side of 100
// with 4 points starts at (90, 50), then (50, 90).
std::vector<U_POINT16> PolygonCorners(int side, int points, bool scribble)
{
    std::vector<U_POINT16> corners(static_cast<size_t>(points));
    for (int i = 0; i < points; ++i) {
        const double angle = 2 * 3.14159265358979 * i / points;
        // Scribble corners jump around the square without forming a circle: i = 1 with a side of
        // 100 gives (37, 91).
        corners[static_cast<size_t>(i)] =
            scribble ? U_POINT16{static_cast<int16_t>(i * 37 % side),
                                 static_cast<int16_t>(i * 91 % side)}
                     : U_POINT16{static_cast<int16_t>(side / 2 + side / 2.5 * std::cos(angle)),
                                 static_cast<int16_t>(side / 2 + side / 2.5 * std::sin(angle))};
    }
    return corners;
}

} // namespace

// A single blue polygon of `points` corners, with no pen selected, over a square picture of `side`
// units.
QByteArray MakePolygonPlaceable(int side, int points, bool scribble)
{
    PlaceableWriter writer;
    WMFHANDLES *handles = writer.handles();
    auto append = [&](char *record) { writer.Append(record); };
    U_PAIRF inches{side / 96.0F, side / 96.0F};
    writer.Header(inches, 96);
    const auto s16 = static_cast<int16_t>(side);
    append(U_WMRSETWINDOWORG_set(U_POINT16{0, 0}));
    append(U_WMRSETWINDOWEXT_set(U_POINT16{s16, s16}));
    uint32_t brush = 0;
    append(wcreatebrushindirect_set(&brush, handles,
                                    U_WLOGBRUSH_set(U_BS_SOLID, U_RGB(0, 90, 200), 0)));
    append(wselectobject_set(brush, handles));
    const std::vector<U_POINT16> corners = PolygonCorners(side, points, scribble);
    // The corner count is narrowed to 16 bits for the record, so it must fit in uint16_t.
    append(U_WMRPOLYGON_set(static_cast<uint16_t>(points), corners.data()));
    append(U_WMREOF_set());
    return writer.Finish();
}

// The enhanced counterpart of MakePolygonPlaceable, using the same corners.
QByteArray MakePolygonEnhanced(int side, int points, bool scribble)
{
    EnhancedWriter writer;
    EMFHANDLES *handles = writer.handles();
    auto append = [&](char *record) { writer.Append(record); };
    append(U_EMRHEADER_set(U_RECTL{0, 0, side - 1, side - 1}, EnhancedFrame(side), nullptr, 0,
                           nullptr, kEnhancedDevice, kEnhancedMillimetres, 0));
    uint32_t brush = 0;
    append(createbrushindirect_set(&brush, handles,
                                   logbrush_set(U_BS_SOLID, U_RGB(0, 90, 200), U_HS_SOLIDCLR)));
    append(selectobject_set(brush, handles));
    const std::vector<U_POINT16> corners = PolygonCorners(side, points, scribble);
    // The bounds are the whole picture, whatever the corners are.
    append(U_EMRPOLYGON16_set(U_RECTL{0, 0, side - 1, side - 1}, static_cast<uint32_t>(points),
                              corners.data()));
    append(U_EMREOF_set(0, nullptr, writer.track()));
    return writer.Finish();
}
