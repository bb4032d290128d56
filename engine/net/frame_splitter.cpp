/*
 * Rebuilds whole messages from stream chunks cut at arbitrary points. pending_ gathers the channel
 * byte, header and body of one message across Feed calls, while skipping_ counts the body bytes of
 * an oversized message still to be thrown away.
 */
#include "engine/net/frame_splitter.h"

#include <algorithm>

#include "engine/net/wire.h"

namespace engine {
namespace {

constexpr std::size_t kPrefix = 1 + kMessageHeaderSize;  // channel byte and message header

}  // namespace

void FrameSplitter::Feed(std::string_view bytes, const std::function<void(Frame)>& onFrame,
                         const std::function<void(const std::string&)>& onRefusal) {
  while (!bytes.empty()) {
    if (skipping_ > 0) {
      const std::size_t skipped = std::min(skipping_, bytes.size());
      skipping_ -= skipped;
      bytes.remove_prefix(skipped);
      continue;
    }
    if (pending_.size() < kPrefix) {
      const std::size_t taken = std::min(kPrefix - pending_.size(), bytes.size());
      pending_.append(bytes.substr(0, taken));
      bytes.remove_prefix(taken);
      if (pending_.size() < kPrefix) return;
    }
    const auto low = static_cast<std::uint8_t>(pending_[1]);
    const auto high = static_cast<std::uint8_t>(pending_[2]);
    // The length is little-endian: 0x10 0x00 gives 16, 0xFF 0xFF gives 65535.
    const std::size_t body = low | (high << 8);
    const std::size_t whole = kPrefix + body;
    // Checked before a body byte is stored, so an announced size alone cannot make pending_ grow.
    if (kMessageHeaderSize + body > maxMessage_) {
      onRefusal("A message of " + std::to_string(kMessageHeaderSize + body) + " bytes is over the cap of " +
                std::to_string(maxMessage_) + " bytes and was dropped");
      pending_.clear();
      skipping_ = body;
      continue;
    }
    const std::size_t taken = std::min(whole - pending_.size(), bytes.size());
    pending_.append(bytes.substr(0, taken));
    bytes.remove_prefix(taken);
    // A message with an empty body is complete already and passes on without further input.
    if (pending_.size() < whole) return;
    Frame frame{static_cast<std::uint8_t>(pending_[0]), pending_.substr(1)};
    pending_.clear();
    onFrame(std::move(frame));
  }
}

}  // namespace engine
