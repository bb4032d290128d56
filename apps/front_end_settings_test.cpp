/*
 * Follows configuration values from a JSON file to the settings read from them, and two of the
 * cases on to a mail that a local sink takes or refuses. Loading the file and reading the settings
 * report through the same `error`, so a refusal may come from either step. The two table tests
 * stop at the settings. The two mail tests depend on order: the sink starts first because its port
 * goes into the configuration, a password is stored before the settings are applied, and the form
 * exists before Apply looks for it.
 */
#include "apps/front_end_settings.h"

#include <fstream>
#include <functional>
#include <memory>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/scene.h"
#include "engine/services/app_paths.h"
#include "engine/services/secret_store.h"
#include "localbackend/testing/test_backend.h"
#include "phone/upload/upload_content.h"
#include "testing/engine_harness.h"

namespace orvovr::app {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Every mail setting a sending account needs.
const Json kMail = {{"mailHost", "smtp.example.org"},
                    {"mailUser", "uploads@orvovr.example"},
                    {"mailSenderName", "OrvoVR support"},
                    {"mailApprovalLinkBase", "https://cms.example/images360/"}};

// `values` is a copy, so kMail stays unchanged for the next case. A key in both takes the value of
// `more`, and a new key is added: with {"mailPort", "70000"} the four settings of kMail stay and a
// fifth joins them.
Json With(Json values, const Json& more) {
  values.update(more);
  return values;
}

class FrontEndSettingsTest : public ::testing::Test {
 protected:
  // The settings of a configuration file holding `values`; nothing with `error` set when refused.
  std::optional<FrontEndSettings> Read(const Json& values, std::string& error) {
    // The same file serves every case of a table; opening it for writing drops what the previous
    // case left.
    const fs::path file = harness.cacheFolder() / "configuration.json";
    // An output stream creates no folders, and without the folder the write would fail silently.
    fs::create_directories(file.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before Load opens the file.
    std::ofstream(file) << values.dump();
    AppConfiguration configuration;
    if (!configuration.Load(file, error)) return std::nullopt;
    return FrontEndSettings::Read(configuration, error);
  }
  // A local backend whose mail sink takes mails from its account only.
  localbackend::Server& StartSink() {
    // The sink lives in the fixture, so the returned reference holds until the test ends or
    // StartSink is called again, which would replace the server.
    auto options = localbackend::testing::TestOptions(harness.dataFolder() / "backend");
    // Port 0 lets the system choose a free one; SinkMail asks for it afterwards with SmtpPort().
    options.smtp_port = 0;
    // The same address as mailUser in kMail; if the two differed, the login would fail even with
    // the right password.
    options.smtp_user = "uploads@orvovr.example";
    options.smtp_password = "sink-secret-7";
    sink_ = localbackend::testing::StartTestBackend(std::move(options));
    return *sink_;
  }
  // The settings of the mail block sending to the sink, with `more`.
  Json SinkMail(const Json& more = Json::object()) const {
    return With(With(kMail, {{"mailHost", "127.0.0.1"}, {"mailPort", std::to_string(sink_->SmtpPort())},
                             {"mailSecurity", "none"}}),
                more);
  }
  // An upload form, kept inactive as only its mail steps are used, with the settings applied.
  OrvoMobilePlayer::UI::UploadContent& FormWith(FrontEndSettings& settings) {
    engine::SceneObject& holder = harness.scene().CreateObject("UploadForm");
    // Made inactive before the component is added, so that the form does not wake ahead of its
    // settings. Apply comes last because it works on the components already in the scene.
    holder.SetActive(false);
    auto& form = holder.AddComponent<OrvoMobilePlayer::UI::UploadContent>();
    settings.Apply(harness.scene());
    return form;
  }

  testing_support::EngineHarness harness;
  // Declared after the harness and so destroyed before it, while the harness that gave it its data
  // folder still stands.
  std::unique_ptr<localbackend::Server> sink_;
};

TEST_F(FrontEndSettingsTest, ReadsWhatTheConfigurationGivesAndKeepsTheDefaultsOfWhatItLacks) {
  using Check = std::function<void(const FrontEndSettings&)>;
  // A check is a function of its own, so a failed ASSERT inside it leaves that check alone:
  // `s.mail->` is not read when there is no mail, and the loop goes on to the next case.
  struct Case {
    const char* name;
    Json values;
    Check check;
  };
  const Case cases[] = {
      {"nothing of the front ends", {{"database", "http://127.0.0.1:1/db/"}},
       [](const FrontEndSettings& s) {
         // No mail setting at all is a plain choice and gives no notice, unlike the partial block
         // further down.
         EXPECT_FALSE(s.mail);
         EXPECT_TRUE(s.notices.empty());
         EXPECT_TRUE(s.webPlayer.empty());
         EXPECT_TRUE(s.answers.empty());
         EXPECT_FALSE(s.syncPort);
         EXPECT_FALSE(s.discoveryPort);
       }},
      {"every mail setting, the port left at its default", kMail,
       [](const FrontEndSettings& s) {
         ASSERT_TRUE(s.mail);
         EXPECT_EQ(s.mail->host, "smtp.example.org");
         // kMail names neither port nor security, so 587 here and "starttls" below are the
         // defaults.
         EXPECT_EQ(s.mail->port, 587);
         EXPECT_EQ(s.mail->user, "uploads@orvovr.example");
         EXPECT_EQ(s.mail->senderName, "OrvoVR support");
         EXPECT_EQ(s.mail->approvalLinkBase, "https://cms.example/images360/");
         EXPECT_EQ(s.mail->security, "starttls");
         EXPECT_EQ(s.mailPasswordSecret, OrvoMobilePlayer::UI::kMailPasswordSecret);
         EXPECT_TRUE(s.notices.empty());
       }},
      {"a port, a local sink and a named password entry",
       With(kMail, {{"mailHost", "127.0.0.1"}, {"mailPort", "2525"}, {"mailSecurity", "none"},
                    {"mailPasswordSecret", "orvo.mail-account_1"}}),
       [](const FrontEndSettings& s) {
         ASSERT_TRUE(s.mail);
         EXPECT_EQ(s.mail->port, 2525);
         EXPECT_EQ(s.mail->security, "none");
         EXPECT_EQ(s.mailPasswordSecret, "orvo.mail-account_1");
       }},
      {"a partial mail block", {{"mailHost", "smtp.example.org"}, {"mailPort", "465"}},
       [](const FrontEndSettings& s) {
         // An incomplete block is no refusal: the settings are read, mail stays off and one notice
         // says why. Of the four settings without a default only mailHost is given, so the other
         // three are listed; mailSecurity is absent too but has a default and is not named.
         EXPECT_FALSE(s.mail);
         ASSERT_EQ(s.notices.size(), 1u);
         EXPECT_EQ(s.notices[0],
                   "upload mails are off: the mail settings lack mailUser, mailSenderName, mailApprovalLinkBase");
       }},
      {"the share links' base, the answers' web app and the sync ports",
       {{"webPlayer", "https://watch.example/orvo/"}, {"answers", "http://127.0.0.1:9/macros/s/a/exec"},
        {"syncPort", "7801"}, {"discoveryPort", "47801"}, {"broadcast", "127.255.255.255"}},
       [](const FrontEndSettings& s) {
         EXPECT_EQ(s.webPlayer, "https://watch.example/orvo/");
         EXPECT_EQ(s.answers, "http://127.0.0.1:9/macros/s/a/exec");
         // Comparing an optional with a number is false when it is empty, so this also checks that
         // the port was read.
         EXPECT_EQ(s.syncPort, 7801);
         EXPECT_EQ(s.discoveryPort, 47801);
         EXPECT_EQ(s.broadcast, "127.255.255.255");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const auto settings = Read(c.values, error);
    // In the test's own body an ASSERT ends the whole test, so the first refused case stops the
    // table.
    ASSERT_TRUE(settings) << error;
    c.check(*settings);
  }
}

TEST_F(FrontEndSettingsTest, RefusesAValueThatCannotBeUsedAndAPasswordInTheClear) {
  struct Case {
    Json values;
    // Compared with ends_with, which leaves open what the reason begins with.
    const char* error;  // the end of the reason
  };
  // A port must be a whole number within range with nothing around it: 70000 is above 65535, 0 is
  // refused, and "587 " fails for its trailing space instead of being trimmed. Values are checked
  // even when the mail block is incomplete, as the case with "mailPort" alone shows. webPlayer
  // needs its closing slash, while answers is accepted without one.
  const Case cases[] = {
      {With(kMail, {{"mailPort", "70000"}}), "mailPort is not a port number: 70000"},
      {With(kMail, {{"mailPort", "587 "}}), "mailPort is not a port number: 587 "},
      {{{"mailPort", "0"}}, "mailPort is not a port number: 0"},
      {{{"syncPort", "seven"}}, "syncPort is not a port number: seven"},
      {{{"discoveryPort", "-1"}}, "discoveryPort is not a port number: -1"},
      {With(kMail, {{"mailUser", "uploads at orvovr"}}), "mailUser is not a mail address: uploads at orvovr"},
      {With(kMail, {{"mailSecurity", "none"}}), "the upload mail connection must use STARTTLS"},
      {With(kMail, {{"mailSecurity", "ssl"}}), "mailSecurity is starttls, or none for a mail server on this machine: ssl"},
      {{{"mailPasswordSecret", "../key"}},
       "mailPasswordSecret is not a secret store entry name (letters, digits, '_', '-', '.'): ../key"},
      {{{"webPlayer", "https://watch.example/orvo"}},
       "webPlayer is not an http:// or https:// address ending in \"/\": https://watch.example/orvo"},
      {{{"webPlayer", "watch.example/"}}, "webPlayer is not an http:// or https:// address ending in \"/\": watch.example/"},
      {{{"answers", "file:///tmp/answers"}}, "answers is not an http:// or https:// address: file:///tmp/answers"},
      {{{"broadcast", "everyone"}}, "broadcast is not an IPv4 address: everyone"},
      {With(kMail, {{"mailPassword", "hunter2-secret"}}),
       "\"mailPassword\": a password never stands in the configuration; keep it in the secret store and name its "
       "entry in \"mailPasswordSecret\""},
      {{{"MAIL_PASSWORD", "hunter2-secret"}}, "\"MAIL_PASSWORD\": a password never stands in the configuration; keep it "
                                              "in the secret store and name its entry in \"mailPasswordSecret\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.values.dump());
    // Fresh for each case, so a reason left by the previous one cannot satisfy the check.
    std::string error;
    EXPECT_FALSE(Read(c.values, error));
    EXPECT_TRUE(error.ends_with(c.error)) << error;
    // The other refusals may quote the bad value, but one about a password names just its key,
    // since the reason can end up on a console or in a log.
    EXPECT_EQ(error.find("hunter2"), std::string::npos) << "the refusal repeats the password";
  }
}

// The upload form's mails go to the configured server as the configured account, logged in with the
// password the secret store keeps under the configured entry (the sink refuses any other).
TEST_F(FrontEndSettingsTest, TheUploadFormsMailsLogInWithThePasswordOfTheSecretStore) {
  localbackend::Server& sink = StartSink();
  // Stored before FormWith, because Apply is where the password is looked up. The entry's name is
  // not the default one, so the login also proves that mailPasswordSecret is followed.
  ASSERT_TRUE(engine::SecretStore(engine::AppPaths::configPath(), engine::KeyKeeping::DesktopKeyring)
                  .Set("orvo-upload-mail", "sink-secret-7"));
  std::string error;
  auto settings = Read(SinkMail({{"mailPasswordSecret", "orvo-upload-mail"}}), error);
  ASSERT_TRUE(settings) << error;
  auto& form = FormWith(*settings);
  // The message is evaluated only when the check fails, and then there is a first notice to show.
  EXPECT_TRUE(settings->notices.empty()) << settings->notices[0];

  form.senddevelopmentemail("4821930475512", "Barn at dusk");
  ASSERT_TRUE(harness.RunUntil([&] { return sink.Outbox().size() == 1; }, 30)) << harness.Log().Joined();
  const Json mail = sink.Outbox()[0];
  // The mail goes to the sending account itself, whose owner approves the picture.
  EXPECT_EQ(mail["to"], "uploads@orvovr.example");
  EXPECT_EQ(mail["subject"], "Approve 360 Image");
  EXPECT_EQ(mail["headerFrom"], "\"OrvoVR support\" <uploads@orvovr.example>");
  EXPECT_EQ(mail["body"], "Email: \n Image Name: Barn at dusk \n Use this link to approve: "
                          "https://cms.example/images360/4821930475512");
  // The sink can hold the mail before the form has logged its success, hence a second wait. The
  // search for the password comes after it, so that it covers the log of the whole sending.
  ASSERT_TRUE(harness.RunUntil([&] { return harness.Log().Joined().find("Email sent!") != std::string::npos; }));
  EXPECT_EQ(harness.Log().Joined().find("sink-secret-7"), std::string::npos);
}

// Without the entry in the secret store the account cannot log in: it is said at start, and the
// mail is refused by the server, not sent without a login.
TEST_F(FrontEndSettingsTest, AMissingPasswordEntryIsToldAndTheServerRefusesTheMail) {
  localbackend::Server& sink = StartSink();
  std::string error;
  // No mailPasswordSecret is given, so the default entry name applies, and the notice below must
  // name it.
  auto settings = Read(SinkMail(), error);
  ASSERT_TRUE(settings) << error;
  auto& form = FormWith(*settings);
  ASSERT_EQ(settings->notices.size(), 1u);
  EXPECT_EQ(settings->notices[0], "upload mails log in with no password: the secret store has no entry upload-mail-password");

  form.senddevelopmentemail("4821930475512", "Barn at dusk");
  // An empty outbox proves nothing until the attempt has ended, so the form's error is awaited
  // first.
  ASSERT_TRUE(harness.RunUntil([&] { return harness.Log().Joined().find("Email error: ") != std::string::npos; }, 30));
  EXPECT_TRUE(sink.Outbox().empty());
}

}  // namespace
}  // namespace orvovr::app
