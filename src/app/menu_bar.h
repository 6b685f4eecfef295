#pragma once

#include <QMenuBar>

class QAction;
class QMenu;

namespace velloran {

class AppState;
class RecentMenu;

// File, Edit, View and Help. The File and Help commands and Preferences are the application's,
// which connects them; the Edit commands act on the control that has the keyboard focus; the
// View commands open the data window's companions, which the data window connects, and the
// billing rules' window, which the application connects. Open Recent
// follows the state's list of recent calendars.
class MenuBar1 : public QMenuBar {
    Q_OBJECT

public:
    explicit MenuBar1(const AppState &state, QWidget *parent = nullptr);

    QMenu *FileMenu;
    QAction *FileOpen;
    QAction *FileOpenURL;
    RecentMenu *FileOpenRecent;
    QAction *FileReload;
    QAction *FileExportExcel;
    QAction *FileExportTimesheet;
    QAction *FilePrintTimesheet;
    QAction *FileClose;
    QAction *FileQuit;
    QMenu *EditMenu;
    QAction *EditUndo;
    QAction *EditCut;
    QAction *EditCopy;
    QAction *EditPaste;
    QAction *EditClear;
    QAction *EditSelectAll;
    QAction *Preferences;
    QMenu *ViewMenu;
    QAction *ViewTotals;
    QAction *ViewRates;  // Clients and Rates...
    QMenu *HelpMenu;
    QAction *HelpAboutVelloran;

private:
    void followFocusInEditMenu();
};

}  // namespace velloran
