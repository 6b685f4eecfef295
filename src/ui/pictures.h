#pragma once

class QIcon;

namespace velloran {

// The program's two named pictures, each built from its 1x, 2x and 3x PNG on first use and kept
// for the rest of the run.

// The application picture, shown 128 x 128 in the About window.
const QIcon &icon();

// The small application picture, shown 64 x 64 in the message window.
const QIcon &iconklein();

}  // namespace velloran
