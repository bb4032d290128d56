/*
 * Works out which part of a picture an eye sees and converts decoded frames to RGBA textures with
 * libswscale. The converter keeps one scaler and rebuilds it when the frame's size or pixel format
 * differs from the last one. Each conversion writes directly into newly allocated pixels, which
 * then move into the texture without a copy. The scaler is changed without a lock, so one
 * converter must not be used by two threads at once.
 */
#include "engine/media/picture.h"

#include <algorithm>
#include <thread>

extern "C" {
#include <libavutil/buffer.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace engine {

TextureRect EyeRect(const Texture& picture, StereoPacking packing, Eye eye) {
  const auto width = static_cast<float>(picture.width());
  const auto height = static_cast<float>(picture.height());
  if (packing == StereoPacking::None) return {0, 0, width, height};
  // The division is on integers, so the split falls on a whole row: a height of 1081 gives the
  // left eye 540 rows and the right eye the other 541.
  const float half = static_cast<float>(picture.height() / 2);
  return eye == Eye::Left ? TextureRect{0, 0, width, half} : TextureRect{0, half, width, height - half};
}

PictureConverter::~PictureConverter() { sws_freeContext(scaler_); }

std::shared_ptr<Texture> PictureConverter::Convert(const AVFrame& frame) {
  if (frame.width <= 0 || frame.height <= 0) return nullptr;
  if (!scaler_ || frame.width != width_ || frame.height != height_ || frame.format != format_) {
    sws_freeContext(scaler_);
    scaler_ = sws_alloc_context();
    if (!scaler_) return nullptr;
    // Large pictures are converted in slices on a few threads (more gain nothing measurable).
    const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    av_opt_set_int(scaler_, "srcw", frame.width, 0);
    av_opt_set_int(scaler_, "srch", frame.height, 0);
    av_opt_set_int(scaler_, "src_format", frame.format, 0);
    av_opt_set_int(scaler_, "dstw", frame.width, 0);
    av_opt_set_int(scaler_, "dsth", frame.height, 0);
    av_opt_set_int(scaler_, "dst_format", AV_PIX_FMT_RGBA, 0);
    av_opt_set_int(scaler_, "sws_flags", SWS_BILINEAR, 0);
    av_opt_set_int(scaler_, "threads", threads, 0);
    if (sws_init_context(scaler_, nullptr, nullptr) < 0) {
      sws_freeContext(scaler_);
      // Cleared so that the destructor does not free it again and the next call builds a new one.
      scaler_ = nullptr;
      return nullptr;
    }
    // Remembered only after the setup succeeded, so these fields describe a usable scaler.
    width_ = frame.width;
    height_ = frame.height;
    format_ = frame.format;
  }
  // Four bytes per pixel, widened before multiplying to avoid int overflow: 1920 x 1080 needs
  // 8,294,400 bytes.
  const size_t size = static_cast<size_t>(frame.width) * frame.height * 4;
  PixelBuffer pixels(size);  // not zeroed: the scaler fills every byte
  // The scaler writes straight into the texture's pixels.
  AVFrame* target = av_frame_alloc();
  target->width = frame.width;
  target->height = frame.height;
  target->format = AV_PIX_FMT_RGBA;
  // Wraps the pixels without taking ownership: the empty callback frees nothing, because
  // PixelBuffer owns the memory. With a buffer set, the scaler writes there instead of allocating
  // its own.
  target->buf[0] = av_buffer_create(pixels.data(), size, [](void*, uint8_t*) {}, nullptr, 0);
  target->data[0] = pixels.data();
  target->linesize[0] = frame.width * 4;
  const int result = target->buf[0] ? sws_scale_frame(scaler_, target, &frame) : -1;
  // Releases the frame and its wrapper before the pixels move into the texture.
  av_frame_free(&target);
  if (result < 0) return nullptr;
  return std::make_shared<Texture>(frame.width, frame.height, std::move(pixels));
}

}  // namespace engine
