/*
 * Classifies a path with stat(), which follows symbolic links. A failed call keeps errno, and only
 * a regular file reports its size.
 */
#include "base/file_kind.h"

#include <QFile>

#include <sys/stat.h>

#include <cerrno>

namespace velloran {

FileKind fileKind(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {FileKind::Kind::Unreachable, errno, 0};
    if (S_ISDIR(info.st_mode))
        return {FileKind::Kind::Folder, 0, 0};
    if (!S_ISREG(info.st_mode))
        return {FileKind::Kind::Other, 0, 0};
    return {FileKind::Kind::RegularFile, 0, qint64(info.st_size)};
}

}  // namespace velloran
