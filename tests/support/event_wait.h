#pragma once

#include <QTest>

namespace vtest {

// Runs the event loop until done() holds, and says whether it came to hold. Waits for something
// that must happen (a file system notice, a request reaching a server): the bound only turns a
// fault into a failure instead of a hang, far beyond what any machine, however busy, takes.
template <typename Done>
bool waitUntil(Done done)
{
    return QTest::qWaitFor(done, 120 * 1000);
}

}  // namespace vtest
