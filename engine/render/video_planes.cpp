/*
 * Puts the planes of a decoded YUV picture into GL textures and works out the matrix and offsets
 * for turning their samples into RGB. Upload() refuses unsupported formats, skips a picture it
 * already holds, fills luma at full size and chroma at half size, then derives the conversion from
 * the frame's colour space and range. Bind() makes the result available to a shader.
 */
#include "engine/render/video_planes.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

namespace engine::render {

namespace {

// Kr and Kb of the colour space, BT.709 for HD and unknown spaces of large pictures, else BT.601.
void Coefficients(const AVFrame& frame, float& kr, float& kb) {
  // With no space stated, a picture 576 high takes BT.601 and one 720 high BT.709. Other named
  // spaces, BT.2020 aside, also end up with BT.709.
  const bool bt601 = frame.colorspace == AVCOL_SPC_BT470BG || frame.colorspace == AVCOL_SPC_SMPTE170M ||
                     (frame.colorspace == AVCOL_SPC_UNSPECIFIED && frame.height < 720);
  if (frame.colorspace == AVCOL_SPC_BT2020_NCL) {
    kr = 0.2627f;
    kb = 0.0593f;
  } else if (bt601) {
    kr = 0.299f;
    kb = 0.114f;
  } else {
    kr = 0.2126f;
    kb = 0.0722f;
  }
}

}  // namespace

void VideoPlanes::UploadPlane(int plane, GLenum format, GLint internal, int width, int height, const uint8_t* data,
                              int linesize, int bytesPerTexel) {
  glBindTexture(GL_TEXTURE_2D, planes_[plane]);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Row length counts texels, not bytes, and steps over the decoder's padding: a two-byte chroma
  // row of 1984 bytes is 992 texels, even if only 960 are shown.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, linesize / bytesPerTexel);
  Storage& s = storage_[plane];
  if (s.width != width || s.height != height || s.format != format) {
    glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, format, GL_UNSIGNED_BYTE, data);
    s = {width, height, format};
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, format, GL_UNSIGNED_BYTE, data);
  }
  // Back to tightly packed rows, so a later upload that does not set this is not skewed.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

VideoPlanes::VideoPlanes() {
  glGenTextures(3, planes_);
  for (GLuint t : planes_) {
    glBindTexture(GL_TEXTURE_2D, t);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Filtering at the left and right edges blends with the opposite side, while top and bottom
    // stay clamped.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
}

VideoPlanes::~VideoPlanes() { glDeleteTextures(3, planes_); }

bool VideoPlanes::Supports(const AVFrame& frame) {
  return frame.format == AV_PIX_FMT_YUV420P || frame.format == AV_PIX_FMT_YUVJ420P || frame.format == AV_PIX_FMT_NV12;
}

bool VideoPlanes::Upload(const AVFrame& frame) {
  if (!Supports(frame)) return false;
  // A frame object can be refilled with another picture, so the address counts only together with
  // the time stamp.
  if (&frame == last_ && frame.pts == lastPts_) return true;
  last_ = &frame;
  lastPts_ = frame.pts;
  width_ = frame.width;
  height_ = frame.height;
  // Odd sizes round up: 1081 rows of luma have 541 rows of chroma.
  const int cw = (frame.width + 1) / 2, ch = (frame.height + 1) / 2;
  UploadPlane(0, GL_RED, GL_R8, frame.width, frame.height, frame.data[0], frame.linesize[0], 1);
  if (frame.format == AV_PIX_FMT_NV12) {
    layout_ = Layout::LumaChroma;
    UploadPlane(1, GL_RG, GL_RG8, cw, ch, frame.data[1], frame.linesize[1], 2);
  } else {
    layout_ = Layout::ThreePlanes;
    UploadPlane(1, GL_RED, GL_R8, cw, ch, frame.data[1], frame.linesize[1], 1);
    UploadPlane(2, GL_RED, GL_R8, cw, ch, frame.data[2], frame.linesize[2], 1);
  }
  float kr = 0, kb = 0;
  Coefficients(frame, kr, kb);
  const float kg = 1 - kr - kb;
  // The YUVJ format means full range by itself, whatever the range field says.
  const bool full = frame.color_range == AVCOL_RANGE_JPEG || frame.format == AV_PIX_FMT_YUVJ420P;
  // Limited range: luma 16..235, chroma 16..240 of 255.
  const float ys = full ? 1.0f : 255.0f / 219.0f, cs = full ? 1.0f : 255.0f / 224.0f;
  const float yo = full ? 0.0f : 16.0f / 255.0f;
  // r = y + 2(1-kr) v; b = y + 2(1-kb) u; g from both.
  const float rv = 2 * (1 - kr) * cs, bu = 2 * (1 - kb) * cs;
  // Green is what remains of luma once red and blue are taken out. In full-range BT.601, bu is
  // 1.772 and kg 0.587, so gu is about -0.344.
  const float gu = -bu * kb / kg, gv = -rv * kr / kg;
  // Each three values form a column: what y, u and v add to red, green and blue.
  const float m[9] = {ys, ys, ys, 0, gu, bu, rv, gv, 0};
  for (int i = 0; i < 9; ++i) matrix_[i] = m[i];
  offset_[0] = yo;
  offset_[1] = 0.5f;
  offset_[2] = 0.5f;
  return true;
}

void VideoPlanes::Bind() const {
  // The third texture is bound for NV12 too, though that layout puts nothing of its picture there.
  for (int i = 0; i < 3; ++i) {
    glActiveTexture(GL_TEXTURE1 + static_cast<GLenum>(i));
    glBindTexture(GL_TEXTURE_2D, planes_[i]);
  }
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace engine::render
