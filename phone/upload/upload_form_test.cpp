/*
 * Pins down the exact results of the helpers behind an upload: record ids, storage names, mail
 * addresses and the finished mail text. The inputs are fixed, so no network, clock or random
 * source takes part. RecordId takes its GUID source as a function, which is what lets these tests
 * choose the draws.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "phone/upload/record_ids.h"
#include "phone/upload/upload_mail.h"

namespace {

using OrvoMobilePlayer::UI::IsMailAddress;
using OrvoMobilePlayer::UI::Mail;
using OrvoMobilePlayer::UI::MailMessage;
using OrvoMobilePlayer::UI::MailSettings;
using OrvoMobilePlayer::UI::RecordId;
using OrvoMobilePlayer::UI::SafeObjectName;

TEST(RecordIds, ThirteenDigitsInOrderNeverStartingWithZero) {
  struct Case {
    std::vector<std::string> guids;  // drawn in turn
    std::string id;
  };
  // An id is the first 13 decimal digits of a GUID, letters and hyphens skipped, with a leading 0
  // turned into 1: the first GUID yields 0123454678901, hence 1123454678901.
  const Case cases[] = {
      {{"0a1b2c3d-4e5f-4678-9abc-def012345678"}, "1123454678901"},
      {{"12345678-9012-4345-8abc-def000000000"}, "1234567890124"},
      // Too few digits: drawn again.
      {{"abcdefab-cdef-4abc-8def-abcdef123456", "98765432-1098-4765-8abc-def000000000"}, "9876543210984"},
  };
  for (const Case& c : cases) {
    std::size_t next = 0;
    // Once the list is used up its last GUID is repeated, so an extra draw cannot index past the
    // end.
    const std::string id = RecordId([&] { return c.guids[std::min(next++, c.guids.size() - 1)]; });
    EXPECT_EQ(id, c.id) << c.guids.front();
  }
}

TEST(RecordIds, RealDrawsAreThirteenDigitsAndDistinct) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const std::string id = RecordId([] {
      static unsigned n = 0;
      ++n;
      // The twelve zeros guarantee 13 digits in a single draw. For n = 1 the digits run
      // 2654435761, 4, 8, 40503..., which gives the id 2654435761484.
      return std::to_string(n * 2654435761u) + "-ffff-4fff-8fff-" + std::to_string(n * 40503u) + "000000000000";
    });
    ASSERT_EQ(id.size(), 13u) << id;
    EXPECT_NE(id[0], '0');
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 200u);
}

TEST(StorageNames, UserTextCannotMakeAPath) {
  // Replacement is byte by byte: "../../" becomes six underscores, and the two UTF-8 bytes of the
  // u-umlaut become two.
  const std::pair<const char*, const char*> cases[] = {
      {"Barn at dusk", "Barn_at_dusk"},
      {"../../users/en-US/x", "______users_en-US_x"},
      {"a/b\\c%2f", "a_b_c_2f"},
      {"", "item"},
      {"K\xC3\xBChe", "K__he"},
  };
  for (const auto& [text, safe] : cases) EXPECT_EQ(SafeObjectName(text), safe) << text;
  EXPECT_EQ(SafeObjectName(std::string(100, 'x')).size(), 40u);
}

TEST(Mails, AddressesThatCouldBreakTheEnvelopeAreRefused) {
  for (const char* good : {"ada@example.org", "a.b+c@mail.example.co.uk"}) EXPECT_TRUE(IsMailAddress(good)) << good;
  for (const char* bad : {"", "ada", "@example.org", "ada@example", "ada@@example.org", "ada@example.org\r\nRCPT TO:<x@y.z>",
                          "ada @example.org", "<ada@example.org>", "ada@example..org", "a,b@example.org"}) {
    EXPECT_FALSE(IsMailAddress(bad)) << bad;
  }
}

TEST(Mails, TheMessageKeepsTheBodyExactlyWithCrlfLineEnds) {
  MailSettings settings;
  settings.user = "uploads@orvovr.example";
  // CR and LF are each replaced by a space, hence the two spaces before "Bcc" in the expected From
  // line.
  settings.senderName = "OrvoVR\r\nBcc: x@y.z";
  const std::string message = MailMessage(settings, Mail{"ada@example.org", "Approve 360 Image", "Email: a\n Image Name: B \n end"},
                                          "Sun, 27 Dec 2026 03:00:00 +0000");
  EXPECT_NE(message.find("From: \"OrvoVR  Bcc: x@y.z\" <uploads@orvovr.example>\r\n"), std::string::npos) << message;
  EXPECT_NE(message.find("Subject: Approve 360 Image\r\n"), std::string::npos);
  EXPECT_NE(message.find("\r\n\r\nEmail: a\r\n Image Name: B \r\n end\r\n"), std::string::npos);
  EXPECT_EQ(message.find("\nBcc"), std::string::npos) << "no header can be added through the settings";
}

}  // namespace
