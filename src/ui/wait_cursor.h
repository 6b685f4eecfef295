#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace velloran {

// A cursor over the whole program for as long as the object lives; the cursor that was shown
// before comes back when it ends, however the scope is left.
class OverrideCursor {
public:
    explicit OverrideCursor(Qt::CursorShape shape) { QGuiApplication::setOverrideCursor(shape); }
    ~OverrideCursor() { QGuiApplication::restoreOverrideCursor(); }
    OverrideCursor(const OverrideCursor &) = delete;
    OverrideCursor &operator=(const OverrideCursor &) = delete;
};

// The wait cursor for as long as a blocking call runs; the arrow comes back when it returns.
class WaitCursor : public OverrideCursor {
public:
    WaitCursor() : OverrideCursor(Qt::WaitCursor) {}
};

}  // namespace velloran
