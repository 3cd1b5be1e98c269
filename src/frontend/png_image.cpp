/*
 * Writes and reads PNG files through libpng's simplified API, in both directions as tightly packed
 * 8-bit RGBA.
 */
#include "frontend/png_image.h"

#include <png.h>

#include <cstring>

namespace frontend {

bool WritePng(const std::filesystem::path& path, const RgbaImage& image, std::string* error) {
  // The buffer must hold exactly four bytes per pixel, because libpng reads it by width and height
  // alone and would run past a shorter one.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    if (error) *error = "image has no pixels";
    return false;
  }
  png_image out;
  std::memset(&out, 0, sizeof out);
  out.version = PNG_IMAGE_VERSION;
  out.width = static_cast<png_uint_32>(image.width);
  out.height = static_cast<png_uint_32>(image.height);
  out.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&out, path.string().c_str(), 0, image.pixels.data(), 0, nullptr)) {
    if (error) *error = out.message;
    png_image_free(&out);
    return false;
  }
  return true;
}

bool ReadPng(const std::filesystem::path& path, RgbaImage& image, std::string* error) {
  png_image in;
  std::memset(&in, 0, sizeof in);
  in.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&in, path.string().c_str())) {
    if (error) *error = in.message;
    return false;
  }
  // The format has to be set before PNG_IMAGE_SIZE, which works out the buffer's size from it.
  // From here on the caller's image is overwritten, even when decoding then fails.
  in.format = PNG_FORMAT_RGBA;
  image.width = static_cast<int>(in.width);
  image.height = static_cast<int>(in.height);
  image.pixels.assign(PNG_IMAGE_SIZE(in), 0);
  if (!png_image_finish_read(&in, nullptr, image.pixels.data(), 0, nullptr)) {
    if (error) *error = in.message;
    png_image_free(&in);
    return false;
  }
  return true;
}

}  // namespace frontend
