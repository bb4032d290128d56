#include "playback/ui_kit/paginator_controller.h"

#include <algorithm>
#include <typeinfo>

#include "engine/data/fields.h"
#include "engine/core/log.h"

namespace {

std::string PageText(Ipage* page) {
  if (auto* object = dynamic_cast<engine::Object*>(page)) return object->ToString();
  return engine::ShortTypeName(typeid(*page));
}

}  // namespace

void PaginatorController::ShowPanel(Ipage* page) { StartRoutine(ShowPanelRoutine(page)); }

engine::Routine PaginatorController::ShowPanelRoutine(Ipage* page) {
  HidePages();
  co_await engine::EndOfFrame();
  Push(page);
  page->ShowPage();
  OnPageChanged.Invoke(page);
}

void PaginatorController::Push(Ipage* page) {
  if (std::find(pageStack.begin(), pageStack.end(), page) != pageStack.end()) return;
  pageStack.push_back(page);
}

void PaginatorController::Pop() {
  if (pageStack.empty()) return;
  Ipage* top = pageStack.back();
  pageStack.pop_back();
  engine::Log::Info(PageText(top));
}

void PaginatorController::PageBack() {
  Pop();
  if (!pageStack.empty()) ShowPanel(pageStack.back());
}

void PaginatorController::OnBackPressed() { PageBack(); }
