#include "watch/calendar_file_watch.h"

#include <QFileInfo>

namespace velloran {

CalendarFileWatch::CalendarFileWatch(QObject *parent) : QObject(parent)
{
    connect(&m_settle, &Countdown::expired, this, &CalendarFileWatch::settled);
    connect(&m_restWait, &Countdown::expired, this, &CalendarFileWatch::restWaited);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &CalendarFileWatch::look);
    // A file replaced by a rename is a new file: the old one's watch ends with it, and only its
    // folder tells that the new one has arrived.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &CalendarFileWatch::look);
}

void CalendarFileWatch::watch(const QString &path)
{
    m_settle.stop();
    m_restWait.stop();
    if (const QStringList watched = m_watcher.files() + m_watcher.directories(); !watched.isEmpty())
        m_watcher.removePaths(watched);
    m_path = path;
    m_read = m_seen = stampNow();
    if (path.isEmpty())
        return;
    m_watcher.addPath(QFileInfo(path).absolutePath());
    if (m_read.exists)
        m_watcher.addPath(path);
}

CalendarFileWatch::Stamp CalendarFileWatch::stampNow() const
{
    if (m_path.isEmpty())
        return {};
    const QFileInfo info(m_path);
    if (!info.exists())
        return {};
    return {true, info.size(), info.lastModified(),
            info.fileTime(QFileDevice::FileMetadataChangeTime)};
}

void CalendarFileWatch::look()
{
    if (m_path.isEmpty())
        return;
    const Stamp now = stampNow();
    if (now.exists && !m_watcher.files().contains(m_path))
        m_watcher.addPath(m_path);
    if (!now.exists) {
        m_settle.stop();
        m_restWait.stop();
        if (m_read.exists)
            Q_EMIT disappeared();
        m_read = m_seen = now;
        return;
    }
    if (now == m_read && !m_settle.isActive())
        return;  // another file of the folder changed
    // A file that was waiting for its rest has changed: the rest is coming.
    m_restWait.stop();
    m_seen = now;
    m_settle.start();
}

void CalendarFileWatch::settled()
{
    const Stamp now = stampNow();
    if (!(now == m_seen)) {
        look();
        return;
    }
    m_read = now;
    Q_EMIT changed();
}

void CalendarFileWatch::waitForRest()
{
    if (!m_path.isEmpty() && m_read.exists && !m_settle.isActive())
        m_restWait.start();
}

void CalendarFileWatch::restWaited()
{
    if (!(stampNow() == m_read)) {
        look();  // a change the folder has not told of yet
        return;
    }
    Q_EMIT stayedCut();
}

}  // namespace velloran
