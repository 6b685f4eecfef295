#pragma once

#include <QString>

namespace velloran {

// What stands at a path, symbolic links followed. Only a regular file is ever read: a folder
// cannot be, and a FIFO or a device would block the program.
struct FileKind {
    enum class Kind { Unreachable, Folder, RegularFile, Other };
    Kind kind = Kind::Unreachable;
    int error = 0;    // errno when unreachable (missing, no permission, ...)
    qint64 size = 0;  // bytes of a regular file when it was looked at

    bool isRegularFile() const { return kind == Kind::RegularFile; }
};

FileKind fileKind(const QString &path);

}  // namespace velloran
