#pragma once

#include <QtGlobal>

namespace velloran {

// Lengths in bytes of the white space at the start and at the end of a UTF-8 text. White space
// is what QChar::isSpace() calls so: ASCII blanks and controls 9 to 13, and the Unicode spaces.
qsizetype utf8LeadingSpace(const char *text, qsizetype size);
qsizetype utf8TrailingSpace(const char *text, qsizetype size);

}  // namespace velloran
