/*
 * Turns the text of a driver script into a list of steps, with every line checked before the first
 * step can run. Load reads the file and passes its text to Parse, which finds the row of kCommands
 * for a line's first word and lets that row decide which arguments are valid. Describe goes the
 * other way, from a step's kind back to its row. One bad line rejects the whole script.
 */
#include "apps/script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace orvovr::app {

namespace {

// One row of the command table. With words 1 and defaultSeconds 10, "tap A" waits up to 10 s and
// "tap A 5" up to 5 s. A row with quality set needs words of at least 2, because Parse then reads
// the second argument.
struct Command {
  const char* name;
  ScriptStep::Kind kind;
  std::size_t words;       // arguments before the seconds
  bool quality;            // the second argument is hd or sd
  bool secondsRequired;
  float defaultSeconds;    // 0: the command takes no seconds
  bool text = false;       // the rest of the line is one text; the time limit is the default
};

constexpr float kFindSeconds = 10;

// Each Kind has its row here, and Describe counts on finding one; a new Kind needs a row as well.
constexpr Command kCommands[] = {
    {"tap", ScriptStep::Kind::Tap, 1, false, false, kFindSeconds},
    {"tap-text", ScriptStep::Kind::TapText, 1, false, false, kFindSeconds, true},
    {"point", ScriptStep::Kind::Point, 1, false, false, kFindSeconds},
    {"point-text", ScriptStep::Kind::PointText, 1, false, false, kFindSeconds, true},
    {"type", ScriptStep::Kind::Type, 1, false, false, 0, true},
    {"wait-text", ScriptStep::Kind::WaitText, 1, false, false, 30, true},
    {"back", ScriptStep::Kind::Back, 0, false, false, 0},
    {"wait-scene", ScriptStep::Kind::WaitScene, 1, false, false, 30},
    {"wait", ScriptStep::Kind::Wait, 0, false, true, 0},
    {"screenshot", ScriptStep::Kind::Screenshot, 1, false, false, 0, true},
    {"wait-online", ScriptStep::Kind::WaitOnline, 0, false, false, 15},
    {"expect-offline", ScriptStep::Kind::ExpectOffline, 0, false, true, 0},
    {"sign-in", ScriptStep::Kind::SignIn, 2, false, false, 15},
    {"expect-user", ScriptStep::Kind::ExpectUser, 1, false, false, 10},
    {"catalogue", ScriptStep::Kind::Catalogue, 0, false, false, 30},
    {"download", ScriptStep::Kind::Download, 2, true, false, 60},
    {"expect-stored", ScriptStep::Kind::ExpectStored, 2, true, false, 0},
    {"play", ScriptStep::Kind::Play, 2, true, true, 0},
    {"stop", ScriptStep::Kind::Stop, 0, false, false, 0},
    {"quit", ScriptStep::Kind::Quit, 0, false, false, 0},
    {"sync-devices", ScriptStep::Kind::SyncDevices, 1, false, false, 60},
    {"sync-play", ScriptStep::Kind::SyncPlay, 1, false, false, 0},
    {"sync-pause", ScriptStep::Kind::SyncPause, 0, false, false, 0},
    {"sync-seek", ScriptStep::Kind::SyncSeek, 0, false, true, 0},
    {"sync-stop", ScriptStep::Kind::SyncStop, 0, false, false, 0},
    {"sync-follow", ScriptStep::Kind::SyncFollow, 0, false, false, 120},
};

const Command* Find(std::string_view name) {
  for (const Command& command : kCommands) {
    if (name == command.name) return &command;
  }
  return nullptr;
}

// A text command may have a time limit, but the line cannot set it: in "wait-text Room 5" the 5
// belongs to the text.
bool TakesSeconds(const Command& command) {
  return !command.text && (command.secondsRequired || command.defaultSeconds > 0);
}

// The line after the command's name, spaces inside kept, ends trimmed.
std::string RestOfLine(const std::string& line, const std::string& name) {
  // The name is the first word of the line, so the first match is the command itself even when the
  // text repeats it. "tap-text  Log  in " gives "Log  in".
  std::string rest = line.substr(line.find(name) + name.size());
  const auto first = rest.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return rest.substr(first, rest.find_last_not_of(" \t\r") - first + 1);
}

// The whole word must be a finite number above zero: "2.5" passes, "10s", "0" and "inf" do not.
std::optional<float> Seconds(const std::string& word) {
  float value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value) || value <= 0) return std::nullopt;
  return value;
}

// A count of at least one.
std::optional<int> Count(const std::string& word) {
  // A number too large for int is refused here too, so the driver can later convert the same word
  // with std::stoi.
  int value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size() || value < 1) return std::nullopt;
  return value;
}

}  // namespace

std::string ScriptStep::Describe() const {
  const Command* command = nullptr;
  for (const Command& c : kCommands) {
    if (c.kind == kind) command = &c;
  }
  std::string text = command->name;
  // Typed text is shown by its length alone: "type secret" reads "type 6 characters".
  if (kind == Kind::Type) return text + " " + std::to_string(words[0].size()) + " characters";
  for (std::size_t i = 0; i < words.size(); ++i) text += " " + (kind == Kind::SignIn && i == 1 ? "********" : words[i]);
  if (TakesSeconds(*command)) {
    std::ostringstream number;
    // The stream prints 10 as "10", where std::to_string would give "10.000000".
    number << seconds;
    text += " " + number.str() + " s";
  }
  return text;
}

std::optional<Script> Script::Parse(std::string_view text, std::string& error) {
  Script script;
  std::istringstream lines{std::string(text)};
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    // The comment is cut before the command is known, so it also ends a text: "type a#b" types
    // "a".
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream wordsIn(line);
    std::vector<std::string> words;
    for (std::string word; wordsIn >> word;) words.push_back(word);
    // Blank and comment lines give no step but still count, so the numbers in messages match the
    // file.
    if (words.empty()) continue;

    const auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(number) + ": " + why;
      return std::nullopt;
    };
    const Command* command = Find(words[0]);
    if (command == nullptr) return fail("unknown command " + words[0]);
    if (command->text) {
      const std::string rest = RestOfLine(line, words[0]);
      if (rest.empty()) return fail(std::string(command->name) + ": the text is missing");
      script.steps.push_back({command->kind, {rest}, command->defaultSeconds, number});
      continue;
    }
    words.erase(words.begin());

    // tap accepts 1 to 2 words, play exactly 3, expect-stored exactly 2.
    const std::size_t most = command->words + (TakesSeconds(*command) ? 1 : 0);
    const std::size_t least = command->words + (command->secondsRequired ? 1 : 0);
    if (words.size() < least || words.size() > most) return fail(std::string(command->name) + ": wrong number of arguments");

    ScriptStep step{command->kind, {}, command->defaultSeconds, number};
    // Past the count check, a word too many can only be the seconds: in "download V hd 90" two
    // words are expected and 90 is the third. It is popped so that step.words holds just the
    // arguments.
    if (words.size() > command->words) {
      const auto seconds = Seconds(words.back());
      if (!seconds) return fail(std::string(command->name) + ": " + words.back() + " is not a number of seconds");
      step.seconds = *seconds;
      words.pop_back();
    }
    if (command->kind == ScriptStep::Kind::SyncDevices && !Count(words[0])) {
      return fail(std::string(command->name) + ": " + words[0] + " is not a number of devices");
    }
    if (command->quality && words[1] != "hd" && words[1] != "sd") {
      return fail(std::string(command->name) + ": the quality is hd or sd, not " + words[1]);
    }
    step.words = std::move(words);
    script.steps.push_back(std::move(step));
  }
  return script;
}

std::optional<Script> Script::Load(const std::filesystem::path& file, std::string& error) {
  // Read as raw bytes; a carriage return at a line's end is dropped by the word splitting and by
  // RestOfLine.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open " + file.string();
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  auto script = Parse(text.str(), error);
  if (!script) error = file.string() + ": " + error;
  return script;
}

}  // namespace orvovr::app
