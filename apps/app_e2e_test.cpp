// The app as a person runs it: the orvovr executable against the local backend, checked from outside.
#include <nlohmann/json.hpp>

#include "apps/app_e2e_fixture.h"
#include "foundation/file_controller.h"

namespace {

using namespace app_testing;

// The demo's two runs: online (sign-in, catalogue, HD download, play, stop), then offline.
TEST_F(AppEndToEnd, DemoScriptOnlineThenOfflineRestart) {
  // Both runs use Args(), and with it the same --home folder, so the offline run finds what this
  // one stored.
  const RunResult online = Run(fs::path(APPS_SOURCE_DIR) / "demo" / "online.script", Args());
  ASSERT_EQ(online.exitCode, 0) << online.output;
  EXPECT_NE(online.output.find("catalogue ready: 5 videos"), std::string::npos) << online.output;

  // The backend saw the sign-in, the sign-in activity and the play, both listed on the user record.
  const auto requests = server_->Requests();
  // Other requests may surround the sign-in, so it is enough that one of them matches.
  EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const localbackend::RequestRecord& r) {
    return r.method == "POST" && r.path == "/identitytoolkit/v3/relyingparty/verifyPassword";
  }));
  const nlohmann::json activities = server_->ReadDatabase(std::string(kContent) + "activity/en-US");
  const nlohmann::json user = server_->ReadDatabase(std::string(kContent) + "users/en-US/" + kDemoUser);
  ASSERT_TRUE(activities.is_object()) << activities.dump();
  // An activity is stored under its own id, and the user record lists only ids. The loop therefore
  // finds the id by text and user first, then looks for it in the user's list.
  for (const std::string wanted : {"Logged in to OrvoVR", "Played Video: Coral reef dive"}) {
    SCOPED_TRACE(wanted);
    std::string key;
    for (const auto& [id, entry] : activities.items()) {
      if (entry.value("activity", "") == wanted && entry.value("userId", "") == kDemoUser) key = id;
    }
    // An empty key means no entry matched; stopping here keeps the lookup below from failing for a
    // less obvious reason.
    ASSERT_FALSE(key.empty()) << activities.dump();
    const auto& listed = user.at("activityLog");
    EXPECT_NE(std::find(listed.begin(), listed.end(), key), listed.end()) << user.dump();
  }

  // The analytics address of the configuration is where the play was reported.
  bool playReported = false;
  for (const auto& received : server_->AnalyticsEvents()) {
    if (received.at("event").value("name", "") == "INTERACTIVE_VIDEO_PLAY") playReported = true;
  }
  EXPECT_TRUE(playReported) << server_->AnalyticsEvents().dump();

  // The file store holds the HD file under the hash of its URL, byte for byte.
  const std::string hdUrl = server_->StorageRoot("orvovr-demo.appspot.com") + "flamelink%2fmedia%2freef_hd.mp4?alt=media";
  // The name is the decimal hash of the complete URL, with its "%2f" escapes and its query,
  // followed by ".mp4". A URL spelled differently would lead to another name, so hdUrl must match
  // the one the app requested exactly.
  const fs::path stored = root_ / "home" / "data" / "files" /
                          (std::to_string(KestrionCommons::Utils::FileController::GetFileCacheKey(hdUrl)) + ".mp4");
  ASSERT_TRUE(fs::exists(stored)) << stored;
  EXPECT_EQ(ReadAll(stored),
            ReadAll(fs::path(ORVOVR_DEMO_MEDIA_DIR) / "storage/orvovr-demo.appspot.com/flamelink/media/reef_hd.mp4"));

  // From here on the address in --backend leads nowhere, so whatever the second run shows must
  // come from the device.
  server_->Stop();
  const RunResult offline = Run(fs::path(APPS_SOURCE_DIR) / "demo" / "offline.script", Args());
  ASSERT_EQ(offline.exitCode, 0) << offline.output;
  EXPECT_NE(offline.output.find("signed-in user restored from this device: demo@orvovr.local"), std::string::npos);
  EXPECT_NE(offline.output.find("offline, the catalogue comes from this device: 5 videos"), std::string::npos)
      << offline.output;
  EXPECT_NE(offline.output.find("playing Coral reef dive, served from this device"), std::string::npos);
  EXPECT_NE(offline.output.find(" / 0:03 ["), std::string::npos) << offline.output;  // a position line

  // Whatever the app wrote under its folders is readable by its user alone (the log holds the e-mail).
  for (const auto& entry : fs::recursive_directory_iterator(root_ / "home")) {
    if (!entry.is_regular_file()) continue;
    // The mask covers the bits of group and others: a file with mode 0644 leaves 0044 and fails,
    // one with 0600 leaves nothing and passes.
    const auto others = fs::perms::group_all | fs::perms::others_all;
    EXPECT_EQ(entry.status().permissions() & others, fs::perms::none) << entry.path();
  }

  // Neither the console nor the log shows a key, a token query or a password field.
  const std::string everything = online.output + offline.output + ReadAll(LogFile());
  // The closing quote in the third text matters: it matches "orvovr-demo" where a quoted value
  // ends, but not the bucket name "orvovr-demo.appspot.com", which may appear.
  for (const std::string& secret : {std::string(server_->ApiKey()), std::string("auth="), std::string("orvovr-demo\""),
                                   std::string("\"password\""), std::string("idToken")}) {
    EXPECT_EQ(everything.find(secret), std::string::npos) << secret;
  }
}

TEST_F(AppEndToEnd, AFailingStepEndsTheAppWithExitCodeOne) {
  // The sign-in is the script's second line, which is the number the message must give.
  const RunResult run = RunScript("wait-online\nsign-in demo@orvovr.local wrong-password\nquit\n");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("script: failed at line 2: sign-in failed: Invalid password. Please try again."),
            std::string::npos)
      << run.output;
  // The failure message alone wouldn't rule out that the app also announced a signed-in user.
  EXPECT_EQ(run.output.find("signed in: demo"), std::string::npos) << run.output;
}

TEST_F(AppEndToEnd, StopSignalEndsCleanlyAndTheCatalogueStaysOnTheDevice) {
  {
    // This run gets no script, so the signal is what ends it. The braces end the process object's
    // life before the backend stops; if an assertion leaves early, its destructor kills the app.
    AppProcess app(Args(), root_ / "signal.out");
    // The signal has to wait for the catalogue, because the offline run below needs it to be on
    // the device already.
    ASSERT_TRUE(app.WaitForOutput("catalogue ready:", 60)) << app.Output();
    app.Signal(SIGTERM);
    // Wait gives -1 for a process that a signal killed, so 0 shows that the app caught SIGTERM and
    // exited by itself.
    EXPECT_EQ(app.Wait(30), 0) << app.Output();
    EXPECT_NE(app.Output().find("stopping on a signal"), std::string::npos) << app.Output();
    EXPECT_NE(app.Output().find("preferences saved"), std::string::npos) << app.Output();
  }
  server_->Stop();
  const RunResult offline = RunScript("expect-offline 1\ncatalogue\nquit\n");
  EXPECT_EQ(offline.exitCode, 0) << offline.output;
  EXPECT_NE(offline.output.find("offline, the catalogue comes from this device: 5 videos"), std::string::npos)
      << offline.output;
}

TEST_F(AppEndToEnd, RefusesToStartOnABadConfigurationOrScript) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* shown;
  };
  // This file is a valid object of texts, so it gets past the JSON checks and is refused for the
  // entries it lacks.
  const fs::path partial = Write("partial.json", R"({"database": "http://127.0.0.1:1/db/"})");
  const fs::path garbage = Write("garbage.json", "database=http://x/");
  // The port, broadcast and mail cases start from the complete demo file. Each step repairs or
  // removes the previous bad entry before it adds the next, so the message can be tied to a single
  // entry.
  nlohmann::json wide = nlohmann::json::parse(ReadAll(fs::path(APPS_SOURCE_DIR) / "config" / "demo.json"));
  wide["broadcast"] = "every device";
  const fs::path badBroadcast = Write("broadcast.json", wide.dump());
  wide["broadcast"] = "127.255.255.255";
  // One above 65535 is already too high for a port; 70000 is well beyond it.
  wide["discoveryPort"] = "70000";
  const fs::path badPort = Write("port.json", wide.dump());
  wide.erase("discoveryPort");
  wide["syncPort"] = "0";
  const fs::path badSyncPort = Write("sync-port.json", wide.dump());
  wide.erase("syncPort");
  wide.update({{"mailHost", "smtp.example.org"}, {"mailUser", "uploads@orvovr.example"}});
  // The space inside tests that the whole text must be a number, not just the "58" it starts with.
  wide["mailPort"] = "58 7";
  const fs::path badMailPort = Write("mail-port.json", wide.dump());
  wide["mailPort"] = "587";
  // Load refuses this by the key's name, whatever the value is.
  wide["mailPassword"] = "in-the-clear";
  const fs::path clearPassword = Write("mail-password.json", wide.dump());
  // The unknown command is on the second line, after a valid one, so the message must carry the
  // right line number.
  const fs::path badScript = Write("bad.script", "wait-online\nfly to the moon\n");
  // If a bad configuration were accepted, this script would end the app at once with another exit
  // code instead of letting it run until the time limit.
  const fs::path goodScript = Write("good.script", "quit\n");
  const std::string home = (root_ / "home").string();
  const Case cases[] = {
      {"missing keys", {"--config", partial.string(), "--home", home, "--script", goodScript.string()},
       "configuration: " },
      {"not JSON", {"--config", garbage.string(), "--home", home, "--script", goodScript.string()},
       "not a JSON object"},
      {"broadcast not an address", {"--config", badBroadcast.string(), "--home", home, "--script", goodScript.string()},
       "configuration: broadcast is not an IPv4 address: every device"},
      {"discovery port out of range", {"--config", badPort.string(), "--home", home, "--script", goodScript.string()},
       "configuration: discoveryPort is not a port number: 70000"},
      {"sync port zero", {"--config", badSyncPort.string(), "--home", home, "--script", goodScript.string()},
       "configuration: syncPort is not a port number: 0"},
      {"mail port not a number", {"--config", badMailPort.string(), "--home", home, "--script", goodScript.string()},
       "configuration: mailPort is not a port number: 58 7"},
      {"mail password in the clear", {"--config", clearPassword.string(), "--home", home, "--script", goodScript.string()},
       "\"mailPassword\": a password never stands in the configuration"},
      {"bad script", {"--config", (fs::path(APPS_SOURCE_DIR) / "config" / "demo.json").string(), "--home", home,
                      "--script", badScript.string()},
       "line 2: unknown command fly"},
      {"unknown flag", {"--fullscreen", "yes"}, "unknown option --fullscreen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one output file. Each start empties it, so a text found there belongs to the
    // current case.
    AppProcess app(c.args, root_ / "refused.out");
    // Code 2 stands for a refused start, apart from the 1 of a script step that fails while
    // running and the -1 that Wait gives on a timeout.
    EXPECT_EQ(app.Wait(kRunSeconds), 2) << app.Output();
    EXPECT_NE(app.Output().find(c.shown), std::string::npos) << app.Output();
  }
}

}  // namespace
