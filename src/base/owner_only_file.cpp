/*
 * Creates the file's folder and, if the file is missing, the file itself with owner-only
 * permissions. It then sets those permissions again, so an existing file is narrowed too.
 */
#include "base/owner_only_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velloran {

QString ensureOwnerOnlyFile(const QString &path)
{
    constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QStringLiteral("The folder of \u201C%1\u201D cannot be created.").arg(path);
    QFile file(path);
    // An existing file is not opened, so its contents stay untouched; only a new, empty one is
    // created here.
    if (!file.exists() && !file.open(QIODevice::WriteOnly, kOwnerOnly))
        return file.errorString();
    if (!file.setPermissions(kOwnerOnly))
        return file.errorString();
    return {};
}

}  // namespace velloran
