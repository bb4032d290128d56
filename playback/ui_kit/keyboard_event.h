#pragma once

#include "foundation/custom_event.h"

// An event of one argument whose listeners may also be set in scene data (the keyboard's enter key,
// the suggestion bar's confirmed word).
template <class T>
class OnCustomEvent : public CustomEvent<T> {};
