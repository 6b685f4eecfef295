#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace velloran {

// A rule's text as libical is to read it: a COUNT larger than libical holds (an int) written as
// the largest it holds, so that the rule stays a rule with a very large COUNT; libical would take
// 3000000000 as a negative count and drop the rule, and 4294967297 as 1. A negative COUNT of any
// size stays negative, which libical refuses as it refuses -1.
QByteArray withCountInRange(QByteArrayView rule);

}  // namespace velloran
