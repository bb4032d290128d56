#pragma once

#include "engine/core/routine.h"

// A page of a front end: something a page controller shows and hides.
class Ipage {
 public:
  virtual ~Ipage() = default;
  virtual void ShowPage() = 0;
  virtual void HidePage() = 0;
};

// A controller that shows one page at a time and keeps a back stack of the pages opened.
class IPaginator {
 public:
  virtual ~IPaginator() = default;
  virtual void ShowPanel(Ipage* page) = 0;
  virtual engine::Routine ShowPanelRoutine(Ipage* page) = 0;
  virtual void PageBack() = 0;
  virtual void OnBackPressed() = 0;
  virtual void Push(Ipage* page) = 0;
  virtual void Pop() = 0;
};
