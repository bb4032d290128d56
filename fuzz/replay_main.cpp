// Without libFuzzer: runs every file of the folders (or the files) given, as CI replays the corpora.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_target.h"

namespace {

// False means only that the file could not be opened. The target's return value is not looked at:
// a broken rule has to show itself by ending the process.
bool Replay(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::filesystem::path> files;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path given = argv[i];
    // A path that does not exist is no directory either, so it joins the list and is reported when
    // Replay cannot open it.
    if (std::filesystem::is_directory(given)) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(given)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
      }
    } else {
      files.push_back(given);
    }
  }
  // Directory iteration has no defined order; sorting makes runs over the same paths repeatable,
  // which matters for targets that keep state between inputs.
  std::sort(files.begin(), files.end());
  // An empty folder counts as an error, so a run that tested nothing does not pass.
  if (files.empty()) {
    std::fprintf(stderr, "no inputs given: %s FOLDER_OR_FILE...\n", argv[0]);
    return 1;
  }
  for (const auto& file : files) {
    if (!Replay(file)) {
      std::fprintf(stderr, "cannot read %s\n", file.c_str());
      return 1;
    }
  }
  std::printf("%zu inputs replayed\n", files.size());
  return 0;
}
