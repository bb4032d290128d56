// Test support: one-colour pictures stored in the local backend as an administrator stores them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "backend/testing/catalogue_fixture.h"
#include "engine/services/texture.h"

namespace headset_testing {

using Rgb = std::array<int, 3>;

// Where the small catalogue's thumbnail of "Cows" and its author's logo are stored.
inline constexpr const char* kCowsThumbObject = "flamelink/media/sized/667_9999_100/Cow.png";
inline constexpr const char* kCowsLogoObject = "flamelink/media/sized/667_9999_100/logo.png";

inline std::string SolidPng(int width, int height, Rgb c) {
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < width * height; ++i) {
    rgba.insert(rgba.end(), {static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]),
                             static_cast<std::uint8_t>(c[2]), 255});
  }
  return engine::Texture(width, height, rgba).EncodeToPNG();
}

// Uploads each picture over the storage endpoint with the token of an administrator made for them.
inline void StorePictures(backend_testing::LocalBackend& backend, const backend_testing::StorageFiles& pictures) {
  const auto admin = backend.server().CreateAdministrator("pictures@example.com", "admin-pass-1");
  ASSERT_FALSE(admin.id_token.empty());
  httplib::Client http("127.0.0.1", backend.server().Port());
  for (const auto& [object, png] : pictures) {
    std::string escaped;
    for (char c : object) escaped += c == '/' ? std::string("%2F") : std::string(1, c);
    const auto reply = http.Post("/v0/b/" + std::string(backend_testing::kBucket) + "/o?name=" + escaped,
                                 {{"Authorization", "Firebase " + admin.id_token}}, png, "image/png");
    ASSERT_TRUE(reply) << "no answer";
    ASSERT_EQ(reply->status, 200) << reply->body;
  }
}

}  // namespace headset_testing
