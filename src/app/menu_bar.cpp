#include "app/menu_bar.h"

#include "app/app.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>

namespace velloran {

namespace {

// A standard editing command goes to the focused control as the key press that asks for it,
// so each control does what it does for that key (a read-only field copies but does not cut).
void sendToFocus(int key, Qt::KeyboardModifiers modifiers)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return;
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(focus, &press);
}

QAction *addItem(QMenu *menu, const char *name, const QString &caption,
                 const QKeySequence &shortcut = {})
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    return action;
}

QAction *addEditItem(QMenu *menu, const char *name, const QString &caption, int key,
                     Qt::KeyboardModifiers modifiers, const QKeySequence &shortcut = {})
{
    QAction *action = addItem(menu, name, caption, shortcut);
    QObject::connect(action, &QAction::triggered, action,
                     [key, modifiers] { sendToFocus(key, modifiers); });
    return action;
}

}  // namespace

MenuBar1::MenuBar1(QWidget *parent) : QMenuBar(parent)
{
    setObjectName(QStringLiteral("MenuBar1"));
    App *app = App::instance();

    FileMenu = addMenu(QStringLiteral("&File"));
    FileMenu->setObjectName(QStringLiteral("FileMenu"));
    FileOpen = addItem(FileMenu, "FileOpen", QStringLiteral("Open..."),
                       QKeySequence(Qt::CTRL | Qt::Key_O));
    FileClose =
        addItem(FileMenu, "FileClose", QStringLiteral("Close"), QKeySequence(Qt::CTRL | Qt::Key_W));
    FileMenu->addSeparator()->setObjectName(QStringLiteral("UntitledSeparator"));
    FileQuit = addItem(FileMenu, "FileQuit", QStringLiteral("E&xit"));
    FileQuit->setMenuRole(QAction::QuitRole);

    EditMenu = addMenu(QStringLiteral("&Edit"));
    EditMenu->setObjectName(QStringLiteral("EditMenu"));
    EditUndo = addEditItem(EditMenu, "EditUndo", QStringLiteral("&Undo"), Qt::Key_Z,
                           Qt::ControlModifier, QKeySequence(Qt::CTRL | Qt::Key_Z));
    EditMenu->addSeparator()->setObjectName(QStringLiteral("UntitledMenu1"));
    EditCut = addEditItem(EditMenu, "EditCut", QStringLiteral("Cu&t"), Qt::Key_X,
                          Qt::ControlModifier, QKeySequence(Qt::CTRL | Qt::Key_X));
    EditCopy = addEditItem(EditMenu, "EditCopy", QStringLiteral("&Copy"), Qt::Key_C,
                           Qt::ControlModifier, QKeySequence(Qt::CTRL | Qt::Key_C));
    EditPaste = addEditItem(EditMenu, "EditPaste", QStringLiteral("&Paste"), Qt::Key_V,
                            Qt::ControlModifier, QKeySequence(Qt::CTRL | Qt::Key_V));
    EditClear = addEditItem(EditMenu, "EditClear", QStringLiteral("&Delete"), Qt::Key_Delete,
                            Qt::NoModifier);
    EditMenu->addSeparator()->setObjectName(QStringLiteral("UntitledMenu0"));
    EditSelectAll = addEditItem(EditMenu, "EditSelectAll", QStringLiteral("Select &All"), Qt::Key_A,
                                Qt::ControlModifier, QKeySequence(Qt::CTRL | Qt::Key_A));
    Preferences = addItem(EditMenu, "Preferences", QStringLiteral("Preferences..."),
                          QKeySequence(Qt::CTRL | Qt::Key_Comma));
    Preferences->setMenuRole(QAction::PreferencesRole);

    HelpMenu = addMenu(QStringLiteral("Help"));
    HelpMenu->setObjectName(QStringLiteral("HelpMenu"));
    HelpAboutVelloran = addItem(HelpMenu, "HelpAboutVelloran", QStringLiteral("About Velloran..."));
    HelpAboutVelloran->setMenuRole(QAction::AboutRole);

    connect(FileOpen, &QAction::triggered, app, &App::_FileOpen_Action);
    connect(FileClose, &QAction::triggered, app, &App::_FileClose_Action);
    connect(FileQuit, &QAction::triggered, app, &QCoreApplication::quit, Qt::QueuedConnection);
    connect(Preferences, &QAction::triggered, app, &App::_Preferences_Action);
    connect(HelpAboutVelloran, &QAction::triggered, app, &App::_HelpAboutVelloran_Action);
}

}  // namespace velloran
