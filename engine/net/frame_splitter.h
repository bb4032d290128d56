// Cuts a TCP byte stream into channel-tagged messages, refusing what is over the size cap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// On the stream each message is preceded by one byte naming its channel.
struct Frame {
  std::uint8_t channel = 0;
  std::string message;  // header and body
};

class FrameSplitter {
 public:
  // maxMessage counts the header and the body.
  explicit FrameSplitter(std::size_t maxMessage) : maxMessage_(maxMessage) {}

  // Calls onFrame for every complete message, onRefusal (with the reason) for every message over
  // the cap, whose bytes are skipped without being kept.
  void Feed(std::string_view bytes, const std::function<void(Frame)>& onFrame,
            const std::function<void(const std::string&)>& onRefusal);

  // Bytes of a message begun but not complete (what a peer that went away left behind).
  bool Partial() const { return !pending_.empty() || skipping_ > 0; }

 private:
  std::size_t maxMessage_;
  std::string pending_;
  std::size_t skipping_ = 0;
};

}  // namespace engine
