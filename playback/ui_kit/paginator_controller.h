#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "foundation/custom_event.h"
#include "playback/ui_kit/ipage.h"
#include "playback/ui_kit/page_ref.h"

// The base of every page controller: shows one page at a time and keeps the pages opened on a back
// stack, so that going back reopens the previous one. Finding and hiding pages is the derived
// controller's business. Pages belong to the scene; the stack holds weak handles to them, and a page
// destroyed while stacked is passed over.
class PaginatorController : public engine::Component, public IPaginator {
 public:
  // A last-in-first-out stack: back() is the top.
  using PageStack = std::vector<PageRef>;

  CustomEvent<Ipage*> OnPageChanged;
  PageStack pageStack;

  void ShowPanel(Ipage* page) override;
  engine::Routine ShowPanelRoutine(Ipage* page) override;
  void PageBack() override;
  void Pop() override;
  void Push(Ipage* page) override;
  void OnBackPressed() override;
  virtual void HidePages() = 0;

 protected:
  PaginatorController() = default;

 private:
  // Drops the destroyed pages on top, so back() is a living page or the stack is empty.
  void DropDestroyedTop();
};
