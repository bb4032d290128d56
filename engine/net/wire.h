// The byte encodings of LAN messages: little-endian fixed widths, packed integers, strings, headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Message types of the LAN layer. Commands and client calls are fixed by the protocol; the others
// are the layer's own.
namespace MsgType {
constexpr std::uint16_t ObjectDestroy = 1;
constexpr std::uint16_t Rpc = 2;
constexpr std::uint16_t ObjectSpawn = 3;
constexpr std::uint16_t Command = 5;
constexpr std::uint16_t Welcome = 32;
constexpr std::uint16_t HostFull = 33;
constexpr std::uint16_t Ready = 35;
constexpr std::uint16_t NotReady = 36;
constexpr std::uint16_t AddPlayer = 37;
}  // namespace MsgType

// A message: 16-bit length of what follows the header, 16-bit type, then the body.
constexpr std::size_t kMessageHeaderSize = 4;
constexpr std::size_t kMaxMessageBody = 0xFFFF;

// Builds one message. Packed integers are LEB128 (7 bits a byte, low first); strings are a 16-bit
// byte count and their UTF-8 bytes.
class NetworkWriter {
 public:
  // Writes the length slot as 0 and the type; FinishMessage completes the slot.
  void StartMessage(std::uint16_t type);
  // False when the body does not fit the 16-bit slot.
  bool FinishMessage();

  void WriteByte(std::uint8_t value);
  void WriteUInt16(std::uint16_t value);
  void WritePackedUInt32(std::uint32_t value);
  // False (and nothing written) for a text over 65535 bytes.
  bool WriteString(std::string_view text);

  const std::string& bytes() const { return bytes_; }
  std::string Take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

// Reads what NetworkWriter wrote, from bytes that outlive it; every read is empty when the bytes run
// out or are malformed.
class NetworkReader {
 public:
  explicit NetworkReader(std::string_view bytes) : bytes_(bytes) {}

  std::optional<std::uint8_t> ReadByte();
  std::optional<std::uint16_t> ReadUInt16();
  std::optional<std::uint32_t> ReadPackedUInt32();
  std::optional<std::string> ReadString();

  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// A whole message split into its type and body (a view into it); empty when the header is short or
// its length slot disagrees with the bytes.
struct MessageView {
  std::uint16_t type = 0;
  std::string_view body;
};
std::optional<MessageView> ParseMessage(std::string_view message);

}  // namespace engine
