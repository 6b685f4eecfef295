#include "ui/pictures.h"

#include <QIcon>
#include <QString>

// The resources live in a static library; naming their initialiser makes the linker keep them.
// Q_INIT_RESOURCE declares that function, so this has to stay outside any namespace.
static void initResources()
{
    Q_INIT_RESOURCE(velloran);
}

namespace {

QIcon loadScaled(const QString &baseName)
{
    initResources();
    QIcon picture;
    for (const QString &suffix : {QString(), QStringLiteral("@2x"), QStringLiteral("@3x")})
        picture.addFile(QStringLiteral(":/icons/") + baseName + suffix + QStringLiteral(".png"));
    return picture;
}

}  // namespace

namespace velloran {

// Held through a pointer that is never freed: pixmaps must not outlive the application object,
// and a static QIcon would be destroyed after it.

const QIcon &icon()
{
    static const QIcon *const picture = new QIcon(loadScaled(QStringLiteral("icon")));
    return *picture;
}

const QIcon &iconklein()
{
    static const QIcon *const picture = new QIcon(loadScaled(QStringLiteral("iconklein")));
    return *picture;
}

}  // namespace velloran
