// Decoding a 4096x2048 JPEG (a 360 picture) into a texture, against the djpeg tool decoding the
// same file in the same run. Counters: both times and their ratio (aim: engine within 1.1x).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench_support.h"
#include "engine/services/texture.h"
#include "testing/scratch_folder.h"

namespace {

using bench_support::Clock;
using bench_support::RunTool;
using bench_support::SecondsSince;

// A photo-like picture: smooth gradients with noise, so the file is of a camera's size.
bool MakePicture(const std::filesystem::path& ppm, const std::filesystem::path& jpeg) {
  constexpr int kWidth = 4096, kHeight = 2048;
  // The fixed seed gives the same noise, and so the same picture, on every run.
  std::mt19937 random(7);
  std::ofstream out(ppm, std::ios::binary);
  out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
  std::string row(kWidth * 3, '\0');
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      int noise = static_cast<int>(random() % 24);
      // The gradients span 0 to 255 across the picture, and the noise adds up to 23, so bright
      // values wrap: at x = 4095, 255 + 23 = 278 is stored as 22.
      row[x * 3] = static_cast<char>((x / 16 + noise) & 0xFF);
      row[x * 3 + 1] = static_cast<char>((y / 8 + noise) & 0xFF);
      row[x * 3 + 2] = static_cast<char>(((x + y) / 24 + noise) & 0xFF);
    }
    out.write(row.data(), static_cast<std::streamsize>(row.size()));
  }
  // Closing flushes the last rows to disk before cjpeg opens the file.
  out.close();
  return RunTool({"cjpeg", "-quality", "90", "-outfile", jpeg.string(), ppm.string()});
}

void BM_DecodeJpeg(benchmark::State& state) {
  const testing_support::ScratchFolder folder("orvo-bench-jpeg");
  auto jpeg = folder.path() / "picture.jpg";
  if (!MakePicture(folder.path() / "picture.ppm", jpeg)) {
    state.SkipWithError("cjpeg could not make the test picture");
    return;
  }
  std::ifstream in(jpeg, std::ios::binary);
  // The file is read once, outside the timed loop, so the engine's time covers decoding from
  // memory, while djpeg's includes starting a process and reading the file.
  std::string bytes((std::istreambuf_iterator<char>(in)), {});

  double engineSeconds = 0, djpegSeconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    if (!RunTool({"djpeg", "-outfile", "/dev/null", jpeg.string()})) {
      state.SkipWithError("djpeg failed");
      break;
    }
    djpegSeconds += SecondsSince(start);

    start = Clock::now();
    engine::Texture texture(2, 2);
    if (!texture.LoadImage(bytes)) {
      state.SkipWithError("the engine could not decode the picture");
      break;
    }
    // Makes the pixels count as used, so the compiler cannot drop the decoding.
    benchmark::DoNotOptimize(texture.pixels().data());
    engineSeconds += SecondsSince(start);
  }

  double iterations = static_cast<double>(state.iterations());
  state.counters["engine_ms"] = 1000 * engineSeconds / iterations;
  state.counters["djpeg_ms"] = 1000 * djpegSeconds / iterations;
  // A ratio of total times, so the iteration count cancels out: 1.1 means the engine took 10%
  // longer than djpeg.
  state.counters["engine_vs_djpeg"] = engineSeconds / djpegSeconds;
}

// Wall-clock time is used because djpeg works in a child process, whose CPU time is not counted in
// this one's.
BENCHMARK(BM_DecodeJpeg)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
