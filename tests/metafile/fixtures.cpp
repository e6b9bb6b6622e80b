#include "fixtures.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include <uemf.h>
#include <uwmf.h>

namespace {

// libUEMF builds a metafile in memory but insists on a file to finish it;
// the null device takes the copy and the buffer stays ours to read.
constexpr const char *kDiscard = "/dev/null";

void Check(bool ok, const char *what)
{
    if (!ok)
        throw std::runtime_error(what);
}

// libUEMF always puts the placeable box at (0, 0): shift it and redo the
// header's checksum (the XOR of its first ten words).
void MovePlaceableBox(QByteArray &bytes, int dx, int dy)
{
    auto word = [&](int at) {
        return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                     static_cast<unsigned char>(bytes[at + 1]) << 8);
    };
    auto put = [&](int at, int value) {
        bytes[at] = static_cast<char>(value & 0xFF);
        bytes[at + 1] = static_cast<char>(value >> 8 & 0xFF);
    };
    for (int at : {6, 10})
        put(at, static_cast<int16_t>(word(at)) + dx);
    for (int at : {8, 12})
        put(at, static_cast<int16_t>(word(at)) + dy);
    uint16_t checksum = 0;
    for (int at = 0; at < 20; at += 2)
        checksum ^= word(at);
    put(20, checksum);
}

} // namespace

QByteArray MakeEnhancedMetafile(const FixtureShape &shape)
{
    EMFTRACK *track = nullptr;
    EMFHANDLES *handles = nullptr;
    Check(emf_start(kDiscard, 4096, 4096, &track) == 0, "emf_start");
    Check(emf_htable_create(16, 16, &handles) == 0, "emf_htable_create");

    // 960 pixels over 254 mm is exactly 96 pixels per inch, so one logical
    // unit is one pixel of the picture and 0.01 mm is 96/2540 of a pixel.
    const U_SIZEL device{960, 960};
    const U_SIZEL millimetres{254, 254};
    const U_RECTL bounds{shape.left, shape.top, shape.left + shape.width - 1,
                         shape.top + shape.height - 1};
    const U_RECTL frame{0, 0, shape.pictureWidth * 2540 / 96, shape.pictureHeight * 2540 / 96};
    auto append = [&](char *record) {
        Check(record != nullptr && emf_append(reinterpret_cast<U_ENHMETARECORD *>(record), track, 1) == 0,
              "emf_append");
    };
    append(U_EMRHEADER_set(bounds, frame, nullptr, 0, nullptr, device, millimetres, 0));

    uint32_t brush = 0;
    uint32_t pen = 0;
    const U_LOGBRUSH logBrush =
        logbrush_set(U_BS_SOLID, U_RGB(shape.red, shape.green, shape.blue), U_HS_SOLIDCLR);
    append(createbrushindirect_set(&brush, handles, logBrush));
    append(selectobject_set(brush, handles));
    const U_LOGPEN logPen = logpen_set(U_PS_NULL, point_set(0, 0), U_RGB(0, 0, 0));
    append(createpen_set(&pen, handles, logPen));
    append(selectobject_set(pen, handles));
    // A rectangle without outline covers its right and bottom edge too.
    append(U_EMRRECTANGLE_set(U_RECTL{shape.left, shape.top, shape.left + shape.width,
                                      shape.top + shape.height}));
    append(U_EMREOF_set(0, nullptr, track));

    Check(emf_finish(track, handles) == 0, "emf_finish");
    QByteArray bytes(track->buf, static_cast<qsizetype>(track->used));
    emf_free(&track);
    emf_htable_free(&handles);
    return bytes;
}

QByteArray MakePlaceableMetafile(const FixtureShape &shape, int unitsPerInch)
{
    WMFTRACK *track = nullptr;
    WMFHANDLES *handles = nullptr;
    Check(wmf_start(kDiscard, 4096, 4096, &track) == 0, "wmf_start");
    Check(wmf_htable_create(16, 16, &handles) == 0, "wmf_htable_create");

    auto units = [&](int pixels) { return static_cast<int16_t>(pixels * unitsPerInch / 96); };
    auto atX = [&](int pixels) { return static_cast<int16_t>(shape.originX + units(pixels)); };
    auto atY = [&](int pixels) { return static_cast<int16_t>(shape.originY + units(pixels)); };
    auto append = [&](char *record) {
        Check(record != nullptr && wmf_append(reinterpret_cast<U_METARECORD *>(record), track, 1) == 0,
              "wmf_append");
    };

    // The placeable header's box spans the picture, in inches at the given
    // logical resolution.
    U_PAIRF inches{static_cast<float>(shape.pictureWidth / 96.0),
                   static_cast<float>(shape.pictureHeight / 96.0)};
    char *header = U_WMRHEADER_set(&inches, static_cast<unsigned>(unitsPerInch));
    Check(header != nullptr && wmf_header_append(reinterpret_cast<U_METARECORD *>(header), track, 1) == 0,
          "wmf_header_append");
    append(U_WMRSETWINDOWORG_set(U_POINT16{static_cast<int16_t>(shape.originX), static_cast<int16_t>(shape.originY)}));
    append(U_WMRSETWINDOWEXT_set(U_POINT16{units(shape.pictureWidth), units(shape.pictureHeight)}));

    uint32_t brush = 0;
    uint32_t pen = 0;
    append(wcreatebrushindirect_set(
        &brush, handles, U_WLOGBRUSH_set(U_BS_SOLID, U_RGB(shape.red, shape.green, shape.blue), 0)));
    append(wselectobject_set(brush, handles));
    append(wcreatepenindirect_set(&pen, handles, U_PEN_set(U_PS_NULL, 0, U_RGB(0, 0, 0))));
    append(wselectobject_set(pen, handles));
    append(U_WMRRECTANGLE_set(
        U_RECT16{atX(shape.left), atY(shape.top), atX(shape.left + shape.width), atY(shape.top + shape.height)}));
    append(U_WMREOF_set());

    Check(wmf_finish(track) == 0, "wmf_finish");
    QByteArray bytes(track->buf, static_cast<qsizetype>(track->used));
    if (shape.originX != 0 || shape.originY != 0)
        MovePlaceableBox(bytes, shape.originX, shape.originY);
    // Not wmf_free(): libwmf exports a function of that name too, and the
    // test program links both libraries.
    std::free(track->buf);
    std::free(track);
    wmf_htable_free(&handles);
    return bytes;
}
