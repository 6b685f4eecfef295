#include "ui/export_progress.h"

#include <QCoreApplication>

namespace velloran {

namespace {

// Updating the dialog lets the window system in; more often than this costs rows per second.
constexpr int kUpdateEveryMs = 50;

}  // namespace

ExportProgress::ExportProgress(const QString &title, int total, QWidget *parent)
    : dialog_(new QProgressDialog(parent)), total_(total)
{
    dialog_->setObjectName(QStringLiteral("exportProgress"));
    dialog_->setWindowTitle(title);
    dialog_->setCancelButtonText(QStringLiteral("Stop"));
    dialog_->setRange(0, total);
    // Application-modal: nothing else may change the table while it is being exported.
    dialog_->setWindowModality(Qt::ApplicationModal);
    // Shown at once: only exports long enough to be worth watching come here.
    dialog_->setMinimumDuration(0);
    dialog_->setAutoReset(false);
    dialog_->setAutoClose(false);
    dialog_->setValue(0);
    sinceUpdate_.start();
}

ExportProgress::~ExportProgress()
{
    delete dialog_;
}

bool ExportProgress::update(int done)
{
    if (!dialog_)
        return false;
    if (sinceUpdate_.hasExpired(kUpdateEveryMs)) {
        dialog_->setLabelText(QStringLiteral("%1 of %2 rows exported").arg(done).arg(total_));
        // A modal progress dialog handles pending events when its value changes; while the
        // server keeps a row waiting it does not, and "Stop" must still be heard.
        if (dialog_->value() == done)
            QCoreApplication::processEvents();
        else
            dialog_->setValue(done);
        sinceUpdate_.restart();
    }
    return !dialog_->wasCanceled();
}

}  // namespace velloran
