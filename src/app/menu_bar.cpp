/*
 * Builds the main menu bar with its File, Edit, View and Help menus, giving each action an object
 * name, a caption and a shortcut where it has one. The Edit actions run their command on whichever
 * widget has the focus when they are triggered, and while the Edit menu is open its items are
 * enabled by what that widget can do. The Open Recent submenu follows the state's
 * recentCalendarsChanged signal. The other actions are kept as members and are connected to
 * nothing here.
 */
#include "app/menu_bar.h"

#include "app/app_state.h"
#include "ui/edit_commands.h"
#include "ui/recent_menu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <utility>

namespace velloran {

namespace {

// The action is created by and added to the menu; its object name comes from Latin-1 text, and an
// empty key sequence leaves it without a shortcut.
QAction *addItem(QMenu *menu, const char *name, const QString &caption,
                 const QKeySequence &shortcut = {})
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    return action;
}

// The focused widget is looked up each time the action is triggered, not when it is built, so one
// action serves every control that can take the focus.
QAction *addEditItem(QMenu *menu, const char *name, const QString &caption, EditCommand command,
                     const QKeySequence &shortcut = {})
{
    QAction *action = addItem(menu, name, caption, shortcut);
    QObject::connect(action, &QAction::triggered, action,
                     [command] { runEditCommand(command, QApplication::focusWidget()); });
    return action;
}

}  // namespace

// The open Edit menu enables only the commands that would do something on the focused control.
// Closed, it enables them all again, so that a shortcut always reaches that control, which
// ignores what it cannot do.
void MenuBar1::followFocusInEditMenu()
{
    // The pairs are copied by value into both lambdas; the actions belong to the Edit menu, and
    // the connections end with this menu bar, their context object.
    const std::pair<QAction *, EditCommand> items[] = {
        {EditUndo, EditCommand::Undo},   {EditCut, EditCommand::Cut},
        {EditCopy, EditCommand::Copy},   {EditPaste, EditCommand::Paste},
        {EditClear, EditCommand::Clear}, {EditSelectAll, EditCommand::SelectAll},
    };
    // Asked just before the menu shows, while the control that had the focus still has it.
    connect(EditMenu, &QMenu::aboutToShow, this, [items] {
        for (const auto &[action, command] : items)
            action->setEnabled(editCommandAvailable(command, QApplication::focusWidget()));
    });
    // Without this, an item disabled for one control would block its shortcut on the next control.
    connect(EditMenu, &QMenu::aboutToHide, this, [items] {
        for (const auto &[action, command] : items)
            action->setEnabled(true);
    });
}

// The state is captured by reference in the Open Recent connection, so it must outlive this menu
// bar.
MenuBar1::MenuBar1(const AppState &state, QWidget *parent) : QMenuBar(parent)
{
    setObjectName(QStringLiteral("MenuBar1"));
    FileMenu = addMenu(QStringLiteral("&File"));
    FileMenu->setObjectName(QStringLiteral("FileMenu"));
    FileOpen = addItem(FileMenu, "FileOpen", QStringLiteral("Open..."),
                       QKeySequence(Qt::CTRL | Qt::Key_O));
    FileClose =
        addItem(FileMenu, "FileClose", QStringLiteral("Close"), QKeySequence(Qt::CTRL | Qt::Key_W));
    // Where calendars come from besides a file chosen: after the two first items, which keep
    // their places.
    FileMenu->addSeparator();
    // Ctrl+Shift+O, beside the Ctrl+O of Open.
    FileOpenURL = addItem(FileMenu, "FileOpenURL", QStringLiteral("Open &URL..."),
                          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    // The submenu is a child of the File menu and is added to it as its own item.
    FileOpenRecent = new RecentMenu(FileMenu);
    FileMenu->addMenu(FileOpenRecent);
    FileReload = addItem(FileMenu, "FileReload", QStringLiteral("&Reload"));
    // Replaces the empty shortcut that addItem set, so both F5 and Ctrl+R trigger Reload.
    FileReload->setShortcuts({QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)});
    // What is listed, written out, and what it bills, printed.
    FileMenu->addSeparator();
    FileExportExcel = addItem(FileMenu, "FileExportExcel", QStringLiteral("Export to &Excel..."));
    FileExportTimesheet =
        addItem(FileMenu, "FileExportTimesheet", QStringLiteral("Export &Timesheet (PDF)..."));
    FilePrintTimesheet = addItem(FileMenu, "FilePrintTimesheet",
                                 QStringLiteral("&Print Timesheet..."), QKeySequence::Print);
    FileMenu->addSeparator()->setObjectName(QStringLiteral("UntitledSeparator"));
    FileQuit =
        addItem(FileMenu, "FileQuit", QStringLiteral("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Qt places actions with the quit, preferences and about roles in the application menu on
    // macOS; elsewhere they stay where they are added.
    FileQuit->setMenuRole(QAction::QuitRole);

    EditMenu = addMenu(QStringLiteral("&Edit"));
    EditMenu->setObjectName(QStringLiteral("EditMenu"));
    EditUndo = addEditItem(EditMenu, "EditUndo", QStringLiteral("&Undo"), EditCommand::Undo,
                           QKeySequence(Qt::CTRL | Qt::Key_Z));
    EditMenu->addSeparator()->setObjectName(QStringLiteral("UntitledMenu1"));
    EditCut = addEditItem(EditMenu, "EditCut", QStringLiteral("Cu&t"), EditCommand::Cut,
                          QKeySequence(Qt::CTRL | Qt::Key_X));
    EditCopy = addEditItem(EditMenu, "EditCopy", QStringLiteral("&Copy"), EditCommand::Copy,
                           QKeySequence(Qt::CTRL | Qt::Key_C));
    EditPaste = addEditItem(EditMenu, "EditPaste", QStringLiteral("&Paste"), EditCommand::Paste,
                            QKeySequence(Qt::CTRL | Qt::Key_V));
    EditClear = addEditItem(EditMenu, "EditClear", QStringLiteral("&Delete"), EditCommand::Clear);
    EditMenu->addSeparator()->setObjectName(QStringLiteral("UntitledMenu0"));
    EditSelectAll = addEditItem(EditMenu, "EditSelectAll", QStringLiteral("Select &All"),
                                EditCommand::SelectAll, QKeySequence(Qt::CTRL | Qt::Key_A));
    Preferences = addItem(EditMenu, "Preferences", QStringLiteral("Preferences..."),
                          QKeySequence(Qt::CTRL | Qt::Key_Comma));
    Preferences->setMenuRole(QAction::PreferencesRole);
    // Must run after the six Edit actions exist, since it copies their pointers at this point.
    followFocusInEditMenu();

    ViewMenu = addMenu(QStringLiteral("&View"));
    ViewMenu->setObjectName(QStringLiteral("ViewMenu"));
    ViewTotals = addItem(ViewMenu, "ViewTotals", QStringLiteral("Totals..."),
                         QKeySequence(Qt::CTRL | Qt::Key_T));
    ViewMenu->addSeparator();
    ViewRates = addItem(ViewMenu, "ViewRates", QStringLiteral("&Clients and Rates..."));

    HelpMenu = addMenu(QStringLiteral("Help"));
    HelpMenu->setObjectName(QStringLiteral("HelpMenu"));
    HelpAboutVelloran = addItem(HelpMenu, "HelpAboutVelloran", QStringLiteral("About Velloran..."));
    HelpAboutVelloran->setMenuRole(QAction::AboutRole);

    // The submenu is filled only when the list changes, so entries set before this connection
    // reach it only with the next change.
    connect(&state, &AppState::recentCalendarsChanged, FileOpenRecent,
            [this, &state] { FileOpenRecent->setEntries(state.recentCalendars()); });
}

}  // namespace velloran
