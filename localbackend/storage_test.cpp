/*
 * Runs a live server over HTTP and checks what a client sees of uploaded objects, and in one test
 * which files they leave on disk. For each StorageTest the fixture starts a server on its own
 * scratch folder and makes an administrator, whose token Upload sends; results are then read back
 * through Client(). That client sends paths exactly as written, so names must be given already
 * escaped. Several refusal tests also ask for the object afterwards, since an error status alone
 * would not prove that nothing was stored. The last test calls the name decoder directly, with no
 * server.
 */
#include <gtest/gtest.h>

#include <regex>

#include "storage.h"
#include "test_fixture.h"

namespace localbackend::testing {
namespace {

// A repeatable pattern running 7, 138, 18, ... that repeats only after 251 bytes. That period
// shares no factor with power-of-two block sizes, so a block lost, repeated or swapped in transfer
// changes the content instead of matching by chance. Zero bytes occur too, which would expose code
// treating content as a C string.
std::string Bytes(std::size_t n) {
  std::string bytes(n, '\0');
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>((i * 131 + 7) % 251);
  return bytes;
}

class StorageTest : public ServerTest {
 protected:
  void SetUp() override {
    // Must come first: server_ is null until this call.
    StartServer();
    // The protocol tests upload anywhere, as the administrator; who may replace what is tested apart.
    account_ = server_->CreateAdministrator("uploader@example.com", "secret1");
  }

  // The name and bucket go into the URL untouched, so callers choose the exact escapes under test.
  // The token is read from account_ on each call, so a test that restarts the server can assign a
  // new account and keep using this helper.
  httplib::Result Upload(const std::string& escaped_name, const std::string& bytes,
                         const std::string& content_type = "image/png", const std::string& bucket = "demo-bucket") {
    httplib::Headers headers = {{"Authorization", "Firebase " + account_.id_token}};
    return Client().Post(("/v0/b/" + bucket + "/o?name=" + escaped_name).c_str(), headers, bytes, content_type);
  }

  TestAccount account_;
};

TEST_F(StorageTest, UploadThenMetadataAndContent) {
  const std::string bytes = Bytes(70000);
  auto uploaded = Upload("flamelink%2fmedia%2fCow.png", bytes);
  ASSERT_EQ(uploaded->status, 200) << uploaded->body;
  const Json metadata = Body(uploaded);
  EXPECT_EQ(metadata["name"], "flamelink/media/Cow.png");
  EXPECT_EQ(metadata["bucket"], "demo-bucket");
  // The size is a JSON string, not a number; comparing with 70000 would fail.
  EXPECT_EQ(metadata["size"], "70000");
  EXPECT_EQ(metadata["contentType"], "image/png");
  // value() throws if a field is present but not a string, so this also requires "generation" to
  // be text.
  for (const char* field : {"md5Hash", "timeCreated", "updated", "downloadTokens", "generation"}) {
    EXPECT_FALSE(metadata.value(field, "").empty()) << field;
  }

  auto read = Client().Get("/v0/b/demo-bucket/o/flamelink%2fmedia%2fCow.png");
  ASSERT_EQ(read->status, 200);
  // Compares the whole document: a plain read must not change the token, the times or the
  // generation given in the upload's reply.
  EXPECT_EQ(Body(read), metadata);
  // Hex digits of either case, as the app and other clients escape.
  EXPECT_EQ(Body(Client().Get("/v0/b/demo-bucket/o/flamelink%2Fmedia%2FCow.png")), metadata);

  auto content = Client().Get("/v0/b/demo-bucket/o/flamelink%2fmedia%2fCow.png?alt=media");
  ASSERT_EQ(content->status, 200);
  EXPECT_EQ(content->body, bytes);
  EXPECT_EQ(content->get_header_value("Content-Type"), "image/png");

  // The token is optional, as the download above shows, but one that is sent has to match.
  const std::string token = metadata["downloadTokens"];
  EXPECT_EQ(Client().Get(("/v0/b/demo-bucket/o/flamelink%2fmedia%2fCow.png?alt=media&token=" + token).c_str())->status,
            200);
  EXPECT_EQ(Client().Get("/v0/b/demo-bucket/o/flamelink%2fmedia%2fCow.png?alt=media&token=wrong")->status, 403);
}

// The base64 covers the 16 raw digest bytes, giving 24 characters with padding; encoding the 32
// hex digits would give a longer text.
TEST_F(StorageTest, Md5IsTheBase64DigestOfTheBytes) {
  // md5("abc") = 900150983cd24fb0d6963f7d28e17f72
  EXPECT_EQ(Body(Upload("abc.txt", "abc", "text/plain"))["md5Hash"], "kAFQmDzST7DWlj99KOF/cg==");
}

TEST_F(StorageTest, RangedDownloads) {
  const std::string bytes = Bytes(1000);
  ASSERT_EQ(Upload("v.mp4", bytes, "video/mp4")->status, 200);
  struct Case {
    std::string range;
    int status;
    std::string body;
    std::string content_range;
  };
  // With 1000 bytes the last offset is 999. "-5" means the final five bytes, so it starts at 1000
  // - 5 = 995; an end of 5000 is cut to 999; a start of 1000 is just past the end and gets 416,
  // with only the total in Content-Range.
  const std::vector<Case> cases = {
      {"bytes=0-9", 206, bytes.substr(0, 10), "bytes 0-9/1000"},
      {"bytes=990-", 206, bytes.substr(990), "bytes 990-999/1000"},
      {"bytes=-5", 206, bytes.substr(995), "bytes 995-999/1000"},
      {"bytes=500-5000", 206, bytes.substr(500), "bytes 500-999/1000"},
      {"bytes=1000-", 416, "", "bytes */1000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.range);
    auto reply = Client().Get("/v0/b/demo-bucket/o/v.mp4?alt=media", {{"Range", c.range}});
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, c.status);
    if (c.status == 206) {
      EXPECT_EQ(reply->body, c.body);
    } else {
      // An unsatisfiable range is answered with a JSON error, so the case's empty body is not
      // compared.
      EXPECT_EQ(Body(reply)["error"]["code"], 416);
    }
    EXPECT_EQ(reply->get_header_value("Content-Range"), c.content_range);
  }
}

TEST_F(StorageTest, NamesAreDecodedAsTheAppEncodesThem) {
  // In the upload's name query "+" is a space; in an object path it is a plus sign and a space is
  // "%20". The e-acute arrives as its UTF-8 bytes.
  ASSERT_EQ(Upload("my+caf%c3%a9%2bmore.png", "x")->status, 200);
  // The upload's "+" became a space and its "%2b" a real plus, so the stored name has one of each.
  EXPECT_EQ(Body(Client().Get("/v0/b/demo-bucket/o/my%20caf%c3%a9%2bmore.png"))["name"], "my caf\xc3\xa9+more.png");
  EXPECT_EQ(Client().Get("/v0/b/demo-bucket/o/my%20caf%C3%A9+more.png?alt=media")->body, "x");
  EXPECT_EQ(Client().Get("/v0/b/demo-bucket/o/my+caf%c3%a9+more.png?alt=media")->status, 404)
      << "a plus in a path is not a space";
}

TEST_F(StorageTest, HostileNamesAreRefusedAndNoNameBecomesAPath) {
  // Covers parent and single-dot segments, a leading slash, a broken escape, control characters,
  // and bytes that are not UTF-8. "%c0%af" is an overlong encoding of a slash, which a lax decoder
  // could turn into a separator.
  for (const char* escaped_text : {"..%2f..%2fetc%2fpasswd", "%2fabsolute", "a%2f..%2fb", "..", "a%2f.%2fb",
                                    "bad%zzescape", "%00nul", "line%0abreak", "no%ffutf8", "overlong%c0%af"}) {
    const std::string escaped = escaped_text;
    SCOPED_TRACE(escaped);
    auto up = Upload(escaped, "evil");
    EXPECT_EQ(up->status, 400);
    EXPECT_EQ(Body(up)["error"]["message"], "Invalid object name");
    // Reading gives 400 rather than 404: the name is refused before it counts as merely absent.
    EXPECT_EQ(Client().Get(("/v0/b/demo-bucket/o/" + escaped).c_str())->status, 400);
  }
  // Dots inside a segment are a name, not a way out.
  EXPECT_EQ(Upload("a..b%2f...%2f.hidden", "fine")->status, 200);
  EXPECT_EQ(Client().Get("/v0/b/demo-bucket/o/a..b%2f...%2f.hidden?alt=media")->body, "fine");

  const std::regex stored_file("[0-9a-f]{64}(\\.json|-[0-9]+\\.bin)");
  std::size_t files = 0;
  // Walks the whole scratch folder, not just the storage folder, so a file that landed elsewhere
  // inside it under a hostile name is caught too.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(name.find("passwd"), std::string::npos);
    EXPECT_EQ(name.find("evil"), std::string::npos);
    if (entry.path().parent_path().filename() == "storage") {
      EXPECT_TRUE(std::regex_match(name, stored_file)) << name;
      ++files;
    }
  }
  // Only one upload was accepted, and it leaves one metadata file and one content file.
  EXPECT_EQ(files, 2u);
}

TEST_F(StorageTest, EachBucketIsItsOwnNamespace) {
  ASSERT_EQ(Upload("same.png", "one", "image/png", "bucket-a")->status, 200);
  ASSERT_EQ(Upload("same.png", "two", "image/png", "bucket-b")->status, 200);
  EXPECT_EQ(Client().Get("/v0/b/bucket-a/o/same.png?alt=media")->body, "one");
  EXPECT_EQ(Client().Get("/v0/b/bucket-b/o/same.png?alt=media")->body, "two");
  EXPECT_EQ(Client().Get("/v0/b/bucket-c/o/same.png")->status, 404);
}

TEST_F(StorageTest, ReplacingAnObjectServesTheNewBytes) {
  ASSERT_EQ(Upload("p.png", "first")->status, 200);
  ASSERT_EQ(Upload("p.png", "second!")->status, 200);
  EXPECT_EQ(Client().Get("/v0/b/demo-bucket/o/p.png?alt=media")->body, "second!");
  // "second!" has 7 bytes and "first" 5, so metadata left over from the first upload would show.
  EXPECT_EQ(Body(Client().Get("/v0/b/demo-bucket/o/p.png"))["size"], "7");
}

TEST_F(StorageTest, MissingObjectIs404) {
  auto reply = Client().Get("/v0/b/demo-bucket/o/nothing.png");
  EXPECT_EQ(reply->status, 404);
  EXPECT_EQ(Body(reply)["error"]["code"], 404);
  EXPECT_EQ(Client().Get("/v0/b/demo-bucket/o/nothing.png?alt=media")->status, 404);
}

TEST_F(StorageTest, ARefusedUploadDoesNotSpoilTheNextRequestOnItsConnection) {
  // One kept-alive connection, as the app's client reuses it: the refused body is never read.
  httplib::Client client("127.0.0.1", server_->Port());
  // Both posts share this client. Body bytes left unread ahead of the second request would be
  // parsed as its start, and it would not get 200.
  client.set_keep_alive(true);
  const std::string body(64 * 1024, 'x');
  EXPECT_EQ(client.Post("/v0/b/demo-bucket/o?name=flamelink/media/a.png", {{"Authorization", "Firebase forged"}}, body,
                        "image/png")->status,
            401);
  EXPECT_EQ(client.Post("/v0/b/demo-bucket/o?name=flamelink/media/a.png",
                        {{"Authorization", "Firebase " + account_.id_token}}, body, "image/png")->status,
            200);
}

TEST_F(StorageTest, UploadsNeedAValidToken) {
  // No token at all gives 403, while a token that does not verify gives 401.
  EXPECT_EQ(Client().Post("/v0/b/demo-bucket/o?name=anon.png", "x", "image/png")->status, 403);
  EXPECT_EQ(Client()
                .Post("/v0/b/demo-bucket/o?name=anon.png", {{"Authorization", "Firebase forged"}}, "x", "image/png")
                ->status,
            401);
  EXPECT_EQ(Client().Get("/v0/b/demo-bucket/o/anon.png")->status, 404);
  // The "?auth=" form works as well.
  EXPECT_EQ(Client().Post(("/v0/b/demo-bucket/o?name=anon.png&auth=" + account_.id_token).c_str(), "x", "image/png")
                ->status,
            200);
  // One second past an hour: the token made in SetUp has expired and is treated like a forged one.
  clock_.Advance(std::chrono::seconds(3601));
  EXPECT_EQ(Upload("late.png", "x")->status, 401);
}

TEST_F(StorageTest, LargeUploadsStreamPastTheJsonBodyLimitButNotTheUploadLimit) {
  // The body limit is 1 KiB and the upload limit 8 MiB, so 6 MiB passes only if uploads are exempt
  // from the first, and 9 MiB exceeds both.
  Options options = DefaultOptions();
  options.body_limit = 1024;
  options.upload_limit = 8u << 20;
  StartServer(options);
  // Upload would otherwise send the token issued by the server just replaced.
  account_ = server_->CreateAdministrator("big@example.com", "secret1");
  const std::string big = Bytes(6u << 20);
  auto up = Upload("big.bin", big, "application/octet-stream");
  ASSERT_EQ(up->status, 200);
  EXPECT_EQ(Body(up)["size"], std::to_string(big.size()));
  EXPECT_EQ(Client().Get("/v0/b/demo-bucket/o/big.bin?alt=media")->body, big);

  auto too_big = Upload("huge.bin", Bytes(9u << 20), "application/octet-stream");
  // The refusal has to arrive as a reply, not as a dropped connection; this also guards the
  // dereference below.
  ASSERT_TRUE(too_big);
  EXPECT_EQ(too_big->status, 413);
  EXPECT_EQ(Client().Get("/v0/b/demo-bucket/o/huge.bin")->status, 404);
}

TEST_F(StorageTest, OnlyTheSimpleUploadIsTaken) {
  auto reply = Client().Post("/v0/b/demo-bucket/o?name=m.png&uploadType=resumable",
                             {{"Authorization", "Firebase " + account_.id_token}}, "x", "image/png");
  EXPECT_EQ(reply->status, 400);
  EXPECT_EQ(Client().Get("/v0/b/demo-bucket/o/m.png")->status, 404);
}

// Metadata is JSON, and nlohmann::json throws when it serializes a string that is not UTF-8, so
// such text has to be stopped before storing. A bad bucket counts as not found, a bad content type
// as a bad request.
TEST_F(StorageTest, TextsTheMetadataCannotHoldAreRefusedAndNothingIsStored) {
  auto bucket = Upload("m.png", "x", "image/png", "no%ffutf8");
  EXPECT_EQ(bucket->status, 404);
  auto type = Upload("m.png", "x", "image/\xff");
  EXPECT_EQ(type->status, 400);
  EXPECT_EQ(Body(type)["error"]["message"], "Invalid content type");
  EXPECT_EQ(Client().Get("/v0/b/demo-bucket/o/m.png")->status, 404);
  // Non-ASCII text is fine as long as it is valid UTF-8.
  EXPECT_EQ(Upload("m.png", "x", "image/png; name=caf\xc3\xa9")->status, 200);
}

// The flag affects only a literal "+"; percent escapes decode either way. An empty name, an escape
// cut short after one digit and a name of 1025 bytes all yield nothing.
TEST(ObjectNameTest, DecodingRules) {
  EXPECT_EQ(Storage::DecodeObjectName("a+b%2Fc%2fd", true), "a b/c/d");
  EXPECT_EQ(Storage::DecodeObjectName("a+b", false), "a+b");
  EXPECT_EQ(Storage::DecodeObjectName("", true), std::nullopt);
  EXPECT_EQ(Storage::DecodeObjectName("a%2", true), std::nullopt);
  EXPECT_EQ(Storage::DecodeObjectName(std::string(1025, 'a'), true), std::nullopt);
}

}  // namespace
}  // namespace localbackend::testing
