#pragma once

namespace velloran {

// libical's error handling as the reader needs it: a rule or zone it cannot read is an error
// value, never the end of the program. Safe to call more than once.
void setUpLibical();

}  // namespace velloran
