/*
 * Checks the configuration from both sides: what the app's class accepts, changes and writes out,
 * and what the backend's component then derives from that same file. Each test puts its JSON under
 * the harness's cache folder or takes the shipped demo file, loads it, and compares addresses or
 * error texts. The backend component is created as part of an object in the harness's scene.
 */
#include "apps/app_configuration.h"

#include <fstream>

#include <gtest/gtest.h>

#include "backend/database/firebase_config.h"
#include "testing/engine_harness.h"

namespace orvovr::app {
namespace {

namespace fs = std::filesystem;

class AppConfigurationTest : public ::testing::Test {
 protected:
  // Puts a text in a file under the cache folder and returns its path. The stream is a temporary
  // that closes at the end of its statement, so the content is on disk before a test loads it.
  fs::path Write(const std::string& name, const std::string& text) {
    const fs::path file = harness.cacheFolder() / name;
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
    return file;
  }

  testing_support::EngineHarness harness;
};

// The backend's configuration component must accept what the app hands it: one format for both.
TEST_F(AppConfigurationTest, OneBaseServesEveryEndpointTheBackendReads) {
  // All the addresses start on the host "far", so one that UseBackend left behind would show up in
  // the comparisons below.
  const fs::path file = Write("demo.json", R"({"database": "http://far/db/", "storage": "http://far/",
      "bucket": "b.appspot.com", "identity": "http://far/", "account": "http://far/", "token": "http://far/",
      "apiKey": "K", "analytics": "http://far/a", "probe": "http://far/p"})");
  AppConfiguration configuration;
  std::string error;
  ASSERT_TRUE(configuration.Load(file, error)) << error;
  // Nothing has changed since Load, so the loaded path itself must come back and the scratch path
  // is ignored.
  EXPECT_EQ(configuration.BackendFile(harness.cacheFolder() / "unused.json", error), file);
  EXPECT_EQ(configuration.probe(), "http://far/p");

  configuration.UseBackend("http://127.0.0.1:4000/");
  // The "run" folder is part of the scratch path, which BackendFile creates before it writes.
  const fs::path effective = configuration.BackendFile(harness.cacheFolder() / "run" / "backend.json", error);
  ASSERT_EQ(effective, harness.cacheFolder() / "run" / "backend.json") << error;
  EXPECT_EQ(configuration.analytics(), "http://127.0.0.1:4000/analytics/events");
  EXPECT_EQ(configuration.probe(), "http://127.0.0.1:4000/probe");

  auto& config = harness.scene().CreateObject("Backend").AddComponent<OrvoVRFirebaseConfig>();
  ASSERT_TRUE(config.LoadConfiguration(effective, error)) << error;
  EXPECT_EQ(config.GetDBEndPoint(), "http://127.0.0.1:4000/db/");
  // This address joins the new base with the bucket from the loaded file, so it also shows that
  // UseBackend kept the entries it doesn't set. The key checked next is the other one.
  EXPECT_EQ(config.GetDBStorageEndPoint(), "http://127.0.0.1:4000/v0/b/b.appspot.com/o/");
  EXPECT_EQ(config.GetKey(), "K");
  EXPECT_EQ(config.GetDBLoginEndPoint(), "http://127.0.0.1:4000/identitytoolkit/v3/relyingparty/verifyPassword?key=K");
  EXPECT_EQ(config.GetDBRefreshTokenEndpoint(), "http://127.0.0.1:4000/v1/token?key=K");
}

TEST_F(AppConfigurationTest, TheShippedDemoConfigurationIsComplete) {
  AppConfiguration configuration;
  std::string error;
  // APPS_SOURCE_DIR comes from the build, so the test reads the file in the source tree and not a
  // copy.
  ASSERT_TRUE(configuration.Load(fs::path(APPS_SOURCE_DIR) / "config" / "demo.json", error)) << error;
  EXPECT_FALSE(configuration.analytics().empty());
  EXPECT_FALSE(configuration.probe().empty());
  auto& config = harness.scene().CreateObject("Backend").AddComponent<OrvoVRFirebaseConfig>();
  EXPECT_TRUE(config.LoadConfiguration(fs::path(APPS_SOURCE_DIR) / "config" / "demo.json", error)) << error;
}

TEST_F(AppConfigurationTest, RefusesAFileThatIsNotAnObjectOfTexts) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The array parses but is no object, and the second text breaks off after "apiKey", so the parse
  // is discarded; both end in the same message. In the third the number 8790 is refused although
  // the object itself is valid.
  const Case cases[] = {
      {"[1, 2]", "not a JSON object"},
      {R"({"database": "http://x/", "apiKey": )", "not a JSON object"},
      {R"({"database": "http://x/", "port": 8790})", "\"port\" must be a text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const fs::path file = Write("bad.json", c.text);
    AppConfiguration configuration;
    std::string error;
    EXPECT_FALSE(configuration.Load(file, error));
    // The whole message is compared, so the file's path must come first and nothing may follow the
    // reason.
    EXPECT_EQ(error, file.string() + ": " + c.error);
  }
  AppConfiguration configuration;
  std::string error;
  EXPECT_FALSE(configuration.Load(harness.cacheFolder() / "none.json", error));
  // Only the start is compared, which leaves room for further detail after the reason.
  EXPECT_TRUE(error.starts_with((harness.cacheFolder() / "none.json").string() + ": cannot open the file")) << error;
}

}  // namespace
}  // namespace orvovr::app
