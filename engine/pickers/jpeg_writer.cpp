/*
 * Encodes a texture as JPEG in memory, then writes the result out in one go. The encoding library
 * reports fatal errors by a callback that must not return, so they jump back into WriteJpeg, which
 * cleans up and returns false. The target file is opened after encoding has succeeded, so an
 * encoding error leaves an existing file as it was.
 */
#include "engine/pickers/jpeg_writer.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include <jpeglib.h>

namespace engine {
namespace {

// The manager must stay the first member: OnError casts a pointer to it into a pointer to the
// whole struct.
struct ErrorExit {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr info) {
  auto* exit = reinterpret_cast<ErrorExit*>(info->err);
  (*info->err->format_message)(info, exit->message);
  std::longjmp(exit->jump, 1);
}

}  // namespace

bool WriteJpeg(const Texture& picture, const std::filesystem::path& file, int quality, std::string& error) {
  // RGB rows without alpha, made before the jump point so that nothing with a destructor crosses it.
  std::vector<unsigned char> rgb(static_cast<std::size_t>(picture.width()) * picture.height() * 3);
  for (std::size_t i = 0, n = rgb.size() / 3; i < n; ++i) {
    for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = picture.pixels()[i * 4 + c];
  }
  unsigned char* bytes = nullptr;
  unsigned long size = 0;
  jpeg_compress_struct info{};
  ErrorExit exit{};
  info.err = jpeg_std_error(&exit.manager);
  // Set after jpeg_std_error, which fills in the default handler that ends the process.
  exit.manager.error_exit = OnError;
  if (setjmp(exit.jump)) {
    jpeg_destroy_compress(&info);
    std::free(bytes);
    error = std::string("the picture cannot be encoded: ") + exit.message;
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &bytes, &size);
  info.image_width = static_cast<JDIMENSION>(picture.width());
  info.image_height = static_cast<JDIMENSION>(picture.height());
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  // Must follow jpeg_set_defaults, which sets a quality of its own.
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = rgb.data() + static_cast<std::size_t>(info.next_scanline) * info.image_width * 3;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  // Flushed before judging, so that an error held back by buffering counts too.
  const bool written = out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size)) && out.flush();
  std::free(bytes);
  if (!written) error = "the picture cannot be written: " + file.filename().string();
  return written;
}

}  // namespace engine
