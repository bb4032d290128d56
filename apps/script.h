#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvovr::app {

// One line of a driver script. Lines are "command arguments..."; "#" starts a comment. A TARGET is a
// path from a scene root ("Canvas/MainUI/TopBar/Back") or the name of an object shown; a TEXT is the
// rest of the line, as the screen shows it. Steps that find something wait up to the seconds given
// (10 by default) for it to be shown.
// What a person does, through the input the event system reads:
//   tap TARGET [SECONDS]                a finger taps the object (the phone)
//   tap-text TEXT                       a finger taps where the screen shows the text
//   point TARGET [SECONDS]              the headset's controller ray aims at the object, the trigger clicks
//   point-text TEXT                     the same at where the headset's screens show the text
//   type TEXT                           the text typed into the selected input field (never echoed)
//   wait-text TEXT                      until the screen shows the text (30 s at most)
//   back                                the device's back key pressed and let go
//   wait-scene NAME [SECONDS]           until the scene is the active one with its root objects on, but for
//                                       those that were off when the script began (30 s)
//   wait SECONDS                        time to look
//   screenshot FILE                     the window's picture now, as PNG (fails when headless); FILE is
//                                       the rest of the line
// What the front ends call in the shared core:
//   wait-online [SECONDS]               until the probe page answers
//   expect-offline SECONDS              the probe page stays silent that long
//   sign-in EMAIL PASSWORD [SECONDS]    e-mail and password sign-in
//   expect-user EMAIL [SECONDS]         that user is signed in (restored from the device or not)
//   catalogue [SECONDS]                 online: the catalogue load ends; offline: the device copy
//   download VIDEO hd|sd [SECONDS]      the video's file (and subtitles) into the file store
//   expect-stored VIDEO hd|sd           the file store holds the video's file
//   play VIDEO hd|sd SECONDS            plays it (looping) for that long
//   stop                                stops playback and logs the play as an activity
// The sync group, driven from the host's side as its sync page does, and followed on a device:
//   sync-devices COUNT [SECONDS]        until the host lists that many devices besides itself (60 s)
//   sync-play VIDEO                     every listed device plays the video from its start
//   sync-pause                          every listed device pauses
//   sync-seek SECONDS                   every listed device goes to that position
//   sync-stop                           every listed device stops
//   sync-follow [SECONDS]               a device: until it joined a host and heard its stop (120 s)
//   quit                                ends the app
struct ScriptStep {
  enum class Kind {
    Tap, TapText, Point, PointText, Type, WaitText, Back, WaitScene, Wait, Screenshot,
    WaitOnline, ExpectOffline, SignIn, ExpectUser, Catalogue, Download, ExpectStored, Play, Stop, Quit,
    SyncDevices, SyncPlay, SyncPause, SyncSeek, SyncStop, SyncFollow
  };

  Kind kind;
  std::vector<std::string> words;  // the arguments before the seconds; a TEXT is one word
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
