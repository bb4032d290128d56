#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvovr::app {

// One line of a driver script. Lines are "command arguments..."; "#" starts a comment.
//   wait-online [SECONDS]               until the probe page answers
//   expect-offline SECONDS              the probe page stays silent that long
//   sign-in EMAIL PASSWORD [SECONDS]    e-mail and password sign-in
//   expect-user EMAIL [SECONDS]         that user is signed in (restored from the device or not)
//   catalogue [SECONDS]                 online: the catalogue load ends; offline: the device copy
//   download VIDEO hd|sd [SECONDS]      the video's file (and subtitles) into the file store
//   expect-stored VIDEO hd|sd           the file store holds the video's file
//   play VIDEO hd|sd SECONDS            plays it (looping) for that long
//   stop                                stops playback and logs the play as an activity
//   quit                                ends the app
struct ScriptStep {
  enum class Kind { WaitOnline, ExpectOffline, SignIn, ExpectUser, Catalogue, Download, ExpectStored, Play, Stop, Quit };

  Kind kind;
  std::vector<std::string> words;  // the arguments before the seconds
  float seconds = 0;               // the time limit or duration
  int line = 0;

  bool hd() const { return words.size() > 1 && words[1] == "hd"; }
  // The step as the console shows it: a password is never repeated.
  std::string Describe() const;
};

struct Script {
  std::vector<ScriptStep> steps;

  // Empty (and `error` naming the line) when a line is not a known command with valid arguments.
  static std::optional<Script> Parse(std::string_view text, std::string& error);
  static std::optional<Script> Load(const std::filesystem::path& file, std::string& error);
};

}  // namespace orvovr::app
