#pragma once

#include <string>

namespace velloran {

// Makes the UTF-8 text that out holds from `start` on fit for an XML element, in place: & < > "
// become entities; the control characters XML 1.0 has no room for, and U+FFFE and U+FFFF, are
// written as Excel writes them, _xHHHH_, and an underscore that would read as such an escape as
// _x005F_; NUL bytes are left out, as the CSV export leaves them out. Anything else stays as it
// is, so a text without these is not copied.
void escapeXmlText(std::string &out, size_t start);

}  // namespace velloran
