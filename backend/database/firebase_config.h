#pragma once

#include <filesystem>
#include <string>

#include "engine/core/component.h"

namespace KestrionCommons::Firebase::Config {

// Names the backend endpoints and the web API key. The service roots are settings; no host is built in.
class FirebaseConfig : public engine::Component {
 public:
  std::string identityServiceRoot;  // ends in "/"
  std::string accountServiceRoot;
  std::string tokenServiceRoot;

  virtual std::string GetDBEndPoint() = 0;
  virtual std::string GetDBStorageEndPoint() = 0;
  virtual std::string GetKey() = 0;
  virtual std::string GetDBLoginEndPoint() { return DB_LOGIN_ENDPOINT(); }
  virtual std::string GetDeleteAccountEndPoint() { return DELETE_ACCOUNT_ENDPOINT(); }
  virtual std::string GetDBRegisterEndPoint() { return REGISTER_ENDPOINT(); }
  virtual std::string GetDBResetPasswordEndpoint() { return RESETPASSWORD_ENDPOINT(); }
  virtual std::string GetDBRefreshTokenEndpoint() { return REFRESH_TOKEN(); }

  std::string DB_LOGIN_ENDPOINT() const { return identityServiceRoot + "identitytoolkit/v3/relyingparty/verifyPassword?key="; }
  std::string DELETE_ACCOUNT_ENDPOINT() const { return accountServiceRoot + "v1/accounts:delete?key="; }
  std::string REGISTER_ENDPOINT() const { return identityServiceRoot + "identitytoolkit/v3/relyingparty/signupNewUser?key="; }
  std::string RESETPASSWORD_ENDPOINT() const {
    return identityServiceRoot + "identitytoolkit/v3/relyingparty/getOobConfirmationCode?key=";
  }
  std::string REFRESH_TOKEN() const { return tokenServiceRoot + "v1/token?key="; }

  void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace KestrionCommons::Firebase::Config

// The product's configuration. Its values come from scene data or from a configuration file
// (`configFile`, read when the component is created, before the backend client copies them).
class OrvoVRFirebaseConfig : public KestrionCommons::Firebase::Config::FirebaseConfig {
 public:
  std::string DATABASE_ENDPOINT;
  std::string DB_STORAGE_BASE;
  std::string KEY;
  std::string configFile;

  std::string GetDBEndPoint() override { return DATABASE_ENDPOINT; }
  std::string GetDBStorageEndPoint() override { return DB_STORAGE_BASE; }
  std::string GetKey() override { return KEY; }
  std::string GetDBLoginEndPoint() override { return DB_LOGIN_ENDPOINT() + KEY; }
  std::string GetDeleteAccountEndPoint() override { return DELETE_ACCOUNT_ENDPOINT() + KEY; }
  std::string GetDBRegisterEndPoint() override { return REGISTER_ENDPOINT() + KEY; }
  std::string GetDBResetPasswordEndpoint() override { return RESETPASSWORD_ENDPOINT() + KEY; }
  std::string GetDBRefreshTokenEndpoint() override { return REFRESH_TOKEN() + KEY; }

  // Sets every value from the file. The file lists "database", "storage" (root of the storage
  // service), "bucket", "identity", "account", "token" and "apiKey"; the storage endpoint is
  // storage + "v0/b/" + bucket + "/o/". On failure nothing changes and `error` says why.
  bool LoadConfiguration(const std::filesystem::path& file, std::string& error);

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Awake() override;
};
