#pragma once

// The types the MySQL connection, its statements and its waits share.

#include <QString>

#include <functional>
#include <optional>

namespace velloran {

// A value to insert: no value is SQL NULL.
using MySqlValue = std::optional<QString>;

// Asked at least every 50 ms while the connection waits for the server; false gives up.
using MySqlWaitCheck = std::function<bool()>;

}  // namespace velloran
