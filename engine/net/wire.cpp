/*
 * Encodes values by appending to one buffer and decodes them by moving a position forward through
 * a view. A message is built by StartMessage, the body writes and then FinishMessage, which can
 * fill in the length because the slot was reserved first. ParseMessage goes the other way and
 * splits a finished message with the same reader.
 */
#include "engine/net/wire.h"

namespace engine {

void NetworkWriter::StartMessage(std::uint16_t type) {
  bytes_.clear();
  WriteUInt16(0);
  WriteUInt16(type);
}

// Patches the first two bytes, low byte first: a body of 258 bytes gives 02 01. On failure the
// slot keeps its 0.
bool NetworkWriter::FinishMessage() {
  if (bytes_.size() < kMessageHeaderSize) return false;
  const std::size_t body = bytes_.size() - kMessageHeaderSize;
  if (body > kMaxMessageBody) return false;
  bytes_[0] = static_cast<char>(body & 0xFF);
  bytes_[1] = static_cast<char>(body >> 8);
  return true;
}

void NetworkWriter::WriteByte(std::uint8_t value) { bytes_.push_back(static_cast<char>(value)); }

void NetworkWriter::WriteUInt16(std::uint16_t value) {
  WriteByte(static_cast<std::uint8_t>(value & 0xFF));
  WriteByte(static_cast<std::uint8_t>(value >> 8));
}

// The high bit marks that more bytes follow. 300 gives AC (its low seven bits, 2C, plus the mark)
// and then 02; zero still writes one byte.
void NetworkWriter::WritePackedUInt32(std::uint32_t value) {
  while (value >= 0x80) {
    WriteByte(static_cast<std::uint8_t>((value & 0x7F) | 0x80));
    value >>= 7;
  }
  WriteByte(static_cast<std::uint8_t>(value));
}

bool NetworkWriter::WriteString(std::string_view text) {
  if (text.size() > 0xFFFF) return false;
  WriteUInt16(static_cast<std::uint16_t>(text.size()));
  bytes_.append(text);
  return true;
}

std::optional<std::uint8_t> NetworkReader::ReadByte() {
  if (at_ >= bytes_.size()) return std::nullopt;
  return static_cast<std::uint8_t>(bytes_[at_++]);
}

std::optional<std::uint16_t> NetworkReader::ReadUInt16() {
  // The position never passes the end, so the subtraction cannot wrap. A lone last byte is left
  // unread.
  if (bytes_.size() - at_ < 2) return std::nullopt;
  const auto low = static_cast<std::uint8_t>(bytes_[at_]);
  const auto high = static_cast<std::uint8_t>(bytes_[at_ + 1]);
  at_ += 2;
  return static_cast<std::uint16_t>(low | (high << 8));
}

std::optional<std::uint32_t> NetworkReader::ReadPackedUInt32() {
  std::uint32_t value = 0;
  // Five bytes at most, and the fifth carries only the top four bits.
  for (int shift = 0; shift < 35; shift += 7) {
    const auto byte = ReadByte();
    if (!byte) return std::nullopt;
    // The mask covers the continuation bit too, so a fifth byte asking for a sixth is refused
    // here.
    if (shift == 28 && (*byte & 0xF0) != 0) return std::nullopt;
    value |= static_cast<std::uint32_t>(*byte & 0x7F) << shift;
    if ((*byte & 0x80) == 0) return value;
  }
  return std::nullopt;
}

std::optional<std::string> NetworkReader::ReadString() {
  const auto length = ReadUInt16();
  // When the text is cut short, its two count bytes have already been consumed.
  if (!length || bytes_.size() - at_ < *length) return std::nullopt;
  std::string text(bytes_.substr(at_, *length));
  at_ += *length;
  return text;
}

std::optional<MessageView> ParseMessage(std::string_view message) {
  NetworkReader reader(message);
  const auto length = reader.ReadUInt16();
  const auto type = reader.ReadUInt16();
  // Two successful reads prove that four bytes are there, so the subtraction is tested last and
  // cannot wrap. Trailing bytes are refused as well as missing ones.
  if (!length || !type || message.size() - kMessageHeaderSize != *length) return std::nullopt;
  return MessageView{*type, message.substr(kMessageHeaderSize)};
}

}  // namespace engine
