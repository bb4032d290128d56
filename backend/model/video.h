/*
 * Describes a video with separate HD and SD media on top of the shared audio-visual fields.
 * Describe registers the raw members under their stored keys and the accessors under capitalised
 * names of their own, so "duration" is the field and "Duration" the value its getter returns. The
 * optional stereo flags read as false through their getters when they are absent.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/model/audio_visual.h"
#include "backend/model/media.h"

namespace KestrionCommons::Firebase::Model {

// A 360-degree or flat video.
struct Video : AudioVisual {
  // The flags first: they fit in the padding after the base's last member.
  bool twodvideo = false;
  // Three states: absent, false and true. Stereoscopic() folds absent into false, so read the
  // member itself where the difference counts.
  std::optional<bool> stereoscopic;
  std::optional<bool> hdStereo;
  std::optional<bool> sdStereo;
  OptionalTextList hdVideo;
  OptionalTextList sdVideo;
  OptionalText duration;
  OptionalText subtitles;
  OptionalText hlsUrl;

  std::optional<std::string> Duration() const { return duration; }
  bool Stereoscopic() const { return stereoscopic.value_or(false); }
  bool HDStereo() const { return hdStereo.value_or(false); }
  bool SDStereo() const { return sdStereo.value_or(false); }
  std::optional<std::string> Subtitles() const { return subtitles; }
  // Passing std::nullopt clears the subtitles.
  void SetSubtitles(std::optional<std::string> value) { subtitles = std::move(value); }

  // Storage look-ups through the catalogue client.
  std::optional<std::string> MediaFileHD() const;
  std::optional<std::string> MediaFileSD() const;
  std::optional<std::string> HDUrl() const;
  std::optional<std::string> SDUrl() const;
  std::shared_ptr<VideoMetadata> VideoMetadataHD() const;
  std::shared_ptr<VideoMetadata> VideoMetadataSD() const;
  int32_t FilesizeHD() const;
  int32_t FilesizeSD() const;

  template <class S>
  static void Describe(S& s) {
    AudioVisual::Describe(s);
    s.Field("hdVideo", &Video::hdVideo);
    s.Field("sdVideo", &Video::sdVideo);
    s.Field("duration", &Video::duration);
    // The key starts with a digit, which a C++ member name cannot, so the two differ.
    s.Field("2D", &Video::twodvideo);
    s.Field("stereoscopic", &Video::stereoscopic);
    s.Field("hdStereo", &Video::hdStereo);
    s.Field("sdStereo", &Video::sdStereo);
    s.Field("subtitles", &Video::subtitles);
    s.Field("hlsUrl", &Video::hlsUrl);
    s.Computed("Duration", &Video::Duration);
    s.Computed("MediaFileHD", &Video::MediaFileHD);
    s.Computed("MediaFileSD", &Video::MediaFileSD);
    s.Computed("HDUrl", &Video::HDUrl);
    s.Computed("SDUrl", &Video::SDUrl);
    s.Computed("Stereoscopic", &Video::Stereoscopic);
    s.Computed("HDStereo", &Video::HDStereo);
    s.Computed("SDStereo", &Video::SDStereo);
    // The one accessor here with a setter. It shares its member with the "subtitles" field above,
    // so a write through either key changes what both return.
    s.Property("Subtitles", &Video::Subtitles, &Video::SetSubtitles);
    s.Computed("VideoMetadataHD", &Video::VideoMetadataHD);
    s.Computed("VideoMetadataSD", &Video::VideoMetadataSD);
    s.Computed("FilesizeHD", &Video::FilesizeHD);
    s.Computed("FilesizeSD", &Video::FilesizeSD);
  }
};

// A video and its shared count (16 bytes) fit a 256-byte heap chunk, one step below the next size.
static_assert(sizeof(Video) <= 232);

}  // namespace KestrionCommons::Firebase::Model
