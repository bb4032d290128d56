// The scene's quests manager as the scenario store hears it, without the quest classes above the backend.
#pragma once

#include <functional>

#include "backend/model/stored_quest.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace KestrionCommons::QuestsSystem {

class QuestsCreatedSource : public engine::Component {
 public:
  using Handler = std::function<void(const CompletedQuestsDTO&)>;

  // The live quests manager of the scenario scene, if any.
  static QuestsCreatedSource* Current() { return current_.Get(); }

  // Calls `handler` with the summary of every QuestsCreated, for as long as `listener` lives.
  virtual void ListenToQuestsCreated(engine::Object& listener, Handler handler) = 0;

 protected:
  // The manager that became the scene's single instance names itself here.
  static void SetCurrent(QuestsCreatedSource& source) { current_ = engine::Ref<QuestsCreatedSource>(source); }

 private:
  static inline engine::Ref<QuestsCreatedSource> current_;
};

}  // namespace KestrionCommons::QuestsSystem
