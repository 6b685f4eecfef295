/*
 * Drops Qt's one warning that XDG_RUNTIME_DIR is unset and hands every other message to the
 * handler installed before it; the destructor restores that handler.
 */
#include "cli/runtime_folder_notice.h"

#include <QString>

namespace velloran {

namespace {

// A plain handler function cannot reach the filter object, so the constructor copies the replaced
// handler here.
QtMessageHandler g_previous = nullptr;

void dropRuntimeFolderNotice(QtMsgType type, const QMessageLogContext &context,
                             const QString &message)
{
    if (type == QtWarningMsg &&
        message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to")))
        return;
    g_previous(type, context, message);
}

}  // namespace

RuntimeFolderNoticeFilter::RuntimeFolderNoticeFilter()
    : m_previous(qInstallMessageHandler(dropRuntimeFolderNotice))
{
    g_previous = m_previous;
}

RuntimeFolderNoticeFilter::~RuntimeFolderNoticeFilter()
{
    qInstallMessageHandler(m_previous);
}

}  // namespace velloran
