// The reader of stored object files: inputs are CBOR payloads behind a valid header, or whole
// files (see stored_file.h). What reads must be written again and read back.
#include <fstream>
#include <string>

#include "engine/services/binary_serializer.h"
#include "fuzz/support/fuzz_target.h"
#include "fuzz/support/stored_file.h"
#include "testing/scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const testing_support::ScratchFolder folder("orvo-fuzz-binary-serializer");
  const std::string_view input = fuzz::AsText(data, size);
  const auto file = folder.path() / "stored.bin";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << (!input.empty() && input[0] == fuzz::kWholeFile ? std::string(input) : fuzz::StoredFileAround(input));
  }
  std::string error;
  const auto value = engine::BinarySerializer::Read(file, &error);
  if (!value) {
    if (error.empty()) fuzz::Broken("a refused file without a reason");
    return 0;
  }
  if (!engine::BinarySerializer::Write(file, *value, &error)) fuzz::Broken("a read value cannot be written: " + error);
  if (!engine::BinarySerializer::Read(file, &error)) fuzz::Broken("a written value does not read back: " + error);
  return 0;
}
