#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace orvovr::app {

// The app's configuration file: the backend's own format ("database", "storage", "bucket", "identity",
// "account", "token", "apiKey", read by the backend's configuration component) and optional entries
// of the app: "analytics" (the events address), "probe" (the connectivity page), "answers" (the web
// app taking the questionnaire answers), "webPlayer" (the share links' base, ending in "/"), the sync
// group's "broadcast" (the IPv4 address discovery sends to, e.g. loopback's 127.255.255.255 on one
// machine), "discoveryPort" (the UDP port it sends to and listens on) and "syncPort" (the TCP port
// the host listens on and its devices connect to), and the upload mails' "mailHost", "mailPort", "mailUser", "mailSenderName",
// "mailApprovalLinkBase", "mailSecurity" and "mailPasswordSecret" (the secret store's entry holding
// the account password: the password itself never stands in the file). Ports are decimal texts.
class AppConfiguration {
 public:
  // The file as it is; false (and `error`) when it is missing, not a JSON object of texts, or holds a
  // password.
  bool Load(const std::filesystem::path& file, std::string& error);

  // Every service root from one base, laid out as the local backend serves them.
  void UseBackend(const std::string& baseUrl);

  // The file the backend component reads: the loaded file itself, or after UseBackend the values
  // written to `scratch`. Empty (and `error`) when the scratch file cannot be written.
  std::filesystem::path BackendFile(const std::filesystem::path& scratch, std::string& error) const;

  std::string analytics() const { return Text("analytics"); }
  std::string probe() const { return Text("probe"); }
  std::string broadcast() const { return Text("broadcast"); }
  // The entry's text; empty when it is absent.
  std::string Text(const char* key) const;

 private:
  std::filesystem::path file_;
  nlohmann::ordered_json values_;
  bool changed_ = false;
};

}  // namespace orvovr::app
