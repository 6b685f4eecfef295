#include "app/app.h"

#include <QStringList>

int main(int argc, char *argv[])
{
    QApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    velloran::App app(argc, argv);
    app.Event_Open();
    // A file manager passes the file that was double-clicked on the command line; it is
    // opened once the window and the range are in place.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (!arguments.isEmpty())
        app.Event_OpenDocument(arguments.first());
    return QCoreApplication::exec();
}
