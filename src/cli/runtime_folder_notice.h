#pragma once

#include <QtGlobal>

namespace velloran {

// Qt's platform start looks for a Flatpak marker in the user's runtime folder and, where
// XDG_RUNTIME_DIR is not set (root in a cron job, a container, ssh without a login session),
// says on standard error that it takes /tmp/runtime-USER instead. That line tells a script
// nothing about its run. While this lives it drops exactly that line; every other message goes
// where it went before.
class RuntimeFolderNoticeFilter {
public:
    RuntimeFolderNoticeFilter();
    ~RuntimeFolderNoticeFilter();
    RuntimeFolderNoticeFilter(const RuntimeFolderNoticeFilter &) = delete;
    RuntimeFolderNoticeFilter &operator=(const RuntimeFolderNoticeFilter &) = delete;

private:
    QtMessageHandler m_previous;
};

}  // namespace velloran
