#pragma once

#include <QDateTime>

#include <functional>

namespace velloran {

// Where the program reads the current moment: the system's clock in the program, a fixed one in
// tests. The application takes one at its start and hands the same one to every window that
// asks for today.
using Clock = std::function<QDateTime()>;

inline Clock systemClock()
{
    return [] { return QDateTime::currentDateTime(); };
}

}  // namespace velloran
