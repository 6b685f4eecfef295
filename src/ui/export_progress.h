#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>

class QWidget;

namespace velloran {

// A progress dialog for an export that runs on the GUI thread: it shows the rows done and lets
// the user stop, also while the export waits for an answer.
class ExportProgress {
public:
    ExportProgress(const QString &title, int total, QWidget *parent);
    ~ExportProgress();
    ExportProgress(const ExportProgress &) = delete;
    ExportProgress &operator=(const ExportProgress &) = delete;

    // Rows done so far; false once the user has pressed "Stop". Called often, also with the same
    // count while a row waits; at most every 50 ms it lets the window system in.
    bool update(int done);

private:
    QPointer<QProgressDialog> m_dialog;
    QElapsedTimer m_sinceUpdate;
    int m_total;
};

}  // namespace velloran
