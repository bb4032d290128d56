/*
 * Decodes JPEG data to RGBA through libjpeg, turning the library's fatal errors and its early-end
 * warning into a false return with a reason. DecodeJpeg hands a temporary picture to Decode, which
 * reads the header, checks the size and then reads the rows. Fatal errors leave the library by
 * longjmp, which shapes how Decode is written.
 */
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

#include "engine/services/texture_codec.h"

namespace engine::texture_codec {
namespace {

// base must stay the first member: the callbacks receive a pointer to it and cast that back to the
// whole struct.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  bool truncated;
  char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that error_exit does not return. The message is formatted first, while the
// error details are still at hand, and then control jumps back into Decode.
[[noreturn]] void OnFatal(j_common_ptr info) {
  auto* manager = reinterpret_cast<ErrorManager*>(info->err);
  info->err->format_message(info, manager->message);
  std::longjmp(manager->jump, 1);
}

// libjpeg pads a file that ends early with grey rows and only warns; that would be half a picture.
void OnMessage(j_common_ptr info, int level) {
  auto* manager = reinterpret_cast<ErrorManager*>(info->err);
  // Negative levels are warnings. Other messages are dropped here, so the library prints none of
  // them.
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) manager->truncated = true;
}

// Kept free of objects with destructors between setjmp and the calls that may jump back.
bool Decode(std::string_view bytes, const PictureLimits& limits, Picture& out, std::string& error) {
  jpeg_decompress_struct info;
  ErrorManager manager;
  info.err = jpeg_std_error(&manager.base);
  manager.base.error_exit = OnFatal;
  manager.base.emit_message = OnMessage;
  manager.truncated = false;
  manager.message[0] = '\0';
  // Returns 0 when armed and 1 when OnFatal jumps here. It has to be armed before the first
  // library call that can fail.
  if (setjmp(manager.jump)) {
    jpeg_destroy_decompress(&info);
    error = "The JPEG picture is damaged: ";
    error += manager.message;
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  if (manager.truncated) {
    jpeg_destroy_decompress(&info);
    error = "The JPEG picture is truncated";
    return false;
  }
  error = SizeRefusal(info.image_width, info.image_height, limits);
  if (!error.empty()) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  // Has the library write four bytes a pixel with opaque alpha, so rows land in the buffer without
  // conversion. It must be set before decompression starts.
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  const std::size_t stride = static_cast<std::size_t>(info.output_width) * 4;
  out.rgba.resize(stride * info.output_height);
  JSAMPROW rows[16];
  while (info.output_scanline < info.output_height && !manager.truncated) {
    JDIMENSION count = 0;
    // Offers up to 16 rows, capped at those left: a height of 21 gives 16, then 5. The library may
    // deliver fewer, so the pointers are rebuilt from output_scanline each round.
    for (; count < 16 && info.output_scanline + count < info.output_height; ++count) {
      rows[count] = out.rgba.data() + (info.output_scanline + count) * stride;
    }
    jpeg_read_scanlines(&info, rows, count);
  }
  // Finishing before all rows were read is itself a fatal error in libjpeg, so a truncated picture
  // goes straight to destroy.
  if (!manager.truncated) jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  if (manager.truncated) {
    error = "The JPEG picture is truncated";
    return false;
  }
  out.width = static_cast<int>(info.output_width);
  out.height = static_cast<int>(info.output_height);
  return true;
}

}  // namespace

bool LooksLikeJpeg(std::string_view bytes) {
  return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
         static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
}

bool DecodeJpeg(std::string_view bytes, const PictureLimits& limits, Picture& out, std::string& error) {
  // Decode fills the pixels before it knows whether the data is whole; the temporary keeps a
  // half-read picture out of `out`.
  Picture picture;
  if (!Decode(bytes, limits, picture, error)) return false;
  out = std::move(picture);
  return true;
}

}  // namespace engine::texture_codec
