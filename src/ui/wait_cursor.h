#pragma once

#include <QGuiApplication>

namespace velloran {

// The wait cursor for as long as a blocking call runs; the arrow comes back when it returns.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

}  // namespace velloran
