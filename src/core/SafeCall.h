#pragma once

#include <functional>

// Runs a handler so that its failure never crosses the Qt event loop: an
// exception is shown in an error box captioned "提示" and the program goes on.
// Returns false when the handler failed.
bool RunGuarded(const std::function<void()> &handler);
