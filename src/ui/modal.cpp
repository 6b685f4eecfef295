/*
 * Holds the single runner for modal dialogs; by default it calls exec, which blocks until the
 * dialog closes.
 */
#include "ui/modal.h"

#include <QDialog>

namespace velloran {

ModalRunner &modalRunner()
{
    static ModalRunner runner = [](QDialog &dialog) { return dialog.exec(); };
    return runner;
}

int showModal(QDialog &dialog)
{
    return modalRunner()(dialog);
}

}  // namespace velloran
