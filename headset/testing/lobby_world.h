// The headset world with the lobby's scene loaded and its manager at hand, for the lobby pages' tests.
#pragma once

#include <gtest/gtest.h>

#include "headset/lobby/lobby_ui_manager.h"
#include "headset/testing/headset_world.h"

namespace headset_testing {

class LobbyWorld : public HeadsetWorld {
 protected:
  void SetUp() override {
    HeadsetWorld::SetUp();
    if (HasFatalFailure()) return;
    LoadHeadsetScene("lobby.scene.json");
    manager = KestrionCommons::Lobby::LobbyUIManager::Instance();
    ASSERT_NE(manager, nullptr);
  }

  KestrionCommons::Lobby::LobbyUIManager* manager = nullptr;
};

}  // namespace headset_testing
