#include "ui/export_progress.h"

#include <QCoreApplication>

namespace velloran {

namespace {

// Updating the dialog lets the window system in; more often than this costs rows per second.
constexpr int kUpdateEveryMs = 50;

}  // namespace

ExportProgress::ExportProgress(const QString &title, int total, QWidget *parent)
    : m_dialog(new QProgressDialog(parent)), m_total(total)
{
    m_dialog->setObjectName(QStringLiteral("exportProgress"));
    m_dialog->setWindowTitle(title);
    m_dialog->setCancelButtonText(QStringLiteral("Stop"));
    m_dialog->setRange(0, total);
    // Application-modal: nothing else may change the table while it is being exported.
    m_dialog->setWindowModality(Qt::ApplicationModal);
    // Shown at once: only exports long enough to be worth watching come here.
    m_dialog->setMinimumDuration(0);
    m_dialog->setAutoReset(false);
    m_dialog->setAutoClose(false);
    m_dialog->setValue(0);
    m_sinceUpdate.start();
}

ExportProgress::~ExportProgress()
{
    delete m_dialog;
}

bool ExportProgress::update(int done)
{
    if (!m_dialog)
        return false;
    if (m_sinceUpdate.hasExpired(kUpdateEveryMs)) {
        m_dialog->setLabelText(QStringLiteral("%1 of %2 rows exported").arg(done).arg(m_total));
        // A modal progress dialog handles pending events when its value changes; while the
        // server keeps a row waiting it does not, and "Stop" must still be heard.
        if (m_dialog->value() == done)
            QCoreApplication::processEvents();
        else
            m_dialog->setValue(done);
        m_sinceUpdate.restart();
    }
    return !m_dialog->wasCanceled();
}

}  // namespace velloran
