/*
 * Declares the component that links the video about to play, the questionnaire library and the
 * answer queue. Callers set the video first, then start a run and listen to the two events; the
 * same run object travels through both, so listeners can tell which run ended.
 */
#pragma once

#include <memory>
#include <vector>

#include "backend/spreadsheets/google_sheet_commons.h"
#include "backend/model/questionaire.h"
#include "backend/model/video.h"
#include "backend/spreadsheets/question_data_upload.h"
#include "backend/spreadsheets/questionaire_queue.h"
#include "foundation/custom_event.h"
#include "playback/video_questionaire_dto.h"

// Finds the questionnaire of the current video, announces each run, and stamps and queues the answers
// for the spreadsheet web app. Single instance.
class QuestionaireManager
    : public KestrionCommons::GoogleSheets::Connection::DataSendGenericController<
          KestrionCommons::Firebase::Model::QuestionDataUpload, KestrionCommons::GoogleSheets::Connection::GoogleSheetOrvoVRManager> {
 public:
  using Video = KestrionCommons::Firebase::Model::Video;
  using Questionaire = KestrionCommons::Firebase::Model::Questionaire;
  using QuestionDataUpload = KestrionCommons::Firebase::Model::QuestionDataUpload;

  // Empty until a manager has woken and again after it is destroyed, so callers of Instance must
  // check for null.
  static inline engine::Ref<QuestionaireManager> instance;
  static QuestionaireManager* Instance() { return instance.Get(); }

  CustomEvent<VideoQuestionaireRun> QuestionaireStarted;
  CustomEvent<VideoQuestionaireRun> QuestionaireFinished;
  // Null until SetVideo is called; no run can be looked up without it.
  std::shared_ptr<Video> currentVideo;

  void SetVideo(std::shared_ptr<Video> video) { currentVideo = std::move(video); }
  // True when a run started; the caller then waits for QuestionaireFinished before playing.
  bool StartQuestionaire(bool beforeViewed, bool isHd, bool isVR, bool isSyncPlay);
  // Announces a run that is already filled in, with no lookup or check.
  void StartQuestionaire(VideoQuestionaireRun data);
  std::shared_ptr<Questionaire> GetQuestionaire(const Video& video, bool beforeViewed);
  bool QuestionaireHasVideo(const Video& video, const Questionaire& questionaire, bool beforeViewed);

  void QuestionaireAnswered(VideoQuestionaireRun questionaire, std::vector<std::shared_ptr<QuestionDataUpload>> answered);
  void QuestionaireEnded(VideoQuestionaireRun questionaire);
  // Fires the same event as QuestionaireEnded and queues nothing.
  void QuestionaireDeclined(VideoQuestionaireRun questionaire);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnDestroy() override;
};
