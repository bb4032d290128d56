/*
 * Pins the wire format down to exact bytes, from packed integers through whole messages to remote
 * calls, and then the cutting of a byte stream into frames. Expected bytes are written out by
 * hand, so writer and reader are each held to the format and not merely to each other. Malformed
 * input is expected to give an empty result or, for an oversize message in a stream, a refusal
 * text.
 */
#include "engine/net/wire.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net/frame_splitter.h"
#include "engine/net/remote_call.h"

namespace engine {
namespace {

// Takes numbers so that zero bytes and values above 127 can stand in the data; a plain literal
// would end at its first zero.
std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int value : values) bytes.push_back(static_cast<char>(value));
  return bytes;
}

// 127 and 128 sit on either side of the step from one byte to two. The largest value needs five
// bytes, the last holding just its top four bits, 0F.
TEST(WireTest, PackedIntegersTakeSevenBitsAByteLowFirst) {
  const struct {
    std::uint32_t value;
    std::string bytes;
  } cases[] = {
      {0, Bytes({0x00})},
      {127, Bytes({0x7F})},
      {128, Bytes({0x80, 0x01})},
      {300, Bytes({0xAC, 0x02})},
      {0xFFFFFFFF, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x0F})},
  };
  for (const auto& c : cases) {
    NetworkWriter writer;
    writer.WritePackedUInt32(c.value);
    EXPECT_EQ(writer.bytes(), c.bytes) << c.value;
    NetworkReader reader(c.bytes);
    EXPECT_EQ(reader.ReadPackedUInt32(), c.value);
    EXPECT_TRUE(reader.AtEnd());
  }
}

// 80 promises a byte that does not come. 1F in fifth place would set bit 32. In the six-byte case
// the fifth byte is already refused for its continuation bit.
TEST(WireTest, MalformedReadsComeBackEmpty) {
  const struct {
    const char* what;
    std::string bytes;
  } packed[] = {
      {"no bytes", ""},
      {"unfinished", Bytes({0x80})},
      {"beyond 32 bits", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x1F})},
      {"six bytes", Bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x00})},
  };
  for (const auto& c : packed) {
    NetworkReader reader(c.bytes);
    EXPECT_FALSE(reader.ReadPackedUInt32()) << c.what;
  }
  // The count says five bytes but two follow. The reader keeps a view, so the bytes are held in a
  // named string that outlives it.
  const std::string shortString = Bytes({0x05, 0x00, 'a', 'b'});
  NetworkReader truncated(shortString);
  EXPECT_FALSE(truncated.ReadString());
  const std::string oneByte = Bytes({0x05});
  NetworkReader half(oneByte);
  EXPECT_FALSE(half.ReadUInt16());
}

TEST(WireTest, MessagesCarryTheirBodyLengthInTheSlot) {
  NetworkWriter writer;
  writer.StartMessage(MsgType::Ready);
  ASSERT_TRUE(writer.FinishMessage());
  EXPECT_EQ(writer.bytes(), Bytes({0x00, 0x00, 35, 0x00}));

  // Kept in a variable because the parsed body points into it.
  const std::string spawn = Bytes({0x02, 0x00, 0x03, 0x00, 'h', 'i'});
  const auto view = ParseMessage(spawn);
  ASSERT_TRUE(view);
  EXPECT_EQ(view->type, MsgType::ObjectSpawn);
  EXPECT_EQ(view->body, "hi");
  // The slot claims three body bytes where two follow; the next case ends inside the header.
  EXPECT_FALSE(ParseMessage(Bytes({0x03, 0x00, 0x03, 0x00, 'h', 'i'})));
  EXPECT_FALSE(ParseMessage(Bytes({0x00, 0x00, 0x03})));
}

// Hand-made wire forms: length slot, type, packed call id, packed network id, string argument.
TEST(WireTest, RemoteCallsMatchTheirWireForm) {
  // The length slot counts everything after the header. In the first case that is 4 bytes of call
  // id, 1 of network id, 2 of string count and 3 of text, so 0A.
  const struct {
    RemoteCall call;
    std::string bytes;
  } cases[] = {
      {{MsgType::Command, 0x040329D6, 3, "abc"},
       Bytes({0x0A, 0x00, 0x05, 0x00, 0xD6, 0xD3, 0x8C, 0x20, 0x03, 0x03, 0x00}) + "abc"},
      {{MsgType::Command, 0x769D228C, 1, "{}"},
       Bytes({0x0A, 0x00, 0x05, 0x00, 0x8C, 0xC5, 0xF4, 0xB4, 0x07, 0x01, 0x02, 0x00}) + "{}"},
      {{MsgType::Rpc, 0x219CD7E2, 200, ""},
       Bytes({0x09, 0x00, 0x02, 0x00, 0xE2, 0xAF, 0xF3, 0x8C, 0x02, 0xC8, 0x01, 0x00, 0x00})},
      {{MsgType::Command, 0xB918F5A1, 2, "x"},
       Bytes({0x09, 0x00, 0x05, 0x00, 0xA1, 0xEB, 0xE3, 0xC8, 0x0B, 0x02, 0x01, 0x00}) + "x"},
      {{MsgType::Rpc, 0xE7B660F7, 2, "x"},
       Bytes({0x09, 0x00, 0x02, 0x00, 0xF7, 0xC1, 0xD9, 0xBD, 0x0E, 0x02, 0x01, 0x00}) + "x"},
  };
  for (const auto& c : cases) {
    const auto encoded = EncodeRemoteCall(c.call);
    ASSERT_TRUE(encoded);
    EXPECT_EQ(*encoded, c.bytes) << c.call.callId;
    // Decoding starts from the hand-made bytes, not from the encoder's output, so an error shared
    // by both directions would still show.
    const auto view = ParseMessage(c.bytes);
    ASSERT_TRUE(view);
    const auto decoded = DecodeRemoteCall(view->type, view->body);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->type, c.call.type);
    EXPECT_EQ(decoded->callId, c.call.callId);
    EXPECT_EQ(decoded->netId, c.call.netId);
    EXPECT_EQ(decoded->argument, c.call.argument);
  }
}

// These are bodies without the message header, which DecodeRemoteCall does not take. D6 D3 8C 20
// is a complete call id, so the cases after the empty one fail further along: the truncated
// argument promises 16 bytes and has 5, and the one after it promises 1 and has 2.
TEST(WireTest, BrokenRemoteCallsAreRefused) {
  const struct {
    const char* what;
    std::string body;
  } cases[] = {
      {"empty", ""},
      {"no network id", Bytes({0xD6, 0xD3, 0x8C, 0x20})},
      {"no argument", Bytes({0xD6, 0xD3, 0x8C, 0x20, 0x03})},
      {"truncated argument", Bytes({0xD6, 0xD3, 0x8C, 0x20, 0x03, 0x10, 0x00}) + "short"},
      {"bytes after the argument", Bytes({0xD6, 0xD3, 0x8C, 0x20, 0x03, 0x01, 0x00}) + "ab"},
      {"bad call id", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x03, 0x00, 0x00})},
  };
  for (const auto& c : cases) EXPECT_FALSE(DecodeRemoteCall(MsgType::Command, c.body)) << c.what;
  // 70000 bytes do not fit the string's 16-bit count, so encoding fails instead of cutting the
  // text.
  EXPECT_FALSE(EncodeRemoteCall({MsgType::Command, 1, 1, std::string(70000, 'a')}));
}

struct Split {
  std::vector<Frame> frames;
  std::vector<std::string> refusals;
};

// The splitter carries an unfinished frame from one piece to the next. The last piece may be
// shorter, as substr stops at the end; a chunk of zero would loop forever.
Split Feed(FrameSplitter& splitter, const std::string& stream, std::size_t chunk) {
  Split out;
  for (std::size_t at = 0; at < stream.size(); at += chunk) {
    splitter.Feed(
        std::string_view(stream).substr(at, chunk), [&](Frame frame) { out.frames.push_back(std::move(frame)); },
        [&](const std::string& reason) { out.refusals.push_back(reason); });
  }
  return out;
}

TEST(FrameSplitterTest, CutsTheStreamWhateverTheChunksAndSkipsOversizeMessages) {
  const std::string first = Bytes({0x01, 0x02, 0x00, 0x05, 0x00}) + "ab";
  // The slot 00 01 is 256, and with the 4 header bytes the message counts 260 against the cap of
  // 64. The frame after it must still be found, so its body has to be skipped exactly.
  const std::string oversize = Bytes({0x00, 0x00, 0x01, 0x02, 0x00}) + std::string(256, 'z');
  const std::string last = Bytes({0x00, 0x00, 0x00, 35, 0x00});
  const std::string stream = first + oversize + last;
  // Single bytes split every header, 7 is exactly the length of the first frame, and the last size
  // feeds the stream in one go.
  for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{7}, stream.size()}) {
    FrameSplitter splitter(64);
    const Split out = Feed(splitter, stream, chunk);
    ASSERT_EQ(out.frames.size(), 2u) << chunk;
    EXPECT_EQ(out.frames[0].channel, 1);
    EXPECT_EQ(out.frames[0].message, first.substr(1));
    EXPECT_EQ(out.frames[1].message, last.substr(1));
    ASSERT_EQ(out.refusals.size(), 1u);
    EXPECT_EQ(out.refusals[0], "A message of 260 bytes is over the cap of 64 bytes and was dropped");
    EXPECT_FALSE(splitter.Partial());
  }
  FrameSplitter splitter(64);
  // The channel byte and three of the four header bytes: too few even to know the message's type.
  Feed(splitter, first.substr(0, 4), 4);
  EXPECT_TRUE(splitter.Partial());
}

}  // namespace
}  // namespace engine
