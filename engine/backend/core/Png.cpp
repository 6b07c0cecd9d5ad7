// PNG reading and writing through stb_image, whose every allocation goes through a cap.
#include <cstddef>
#include <cstdlib>

namespace {

// The most one allocation of the decoder may take during the current decode (0: none).
thread_local size_t gDecodeCap = 0;

void* CappedMalloc(size_t n) {
    return n <= gDecodeCap ? std::malloc(n) : nullptr;
}
void* CappedRealloc(void* p, size_t n) {
    return n <= gDecodeCap ? std::realloc(p, n) : nullptr;
}

}  // namespace

#define STBI_MALLOC(sz) CappedMalloc(sz)
#define STBI_REALLOC(p, newsz) CappedRealloc(p, newsz)
#define STBI_FREE(p) std::free(p)

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO_FALLBACK
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cstdint>

#include "engine/backend/core/Files.h"
#include "engine/backend/core/Png.h"

namespace engine::backend {

namespace {

uint32_t BigEndian(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// An image-data chunk of length 0 at the start of the data makes the decoder copy from a null
// buffer (undefined behaviour); encoders do not write empty ones, so any is refused as damage.
bool HasEmptyImageData(const uint8_t* data, size_t size) {
    size_t at = 8;
    while (at + 8 <= size) {
        const uint32_t length = BigEndian(data + at);
        if (length == 0 && std::equal(data + at + 4, data + at + 8, "IDAT")) return true;
        if (length > size) return false;  // the decoder reports the truncation
        at += 12 + static_cast<size_t>(length);
    }
    return false;
}

}  // namespace

bool LoadPngFromMemory(const uint8_t* data, size_t size, ImageRGBA& out, std::string* error, const PngLimits& limits) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (size < 8 || !std::equal(kSignature, kSignature + 8, data)) return fail("not a PNG file");
    if (size > limits.maxFileBytes) return fail("larger than " + SizeText(limits.maxFileBytes));
    // The header chunk comes first and says the picture's size: checked before any decoding.
    if (size < 33 || BigEndian(data + 8) != 13 || !std::equal(data + 12, data + 16, "IHDR"))
        return fail("unreadable PNG: no header chunk");
    const uint32_t w = BigEndian(data + 16), h = BigEndian(data + 20);
    const auto side = static_cast<uint32_t>(limits.maxSide);
    if (w < 1 || h < 1 || w > side || h > side)
        return fail(std::to_string(w) + "x" + std::to_string(h) + " pixels, beyond 1 to " + std::to_string(side) +
                    " on a side");
    if (HasEmptyImageData(data, size)) return fail("unreadable PNG: empty image data");
    // Enough for the packed data and the picture at 16 bits per channel, with room to spare; image
    // data that unpacks to much more than its header's size allows is damage.
    const uint64_t cap = uint64_t{16} * w * h + 2 * uint64_t{size} + (uint64_t{1} << 20);
    gDecodeCap = static_cast<size_t>(std::min<uint64_t>(cap, SIZE_MAX));
    int iw = 0, ih = 0, n = 0;
    stbi_uc* px = stbi_load_from_memory(data, static_cast<int>(size), &iw, &ih, &n, 4);
    gDecodeCap = 0;
    if (!px) {
        const std::string reason = stbi_failure_reason();
        return fail(reason == "outofmem" ? "unreadable PNG: its image data unpacks beyond its size"
                                         : "unreadable PNG: " + reason);
    }
    out.width = iw;
    out.height = ih;
    out.pixels.assign(px, px + static_cast<size_t>(iw) * static_cast<size_t>(ih) * 4);
    stbi_image_free(px);
    return true;
}

bool LoadPng(const std::string& path, ImageRGBA& out, std::string* error, const PngLimits& limits) {
    const FileRead f = ReadFile(path, limits.maxFileBytes);
    if (f.status != FileRead::Status::Ok) {
        if (error) *error = Describe(f);
        return false;
    }
    return LoadPngFromMemory(reinterpret_cast<const uint8_t*>(f.bytes.data()), f.bytes.size(), out, error, limits);
}

bool WritePng(const std::string& path, const ImageRGBA& image) {
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4) != 0;
}

}  // namespace engine::backend
