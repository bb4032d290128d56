// Sound clips the UI plays.
#pragma once

#include <string>
#include <utility>

namespace engine {

// A sound the UI plays. Headless it is a name and a length; samples come with a sound device.
class AudioClip {
 public:
  AudioClip(std::string name, float lengthSeconds) : name_(std::move(name)), length_(lengthSeconds) {}
  const std::string& name() const { return name_; }
  float length() const { return length_; }

 private:
  std::string name_;
  float length_;
};

}  // namespace engine
