// PNG reading and writing through stb_image.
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
#include <fstream>
#include <iterator>

#include "engine/backend/core/Png.h"

namespace engine::backend {

namespace {

// An image-data chunk of length 0 at the start of the data makes the decoder copy from a null
// buffer (undefined behaviour); encoders do not write empty ones, so any is refused as damage.
bool HasEmptyImageData(const uint8_t* data, size_t size) {
    size_t at = 8;
    while (at + 8 <= size) {
        const uint32_t length = (uint32_t{data[at]} << 24) | (uint32_t{data[at + 1]} << 16) |
                                (uint32_t{data[at + 2]} << 8) | uint32_t{data[at + 3]};
        if (length == 0 && std::equal(data + at + 4, data + at + 8, "IDAT")) return true;
        if (length > size) return false;  // the decoder reports the truncation
        at += 12 + static_cast<size_t>(length);
    }
    return false;
}

}  // namespace

bool LoadPngFromMemory(const uint8_t* data, size_t size, ImageRGBA& out, std::string* error) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < 8 || !std::equal(kSignature, kSignature + 8, data)) {
        if (error) *error = "not a PNG file";
        return false;
    }
    if (HasEmptyImageData(data, size)) {
        if (error) *error = "unreadable PNG: empty image data";
        return false;
    }
    int w = 0, h = 0, n = 0;
    stbi_uc* px = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
    if (!px) {
        if (error) *error = std::string("unreadable PNG: ") + stbi_failure_reason();
        return false;
    }
    out.width = w;
    out.height = h;
    out.pixels.assign(px, px + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(px);
    return true;
}

bool LoadPng(const std::string& path, ImageRGBA& out, std::string* error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        if (error) *error = "missing or unreadable file";
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return LoadPngFromMemory(bytes.data(), bytes.size(), out, error);
}

bool WritePng(const std::string& path, const ImageRGBA& image) {
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4) != 0;
}

}  // namespace engine::backend
