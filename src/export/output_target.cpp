#include "export/output_target.h"

#include <QFile>

#include <sys/stat.h>

namespace velloran {

OutputTarget outputTarget(const QString &path)
{
    using Way = OutputTarget::Way;
    struct stat info {};
    // Nothing there yet, or nothing that can be looked at: writing the new file says why not.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || S_ISREG(info.st_mode))
        return {Way::ReplaceWhole, {}};
    if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode))
        return {Way::WriteInPlace, {}};
    if (S_ISDIR(info.st_mode))
        return {Way::Refuse, QStringLiteral("it is a folder.")};
    if (S_ISSOCK(info.st_mode))
        return {Way::Refuse, QStringLiteral("it is a socket, not a file.")};
    if (S_ISBLK(info.st_mode))
        return {Way::Refuse, QStringLiteral("it is a disk or partition (a block device).")};
    return {Way::Refuse, QStringLiteral("it is not a file.")};
}

}  // namespace velloran
