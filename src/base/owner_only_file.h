#pragma once

#include <QString>

namespace velloran {

// Makes sure the file at `path` exists, readable and writable by its owner alone, creating its
// folder as needed; QSettings replaces a file keeping its permissions, so one made this way
// stays so. Returns why it could not, or nothing.
QString ensureOwnerOnlyFile(const QString &path);

}  // namespace velloran
