/*
 * Turns RGBA pixels into PNG bytes and back with libpng's simplified png_image API, and puts
 * encoded images on disk. Writing a file goes through the in-memory encoder first, so a bad image
 * is rejected before the target file is opened and truncated.
 */
#include "engine/render/png_writer.hpp"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

std::vector<std::uint8_t> EncodePng(int width, int height, std::span<const std::uint8_t> rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return {};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // A first pass with no output memory computes the encoded size, so the buffer can be allocated
    // before the real write. The row stride of 0 means tightly packed rows.
    if (!png_image_write_get_memory_size(image, size, 0, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    std::vector<std::uint8_t> png(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    // The write stores the byte count it used in size, so the buffer is trimmed to that.
    png.resize(size);
    return png;
}

bool DecodePng(std::span<const std::uint8_t> png, int& width, int& height, std::vector<std::uint8_t>& rgba,
               std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    // Must follow the header read, which sets the file's own format, and precede PNG_IMAGE_SIZE,
    // which depends on it: a 3 × 2 image then needs 24 bytes.
    image.format = PNG_FORMAT_RGBA;
    rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

bool WritePng(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba, std::string& error) {
    const std::vector<std::uint8_t> png = EncodePng(width, height, rgba);
    if (png.empty()) {
        error = path + ": image size " + std::to_string(width) + " × " + std::to_string(height) + " does not match its " +
                std::to_string(rgba.size()) + " bytes";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = path + ": cannot open for writing: " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // Buffered bytes may be written out only here, so a failed close counts as a failed write.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        error = path + ": write failed: " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace engine
