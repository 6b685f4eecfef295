// minimal_widgets
//
// The least a Qt Widgets program does to put a window on screen: a main window of the data
// window's size with one label, titled "Velloran minimal widgets". It quits once the window's
// first paint is done and prints nothing. bench/measure-startup compares Velloran's start-up
// with it, so what Qt itself costs is not counted against the program.

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

namespace {

// Quits after the first paint of the watched widget: the quit is queued, so the paint
// finishes and the window is flushed to the screen first.
class QuitAfterPaint : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

int main(int argc, char **argv)
{
    // As Velloran's main() does.
    QApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Velloran minimal widgets"));
    auto *label = new QLabel(QStringLiteral("Velloran"), &window);
    window.setCentralWidget(label);
    window.resize(873, 561);  // the data window without its menu bar
    QuitAfterPaint quitter;
    label->installEventFilter(&quitter);
    window.show();
    return QApplication::exec();
}
