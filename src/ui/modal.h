#pragma once

#include <functional>

class QDialog;

namespace velloran {

// How modal windows are shown. The program runs each one's event loop until it closes; a test
// replaces the runner to look at a window and answer it without blocking.
using ModalRunner = std::function<int(QDialog &)>;
ModalRunner &modalRunner();

// Shows the dialog modally through the current runner and returns its result.
int showModal(QDialog &dialog);

}  // namespace velloran
