/*
 * Switches pages in two steps: everything hides at once, and at the end of the frame the new page
 * is stacked, shown and announced. Going back pops the top and reopens the page beneath by the
 * same route.
 */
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

void PaginatorController::ShowPanel(Ipage* page) {
  if (page) StartRoutine(ShowPanelRoutine(page));
}

engine::Routine PaginatorController::ShowPanelRoutine(Ipage* page) {
  // The raw pointer may dangle after the wait, so a weak handle is taken before it.
  const PageRef handle(page);
  HidePages();
  co_await engine::EndOfFrame();
  // The page may have been destroyed within the frame.
  if (!handle.IsAlive()) co_return;
  Push(page);
  page->ShowPage();
  OnPageChanged.Invoke(page);
}

void PaginatorController::Push(Ipage* page) {
  // Dead entries go first because Names compares addresses, and a new page could reuse a destroyed
  // one's.
  std::erase_if(pageStack, [](const PageRef& entry) { return !entry.IsAlive(); });
  if (std::any_of(pageStack.begin(), pageStack.end(), [&](const PageRef& entry) { return entry.Names(page); })) return;
  pageStack.emplace_back(page);
}

void PaginatorController::Pop() {
  if (pageStack.empty()) return;
  Ipage* top = pageStack.back().Get();
  pageStack.pop_back();
  if (top) engine::Log::Info(PageText(top));
}

void PaginatorController::DropDestroyedTop() {
  while (!pageStack.empty() && !pageStack.back().IsAlive()) pageStack.pop_back();
}

void PaginatorController::PageBack() {
  Pop();
  DropDestroyedTop();
  // With nothing beneath, no hiding starts and the current page stays visible.
  if (!pageStack.empty()) ShowPanel(pageStack.back().Get());
}

void PaginatorController::OnBackPressed() { PageBack(); }
