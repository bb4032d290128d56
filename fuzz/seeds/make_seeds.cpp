// Writes the binary seed inputs (pictures, stored object files, the stored answer queue) under the
// folder given, one subfolder per fuzz target; the text seeds live in the repository.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h>

#include <nlohmann/json.hpp>

#include "backend/json/schema.h"
#include "backend/spreadsheets/question_data_upload.h"
#include "engine/services/texture.h"
#include "fuzz/support/stored_file.h"

namespace {

namespace fs = std::filesystem;

// An existing file of that name is replaced. The temporary stream closes at the end of the
// statement, so the bytes are written out when Put returns.
void Put(const fs::path& folder, const std::string& name, const std::string& bytes) {
  fs::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary) << bytes;
}

std::string Cbor(const nlohmann::json& value) {
  const auto bytes = nlohmann::json::to_cbor(value);
  return {bytes.begin(), bytes.end()};
}

// Four bytes per pixel, row by row from the top. Red and green stay within a byte up to 16 by 8
// pixels (15 * 16 = 240, 7 * 32 = 224) and wrap beyond that. Alpha falls with x, so the picture is
// not fully opaque.
std::string Png(int width, int height) {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 32), 128,
                               static_cast<std::uint8_t>(255 - x)});
    }
  }
  return engine::Texture(width, height, rgba).EncodeToPNG();
}

// Takes 1 component for gray or 3 for RGB; each other count would be declared as RGB too and not
// fit it. The standard error handler ends the process on a libjpeg error, so there is no failure
// result.
std::string Jpeg(int width, int height, int components, bool progressive) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // With a null buffer libjpeg allocates the memory itself and leaves it to the caller to free.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = components;
  info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  // The defaults depend on the input colour space, so that is set before; quality and progression
  // come after, as the defaults would overwrite them.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 75, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(static_cast<std::size_t>(width * components));
  // jpeg_write_scanlines advances next_scanline, which ends the loop. The samples wrap at 256:
  // index 40 in row 0 gives 280, stored as 24.
  while (info.next_scanline < info.image_height) {
    for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<unsigned char>(i * 7 + info.next_scanline * 13);
    JSAMPROW pointer = row.data();
    jpeg_write_scanlines(&info, &pointer, 1);
  }
  jpeg_finish_compress(&info);
  // Pointer and size are final only after jpeg_finish_compress, and the bytes are copied before
  // the buffer is freed.
  std::string bytes(reinterpret_cast<char*>(buffer), size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return bytes;
}

// The two rows fill different fields, so both set and default values occur in the stored form.
std::string AnswerQueue() {
  using KestrionCommons::Firebase::Model::QuestionDataUpload;
  std::vector<QuestionDataUpload> rows(2);
  rows[0].Brand = "OrvoVR";
  rows[0].Title = "Safety";
  rows[0].Question = "Was it clear?";
  rows[0].Answer = "Yes";
  rows[0].Pre = true;
  rows[1].VideoTitle = "Cows";
  rows[1].UserEmail = "Guest";
  return Cbor(KestrionCommons::Firebase::Json::ToStored(rows));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 1;
  }
  const fs::path out = argv[1];

  const fs::path pictures = out / "picture";
  // Besides the plain gradient, the sizes cover a single pixel and 9 by 7, which is no multiple of
  // the 8-pixel JPEG block and leaves partly filled blocks.
  Put(pictures, "gradient.png", Png(16, 8));
  Put(pictures, "pixel.png", Png(1, 1));
  Put(pictures, "rgb.jpg", Jpeg(16, 8, 3, false));
  Put(pictures, "gray.jpg", Jpeg(9, 7, 1, false));
  Put(pictures, "progressive.jpg", Jpeg(24, 16, 3, true));

  const fs::path stored = out / "binary_serializer";
  // One value of each kind the reader may meet, including nesting. 1ull << 40 does not fit 32 bits
  // and so takes CBOR's 64-bit integer form; the inner double braces make an object, not a list.
  const nlohmann::json record = {{"name", "Ada"}, {"count", 3}, {"ratio", 0.25}, {"big", 1ull << 40},
                                 {"negative", -7}, {"flag", true}, {"none", nullptr},
                                 {"list", {1, "two", 3.5, {{"nested", false}}}}};
  // The .cbor seeds are bare payloads, while whole_file.bin carries the header as well, so that
  // mutations can reach the header too.
  Put(stored, "record.cbor", Cbor(record));
  Put(stored, "binary.cbor", Cbor(nlohmann::json::binary({1, 2, 3})));
  Put(stored, "whole_file.bin", fuzz::StoredFileAround(Cbor(record)));

  const fs::path queue = out / "questionaire_queue";
  Put(queue, "two_rows.cbor", AnswerQueue());
  // A queue with no rows is still a valid payload and must read back as zero rows.
  Put(queue, "empty.cbor", Cbor(nlohmann::json::array()));
  Put(queue, "whole_file.bin", fuzz::StoredFileAround(AnswerQueue()));
  return 0;
}
