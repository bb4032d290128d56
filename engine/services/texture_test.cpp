/*
 * Tests texture loading and saving with pictures generated in memory, so no sample files are
 * needed. PNG must come back exactly and JPEG only roughly, while broken or oversize data must
 * fail with a reason. Most checks load into a small 2x2 texture, which makes a replaced size or
 * leftover pixels easy to see.
 */
#include "engine/services/texture.h"

#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstdio>
#include <vector>

namespace engine {
namespace {

// Red follows x, green follows y, and blue and alpha vary too, so swapped channels or axes show up
// in a comparison. At x = 10 of width 37, red is 10 * 255 / 37 = 68 and alpha is 245.
PixelBuffer Gradient(int width, int height) {
  PixelBuffer rgba;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x * 255 / width), static_cast<std::uint8_t>(y * 255 / height),
                               static_cast<std::uint8_t>((x + y) & 0xFF), static_cast<std::uint8_t>(255 - x % 256)});
    }
  }
  return rgba;
}

// A JPEG made with the library's own encoder, as a camera or an editor would write it.
std::string EncodeJpeg(int width, int height, int quality = 95) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // The library allocates this buffer and may replace it as the output grows. Pointer and size are
  // final only after jpeg_finish_compress, and the caller has to free the buffer.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
  while (info.next_scanline < info.image_height) {
    for (int x = 0; x < width; ++x) {
      row[x * 3] = static_cast<unsigned char>(x * 255 / width);
      row[x * 3 + 1] = static_cast<unsigned char>(info.next_scanline * 255 / height);
      row[x * 3 + 2] = 128;
    }
    JSAMPROW pointer = row.data();
    jpeg_write_scanlines(&info, &pointer, 1);
  }
  jpeg_finish_compress(&info);
  // Copies the bytes out, because the buffer is freed before returning.
  std::string bytes(reinterpret_cast<char*>(buffer), size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return bytes;
}

TEST(TextureTest, PngRoundTripKeepsEveryPixel) {
  Texture original(37, 21, Gradient(37, 21));
  std::string png = original.EncodeToPNG();
  ASSERT_FALSE(png.empty());

  Texture decoded(2, 2);
  std::string error;
  ASSERT_TRUE(decoded.LoadImage(png, &error)) << error;
  EXPECT_EQ(decoded.width(), 37);
  EXPECT_EQ(decoded.height(), 21);
  EXPECT_EQ(decoded.pixels(), original.pixels());
}

TEST(TextureTest, JpegDecodesToItsSizeWithCloseColours) {
  Texture decoded(2, 2);
  std::string error;
  ASSERT_TRUE(decoded.LoadImage(EncodeJpeg(64, 32), &error)) << error;
  ASSERT_EQ(decoded.width(), 64);
  ASSERT_EQ(decoded.height(), 32);
  // Top-left is dark red-free, bottom-right bright: lossy, so only roughly.
  const auto& p = decoded.pixels();
  // Byte offset of the bottom-right pixel: (31 * 64 + 63) * 4 = 8188. The encoder was given red
  // 251 and green 247 there, so the bounds below leave room for loss.
  std::size_t last = (static_cast<std::size_t>(31) * 64 + 63) * 4;
  EXPECT_LT(p[0], 20);
  EXPECT_GT(p[last], 230);
  EXPECT_GT(p[last + 1], 220);
  EXPECT_NEAR(p[2], 128, 8);
  // JPEG stores no alpha, so the decoder has to supply an opaque one.
  EXPECT_EQ(p[3], 255);
}

TEST(TextureTest, BrokenBytesFailAndLeaveTheTextureAsItWas) {
  std::string png = Texture(40, 40, Gradient(40, 40)).EncodeToPNG();
  std::string jpeg = EncodeJpeg(256, 256);
  // The cut pictures still start with a valid signature and so reach their decoder; the text and
  // the empty string match neither format.
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"truncated png", png.substr(0, png.size() / 2)},
      {"truncated jpeg", jpeg.substr(0, jpeg.size() / 2)},
      {"png header only", png.substr(0, 40)},
      {"jpeg header only", jpeg.substr(0, 200)},
      {"text", "<html>not found</html>"},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    Texture texture(2, 2);
    std::string error;
    EXPECT_FALSE(texture.LoadImage(c.bytes, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    EXPECT_EQ(texture.width(), 2) << c.name;
    // Compares with a fresh white texture, so even a partial overwrite of the pixels would show.
    EXPECT_EQ(texture.pixels(), Texture(2, 2).pixels()) << c.name;
  }
}

TEST(TextureTest, OversizePicturesAreRefusedFromTheirHeader) {
  // One side exceeds the default limit while the picture stays small, at 80,000 bytes of pixels.
  std::string png = Texture(20000, 1).EncodeToPNG();
  Texture texture(2, 2);
  std::string error;
  EXPECT_FALSE(texture.LoadImage(png, &error));
  EXPECT_NE(error.find("limit of 16384"), std::string::npos) << error;

  std::string jpeg = EncodeJpeg(300, 20);
  // The same bytes are refused at 256 and accepted at 300, which shows that the limit itself is
  // still allowed.
  EXPECT_FALSE(texture.LoadImage(jpeg, &error, PictureLimits{256}));
  EXPECT_NE(error.find("300x20"), std::string::npos) << error;
  EXPECT_TRUE(texture.LoadImage(jpeg, &error, PictureLimits{300})) << error;
}

TEST(TextureTest, SpriteCoversTheWholeTexture) {
  auto texture = std::make_shared<Texture>(30, 12);
  auto sprite = Sprite::Create(texture, {0, 0});
  EXPECT_EQ(sprite->texture(), texture);
  EXPECT_EQ(sprite->rect().width, 30);
  EXPECT_EQ(sprite->rect().height, 12);
  EXPECT_EQ(sprite->pivot().x, 0);
}

}  // namespace
}  // namespace engine
