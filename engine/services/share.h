// The platform share sheet: hands a text to whatever the desktop offers for sharing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/extension.h"

namespace engine {

// Where a shared text goes.
class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  virtual void ShareText(const std::string& text) = 0;
};

// The desktop has no share sheet: the text goes to the window's clipboard when a window is open, and to
// the log otherwise (headless runs).
class DesktopShareSheet : public ShareSheet {
 public:
  void ShareText(const std::string& text) override;
};

// For tests: keeps every text shared, in order.
class ScriptedShareSheet : public ShareSheet {
 public:
  std::vector<std::string> shared;
  void ShareText(const std::string& text) override { shared.push_back(text); }
};

// The engine's share service: the desktop sheet unless another one is set.
class Share : public EngineExtension {
 public:
  static Share& Current();

  void ShareText(const std::string& text) { sheet().ShareText(text); }
  ShareSheet& sheet();
  // Replaces the sheet and returns it.
  template <class T>
  T& Use(std::unique_ptr<T> sheet) {
    T& set = *sheet;
    sheet_ = std::move(sheet);
    return set;
  }

 private:
  std::unique_ptr<ShareSheet> sheet_;
};

}  // namespace engine
