#include "windows_picture_decoder.h"

#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include <objidl.h>
#include <wincodec.h>
#include <windows.h>

#include "metafile_module.h"

namespace {

// The metafile decoder's work budget (pictures/metafile/metafile_bytes.h),
// in its units: a record GDI plays costs what the least that Qt draws does,
// and each pixel of the drawing one. GDI clips to the drawing, so a record
// costs no more than its pixels there.
constexpr int64_t MaxWork = 4'000'000'000;
constexpr int64_t DrawWork = 40'000;
// The largest side a metafile is drawn at, as on Linux.
constexpr int MaxDrawnSide = 4096;
// The most bytes a bitmap or an icon file may hold, as Qt's allocation
// limit allows on Linux (pictures.h).
constexpr int64_t MaxPictureBytes = 64 * 1024 * 1024;

template <typename T> struct Com {
    T *p = nullptr;
    Com() = default;
    Com(const Com &) = delete;
    Com &operator=(const Com &) = delete;
    ~Com()
    {
        if (p)
            p->Release();
    }
    T **operator&() { return &p; }
    T *operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgra; // 32 bits a pixel, premultiplied as GDI leaves it
};

std::string SystemText(int error)
{
    return std::strerror(error);
}

// The file's bytes; nothing for a file that is no regular file once opened.
// Throws PictureError as the Linux decoder does for one it cannot open.
std::optional<std::string> ReadBytes(const std::string &path, int64_t limit)
{
    HANDLE file = CreateFileW(WidePath(path.c_str()).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const int error = ErrnoOfWindowsError(GetLastError());
        std::error_code ignored;
        const std::wstring full =
            std::filesystem::absolute(WidePath(path.c_str()), ignored).lexically_normal().wstring();
        const std::string fullPath = Utf8OfWide(full.data(), full.size());
        throw PictureError("Cannot open file \"" + fullPath + "\". " + SystemText(error));
    }
    std::string bytes;
    BY_HANDLE_FILE_INFORMATION about;
    if (GetFileInformationByHandle(file, &about) &&
        !(about.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
        GetFileType(file) == FILE_TYPE_DISK) {
        const int64_t size = int64_t((uint64_t(about.nFileSizeHigh) << 32) | about.nFileSizeLow);
        bytes.resize(size_t(std::min(size, limit + 1)));
        DWORD got = 0;
        size_t total = 0;
        while (total < bytes.size() &&
               ReadFile(file, bytes.data() + total, DWORD(bytes.size() - total), &got, nullptr) &&
               got > 0)
            total += got;
        bytes.resize(total);
        CloseHandle(file);
        return bytes;
    }
    CloseHandle(file);
    return std::nullopt;
}

Com<IWICImagingFactory> &Factory()
{
    static Com<IWICImagingFactory> factory;
    if (!factory)
        CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                         IID_IWICImagingFactory, reinterpret_cast<void **>(&factory));
    return factory;
}

// The frame's pixels as 32-bit BGRA, or nothing when the decoder refuses.
std::optional<Pixels> Convert(IWICBitmapSource *frame)
{
    Com<IWICFormatConverter> converter;
    if (FAILED(Factory()->CreateFormatConverter(&converter)) ||
        FAILED(converter->Initialize(frame, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                                     nullptr, 0, WICBitmapPaletteTypeCustom)))
        return std::nullopt;
    UINT width = 0, height = 0;
    if (FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0 ||
        uint64_t(width) * height * 4 > uint64_t(MaxPictureBytes))
        return std::nullopt;
    Pixels pixels;
    pixels.width = int(width);
    pixels.height = int(height);
    pixels.bgra.resize(size_t(width) * height * 4);
    if (FAILED(converter->CopyPixels(nullptr, width * 4, UINT(pixels.bgra.size()),
                                     pixels.bgra.data())))
        return std::nullopt;
    return pixels;
}

// A bitmap or an icon file through the decoder the extension names (never
// one chosen by the content: a PNG named ".bmp" is no bitmap), the icon's
// image chosen as Windows chooses it for 32 x 32 pixels.
Pixels DecodeWithWic(const std::string &bytes, PictureKind kind)
{
    const char *refusal =
        kind == PictureKind::Bitmap ? "Bitmap image is not valid" : "Icon image is not valid";
    int frameIndex = 0;
    if (kind == PictureKind::Icon) {
        frameIndex = ChooseIconImage(bytes, int64_t(bytes.size()));
        if (frameIndex < 0)
            throw PictureError(refusal);
    }
    if (!Factory())
        throw PictureError(refusal);
    Com<IWICStream> stream;
    Com<IWICBitmapDecoder> decoder;
    Com<IWICBitmapFrameDecode> frame;
    if (FAILED(Factory()->CreateStream(&stream)) ||
        FAILED(stream->InitializeFromMemory(
            reinterpret_cast<BYTE *>(const_cast<char *>(bytes.data())), DWORD(bytes.size()))) ||
        FAILED(CoCreateInstance(
            kind == PictureKind::Bitmap ? CLSID_WICBmpDecoder : CLSID_WICIcoDecoder, nullptr,
            CLSCTX_INPROC_SERVER, IID_IWICBitmapDecoder, reinterpret_cast<void **>(&decoder))) ||
        FAILED(decoder->Initialize(stream.p, WICDecodeMetadataCacheOnDemand)) ||
        FAILED(decoder->GetFrame(UINT(frameIndex), &frame)))
        throw PictureError(refusal);
    std::optional<Pixels> pixels = Convert(frame.p);
    if (!pixels)
        throw PictureError(refusal);
    return std::move(*pixels);
}

int CALLBACK CountRecord(HDC, HANDLETABLE *, const ENHMETARECORD *, int, LPARAM counted)
{
    auto *records = reinterpret_cast<int64_t *>(counted);
    return ++*records * DrawWork <= MaxWork ? 1 : 0;
}

// An enhanced metafile, or a placeable Windows metafile (its 22-byte header,
// then the records), played by GDI into a bitmap of its frame's size.
Pixels DecodeMetafile(const std::string &bytes)
{
    if (int64_t(bytes.size()) > MaxMetafileBytes || bytes.size() < 22)
        throw PictureError(MetafileNotValid);
    HENHMETAFILE metafile = nullptr;
    uint32_t key = 0;
    std::memcpy(&key, bytes.data(), 4);
    if (key == 0x9AC6CDD7) {
        // Its box in units of `inch` to the inch, at 96 dots to the inch.
        int16_t box[4];
        uint16_t inch = 0;
        std::memcpy(box, bytes.data() + 6, sizeof box);
        std::memcpy(&inch, bytes.data() + 14, 2);
        if (inch == 0)
            throw PictureError(MetafileNotValid);
        METAFILEPICT picture{MM_ANISOTROPIC, (box[2] - box[0]) * 2540 / inch,
                             (box[3] - box[1]) * 2540 / inch, nullptr};
        metafile = SetWinMetaFileBits(UINT(bytes.size() - 22),
                                      reinterpret_cast<const BYTE *>(bytes.data() + 22), nullptr,
                                      &picture);
    } else {
        metafile =
            SetEnhMetaFileBits(UINT(bytes.size()), reinterpret_cast<const BYTE *>(bytes.data()));
    }
    if (!metafile)
        throw PictureError(MetafileNotValid);
    ENHMETAHEADER header{};
    GetEnhMetaFileHeader(metafile, sizeof header, &header);
    const int width = header.rclBounds.right - header.rclBounds.left + 1;
    const int height = header.rclBounds.bottom - header.rclBounds.top + 1;
    int64_t records = 0;
    const bool counted = EnumEnhMetaFile(nullptr, metafile, CountRecord, &records, nullptr);
    if (width <= 0 || height <= 0 || width > MaxDrawnSide || height > MaxDrawnSide) {
        DeleteEnhMetaFile(metafile);
        throw PictureError(MetafileNotValid);
    }
    if (!counted || records * DrawWork + int64_t(width) * height > MaxWork) {
        DeleteEnhMetaFile(metafile);
        throw PictureError("Metafile is too complex to draw");
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    Pixels pixels;
    if (dc && bitmap) {
        HGDIOBJ before = SelectObject(dc, bitmap);
        // White, as the original program's icons were drawn on.
        std::memset(bits, 0xFF, size_t(width) * height * 4);
        const RECT frame{0, 0, width, height};
        PlayEnhMetaFile(dc, metafile, &frame);
        GdiFlush();
        pixels.width = width;
        pixels.height = height;
        pixels.bgra.assign(static_cast<uint8_t *>(bits),
                           static_cast<uint8_t *>(bits) + size_t(width) * height * 4);
        for (size_t at = 3; at < pixels.bgra.size(); at += 4)
            pixels.bgra[at] = 0xFF;
        SelectObject(dc, before);
    }
    if (bitmap)
        DeleteObject(bitmap);
    if (dc)
        DeleteDC(dc);
    DeleteEnhMetaFile(metafile);
    if (pixels.bgra.empty())
        throw PictureError(MetafileNotValid);
    return pixels;
}

// The decoded picture; nothing for a file that is no regular file.
std::optional<Pixels> Decode(const std::string &path, PictureKind kind)
{
    const std::optional<std::string> bytes =
        ReadBytes(path, kind == PictureKind::Metafile ? MaxMetafileBytes : MaxPictureBytes);
    if (!bytes)
        return std::nullopt;
    if (kind == PictureKind::Metafile)
        return DecodeMetafile(*bytes);
    return DecodeWithWic(*bytes, kind);
}

std::string EncodePng(const Pixels &pixels, int maxSide)
{
    Com<IWICBitmap> bitmap;
    if (!Factory() || FAILED(Factory()->CreateBitmapFromMemory(
                          UINT(pixels.width), UINT(pixels.height), GUID_WICPixelFormat32bppBGRA,
                          UINT(pixels.width * 4), UINT(pixels.bgra.size()),
                          const_cast<BYTE *>(pixels.bgra.data()), &bitmap)))
        return {};
    IWICBitmapSource *source = bitmap.p;
    Com<IWICBitmapScaler> scaler;
    if (pixels.width > maxSide || pixels.height > maxSide) {
        const double scale = double(maxSide) / std::max(pixels.width, pixels.height);
        const UINT width = std::max(1U, UINT(pixels.width * scale + 0.5));
        const UINT height = std::max(1U, UINT(pixels.height * scale + 0.5));
        if (FAILED(Factory()->CreateBitmapScaler(&scaler)) ||
            FAILED(scaler->Initialize(bitmap.p, width, height, WICBitmapInterpolationModeFant)))
            return {};
        source = scaler.p;
    }
    Com<IStream> stream;
    Com<IWICBitmapEncoder> encoder;
    Com<IWICBitmapFrameEncode> frame;
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream)) ||
        FAILED(Factory()->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)) ||
        FAILED(encoder->Initialize(stream.p, WICBitmapEncoderNoCache)) ||
        FAILED(encoder->CreateNewFrame(&frame, nullptr)) || FAILED(frame->Initialize(nullptr)) ||
        FAILED(frame->WriteSource(source, nullptr)) || FAILED(frame->Commit()) ||
        FAILED(encoder->Commit()))
        return {};
    HGLOBAL memory = nullptr;
    if (FAILED(GetHGlobalFromStream(stream.p, &memory)))
        return {};
    STATSTG about{};
    stream->Stat(&about, STATFLAG_NONAME);
    const void *data = GlobalLock(memory);
    std::string png(static_cast<const char *>(data), size_t(about.cbSize.QuadPart));
    GlobalUnlock(memory);
    return png;
}

} // namespace

WindowsPictureDecoder::WindowsPictureDecoder()
{
    // The server decodes on its one thread, the check on the main thread:
    // each is this thread.
    comStarted = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
}

WindowsPictureDecoder::~WindowsPictureDecoder()
{
    if (Com<IWICImagingFactory> &factory = Factory()) {
        factory->Release();
        factory.p = nullptr;
    }
    if (comStarted)
        CoUninitialize();
}

std::string WindowsPictureDecoder::Problem(const std::string &path, PictureKind kind)
{
    try {
        Decode(path, kind);
    } catch (const PictureError &failure) {
        return failure.what();
    }
    return {};
}

std::string WindowsPictureDecoder::Png(const std::string &path, PictureKind kind, int maxSide)
{
    try {
        const std::optional<Pixels> pixels = Decode(path, kind);
        return pixels ? EncodePng(*pixels, maxSide) : std::string();
    } catch (const PictureError &) {
        return {};
    }
}
