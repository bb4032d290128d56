/*
 * Checks playlist parsing and the choice of rendition, the two steps that decide which stream is
 * played. The parsing test feeds literal playlists and compares addresses, sizes and order. The
 * choice test runs a table of playback situations against a fixed bandwidth list in ascending
 * order, the order in which the parser returns its renditions.
 */
#include "engine/media/hls_master.h"

#include <gtest/gtest.h>

#include "engine/media/rendition_choice.h"

namespace engine {
namespace {

TEST(HlsMasterTest, RenditionsComeLowestFirstWithAbsoluteAddresses) {
  // The highest rendition is listed first to prove the sorting. The three addresses are relative,
  // rooted at the host and absolute, and one CODECS value precedes BANDWIDTH so that its quoted
  // comma has to be skipped.
  const char* master =
      "#EXTM3U\r\n#EXT-X-VERSION:3\r\n"
      "#EXT-X-STREAM-INF:BANDWIDTH=1400000,RESOLUTION=1280x640,CODECS=\"avc1.64001f,mp4a.40.2\"\r\nhigh/index.m3u8\r\n"
      "#EXT-X-STREAM-INF:CODECS=\"avc1.64001f,mp4a.40.2\",BANDWIDTH=200000,RESOLUTION=320x160\r\n/root/low.m3u8\r\n"
      "#EXT-X-STREAM-INF:BANDWIDTH=600000\r\nhttp://other.example/mid.m3u8\r\n";
  // The port must survive in resolved addresses while the query must not.
  const auto renditions = ParseHlsMaster(master, "http://host:8/v/master.m3u8?token=t");
  ASSERT_EQ(renditions.size(), 3u);
  EXPECT_EQ(renditions[0].url, "http://host:8/root/low.m3u8");
  EXPECT_EQ(renditions[0].bandwidth, 200000);
  EXPECT_EQ(renditions[0].width, 320);
  EXPECT_EQ(renditions[0].height, 160);
  EXPECT_EQ(renditions[1].url, "http://other.example/mid.m3u8");
  EXPECT_EQ(renditions[2].url, "http://host:8/v/high/index.m3u8");
  EXPECT_EQ(renditions[2].bandwidth, 1400000);

  // A media playlist has the header but no stream lines, and the last text has neither.
  for (const char* notMaster : {"#EXTM3U\n#EXTINF:1.0,\nsegment00.ts\n#EXT-X-ENDLIST\n", "", "BANDWIDTH=5\nx.m3u8"}) {
    EXPECT_TRUE(ParseHlsMaster(notMaster, "http://host/a.m3u8").empty()) << notMaster;
  }
  EXPECT_TRUE(IsHlsPlaylist("http://h/a/master.m3u8?token=x"));
  // The extension at the end of a query does not count.
  EXPECT_FALSE(IsHlsPlaylist("http://h/a/video.mp4?x=.m3u8"));
}

TEST(RenditionChoiceTest, SwitchesDownWhenWaitingAndUpWhenTheBufferHolds) {
  const std::vector<int64_t> bandwidths = {200000, 600000, 1400000};
  // `next` is the expected index into the bandwidths, or nullopt to stay on the current one.
  struct Case {
    const char* what;
    int current;
    double rate;
    bool buffering;
    double aheadMs;
    bool full;
    std::optional<int> next;
  };
  // Going up needs a full buffer or enough playback ahead: 1500 ms is enough and 200 ms is not,
  // while a full buffer counts even with 0 ms ahead. Going down needs a stall: at 300,000 the
  // highest is left only while buffering.
  const Case cases[] = {
      {"nothing measured", 0, 0, false, 5000, true, std::nullopt},
      {"a rate that carries the highest, buffer full", 0, 3'000'000, false, 0, true, 2},
      {"a rate that carries the middle, buffer ahead", 0, 800'000, false, 1500, false, 1},
      {"a higher fit but a thin buffer", 0, 3'000'000, false, 200, false, std::nullopt},
      {"a higher fit while waiting", 0, 3'000'000, true, 0, false, std::nullopt},
      {"the rate fell while waiting", 2, 300'000, true, 0, false, 0},
      {"the rate fell but playback goes on", 2, 300'000, false, 3000, false, std::nullopt},
      {"below the lowest", 0, 100'000, true, 0, false, std::nullopt},
      {"the current one fits", 1, 800'000, true, 0, false, std::nullopt},
  };
  for (const Case& c : cases) {
    RenditionState state{bandwidths, c.current, c.rate, c.buffering, c.aheadMs, c.full};
    EXPECT_EQ(NextRendition(state), c.next) << c.what;
  }
  EXPECT_EQ(FittingRendition(bandwidths, 1.5 * 200000), 0) << "1.5 times the lowest rate keeps the lowest";
  // Rate and buffer would both allow going up, so only the lack of another rendition keeps it in
  // place.
  EXPECT_EQ(NextRendition(RenditionState{{200000}, 0, 1e9, false, 5000, true}), std::nullopt) << "one rendition";
}

}  // namespace
}  // namespace engine
