/*
 * Builds a page of options from one sheet row and keeps track of the one picked. LoadQuestions
 * clears the toggle group, copies the template once per option, shuffles the copies if asked and
 * then letters them. Each copy reports its selection to OnAnswerSelected, which stores it in
 * selected. The reset and marking methods work on the option list from the last load, skipping
 * references that have gone empty.
 */
#include "vr/activities/boards/questions_page.h"

#include <algorithm>
#include <cctype>

#include "engine/core/scene_object.h"
#include "engine/data/fields_copy.h"

QuestionsPage::QuestionsPage() : engine_(std::random_device{}()) {
  // Both ends are included, so (0, 2) can give 0, 1 or 2.
  random = [this](int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); };
}

void QuestionsPage::Fields(engine::FieldVisitor& v) {
  v.Field("titleText", titleText);
  v.Field("toggleGroup", toggleGroup);
  v.Field("optionButtonTemplate", optionButtonTemplate);
  v.Field("randomQuestions", randomQuestions);
  v.Field("hideSubtitle", hideSubtitle);
  v.Field("pageNumber", pageNumber);
}

std::vector<ActivityOptionbutton*> QuestionsPage::OptionButtons() const {
  std::vector<ActivityOptionbutton*> list;
  for (const auto& ref : optionbuttons) {
    if (ref) list.push_back(ref.Get());
  }
  return list;
}

void QuestionsPage::LoadQuestions(const Row* row, engine::Color colour) {
  if (row == nullptr || !toggleGroup) return;
  engine::Transform& group = toggleGroup->transform();
  while (group.childCount() > 0) engine::DestroyImmediate(group.GetChild(0).sceneObject());
  // The old options have just been destroyed, so the references to them and the selection must go
  // too.
  optionbuttons.clear();
  selected.Reset();
  if (row->size() > 2 && titleText) {
    titleText->SetText((*row)[2]);
    if (hideSubtitle) titleText->sceneObject().SetActive(false);
  }
  // Columns 0 to 2 hold the id, the next question's id and the text; options start at column 3. A
  // shorter row gives a page without options.
  for (std::size_t i = 3; i < row->size() && optionButtonTemplate; ++i) {
    engine::SceneObject& copy = engine::Instantiate(*optionButtonTemplate, &group);
    copy.transform().SetLocalPosition({});
    copy.transform().SetLocalRotation(engine::Quaternion::identity());
    copy.SetActive(true);
    if (auto* option = copy.GetComponent<ActivityOptionbutton>()) {
      option->SetQuestionText((*row)[i], toggleGroup.Get(), colour, row->size() > 1 ? (*row)[1] : "");
      option->ButtonSelected.AddListener(this, &QuestionsPage::OnAnswerSelected);
      optionbuttons.emplace_back(option);
    }
    if (i >= 4 && randomQuestions && random) {
      // The newest copy sits last and is moved to a random place among those made so far. For i =
      // 5 it is child 2 and lands at 0, 1 or 2. Only the siblings move; optionbuttons keeps the
      // row's order.
      const int made = static_cast<int>(i) - 3;
      if (made < group.childCount()) group.GetChild(made).SetSiblingIndex(random(0, group.childCount() - 1));
    }
  }
  // An empty cell or "Null" means that no question follows, and leaves nextQuestionId as it was.
  if (row->size() > 1 && !(*row)[1].empty() && (*row)[1] != "Null") nextQuestionId = (*row)[1];
  // Comes after the shuffle, so the letters run from top to bottom whatever the order of the
  // options.
  SetQuestionLetters();
}

void QuestionsPage::SetQuestionLetters() {
  if (!toggleGroup) return;
  engine::Transform& group = toggleGroup->transform();
  for (int p = 0; p < group.childCount(); ++p) {
    auto* option = group.GetChild(p).sceneObject().GetComponent<ActivityOptionbutton>();
    if (option == nullptr) continue;
    const std::string label = static_cast<std::size_t>(p) < kLetters.size()
                                  ? std::string(1, static_cast<char>(std::toupper(kLetters[p])))
                                  : std::to_string(p + 1);
    option->SetTitle(label);
  }
}

void QuestionsPage::DisableToggles() {
  // Destroys the group component, not its object. LoadQuestions and SetQuestionLetters return
  // early once the group is gone.
  if (toggleGroup) engine::DestroyImmediate(*toggleGroup);
}

void QuestionsPage::HideTitle() {
  if (titleText) titleText->sceneObject().SetActive(false);
}

void QuestionsPage::ResetOptionsToggle() {
  for (ActivityOptionbutton* option : OptionButtons()) option->ResetToggles();
  selected.Reset();
}

void QuestionsPage::ResetOptionsOverlays() {
  for (ActivityOptionbutton* option : OptionButtons()) option->ResetOverlay();
}

void QuestionsPage::SetOptionsCorrect(const std::vector<std::string>& answers) {
  for (ActivityOptionbutton* option : OptionButtons()) {
    if (std::find(answers.begin(), answers.end(), option->Answer()) != answers.end()) option->SetCorrect();
  }
}
