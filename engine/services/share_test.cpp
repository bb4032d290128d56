/*
 * Checks where a shared text ends up: in the log by default when no window is open, and only in
 * the scripted sheet once that one is set.
 */
#include "engine/services/share.h"

#include <gtest/gtest.h>

#include "testing/engine_harness.h"

namespace {

TEST(Share, HeadlessTheDesktopSheetWritesTheTextToTheLog) {
  testing_support::EngineHarness harness;
  engine::Share::Current().ShareText("Watch \"Reef\" on OrvoVR.");
  EXPECT_TRUE(harness.Log().Contains("Shared: Watch \"Reef\" on OrvoVR."));
}

TEST(Share, AScriptedSheetKeepsTheTextsInOrderAndNothingReachesTheLog) {
  testing_support::EngineHarness harness;
  // The reference stays valid because Use moves the owning pointer, not the sheet.
  auto& sheet = engine::Share::Current().Use(std::make_unique<engine::ScriptedShareSheet>());
  engine::Share::Current().ShareText("one");
  engine::Share::Current().ShareText("two");
  EXPECT_EQ(sheet.shared, (std::vector<std::string>{"one", "two"}));
  EXPECT_FALSE(harness.Log().Contains("Shared:"));
}

}  // namespace
