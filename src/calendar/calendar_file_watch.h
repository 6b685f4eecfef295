#pragma once

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

namespace velloran {

// Follows the calendar file that is open: when it is written again, or replaced by a rename as
// editors and exporters do, changed() comes once the file has been still for a moment, so a
// file in the middle of being written is never read. A file that goes away gives disappeared();
// when it comes back, changed() follows as for any change.
class CalendarFileWatch : public QObject {
    Q_OBJECT

public:
    static constexpr int defaultSettleMs = 700;

    explicit CalendarFileWatch(QObject *parent = nullptr);

    // Follows path from its present state on; an empty path follows nothing.
    void watch(const QString &path);
    const QString &path() const { return m_path; }
    // How long the file must stay unchanged before changed().
    void setSettleMs(int ms) { m_settle.setInterval(ms); }

Q_SIGNALS:
    void changed();
    void disappeared();

private:
    // What tells one state of the file from the next without reading it.
    struct Stamp {
        bool exists = false;
        qint64 size = 0;
        QDateTime modified;
        QDateTime metadataChanged;
        bool operator==(const Stamp &) const = default;
    };
    Stamp stampNow() const;
    void look();
    void settled();

    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    QString m_path;
    Stamp m_read;  // the state changed() last announced, or the one watch() began with
    Stamp m_seen;  // the state the settle timer waits on
};

}  // namespace velloran
