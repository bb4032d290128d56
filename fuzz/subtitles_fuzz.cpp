// The SRT parser and what a label shows of each cue; cues come in start order.
#include <string>

#include "engine/media/subtitles.h"
#include "fuzz/support/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto subtitles = engine::Subtitles::ParseSrt(fuzz::AsText(data, size));
  const auto& cues = subtitles.cues();
  for (std::size_t i = 0; i < cues.size(); ++i) {
    if (i > 0 && cues[i].startMs < cues[i - 1].startMs) fuzz::Broken("cues out of start order");
    engine::WithoutFormatting(cues[i].text);
    subtitles.TextAt(cues[i].startMs);
    subtitles.TextAt(cues[i].endMs);
  }
  subtitles.TextAt(0);
  return 0;
}
