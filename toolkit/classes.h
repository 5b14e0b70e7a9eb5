#pragma once
// Every element class of the binding; the binding's class table lists each once.
#include "toolkit/element.h"

namespace tarvolin::toolkit {
}  // namespace tarvolin::toolkit
