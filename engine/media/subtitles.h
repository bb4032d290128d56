// SRT subtitles.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SubtitleCue {
  int64_t startMs = 0;
  int64_t endMs = 0;  // exclusive
  std::string text;   // lines joined with '\n', always valid UTF-8

  bool operator==(const SubtitleCue&) const = default;
};

// Cues of an SRT file, in start order. Parsing never fails: blocks it cannot read are skipped.
class Subtitles {
 public:
  static Subtitles ParseSrt(std::string_view text);
  // Empty when the file cannot be read.
  static std::optional<Subtitles> LoadSrtFile(const std::filesystem::path& path);

  const std::vector<SubtitleCue>& cues() const { return cues_; }
  bool empty() const { return cues_.empty(); }
  // The text of every cue showing at the position, joined with '\n'; empty when none shows.
  std::string TextAt(int64_t positionMs) const;

 private:
  std::vector<SubtitleCue> cues_;
  std::vector<int64_t> latestEnd_;  // latestEnd_[i]: the largest end among cues 0..i
};

// The text as a label shows it: SRT formatting tags (<i>, </b>, <font ...>) and override blocks
// ({\an8}) removed; a '<' or '{' that opens no tag stays.
std::string WithoutFormatting(std::string_view text);

}  // namespace engine
