#pragma once

#include <memory>

#include "backend/model/questionaire.h"
#include "backend/model/video.h"

// One questionnaire run, handed from its start to every form and back to the caller when it finishes.
struct VideoQuestionaireDTO {
  std::shared_ptr<KestrionCommons::Firebase::Model::Video> video;
  std::shared_ptr<KestrionCommons::Firebase::Model::Questionaire> questionaire;
  bool beforeViewed = false;
  bool isHd = false;
  bool isVR = false;
  bool isSyncPlay = false;
};

using VideoQuestionaireRun = std::shared_ptr<VideoQuestionaireDTO>;
