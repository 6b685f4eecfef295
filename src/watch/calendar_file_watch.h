#pragma once

#include "base/countdown.h"

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

namespace velloran {

// Follows the calendar file that is open: when it is written again, or replaced by a rename as
// editors and exporters do, changed() comes once the file has been still for a moment, so a
// file in the middle of being written is never read. A file that goes away gives disappeared();
// when it comes back, changed() follows as for any change.
// Some calendar programs write a file in bursts seconds apart. A reader that finds the file
// ends before its calendar does calls waitForRest(): the next change comes as changed() once it
// has settled, as always, and a file that stays as it is for the rest wait gives stayedCut().
class CalendarFileWatch : public QObject {
    Q_OBJECT

public:
    static constexpr int defaultSettleMs = 700;
    static constexpr int defaultRestWaitMs = 10000;

    explicit CalendarFileWatch(QObject *parent = nullptr);

    // Follows path from its present state on; an empty path follows nothing.
    void watch(const QString &path);
    const QString &path() const { return m_path; }
    // How long the file must stay unchanged before changed().
    Countdown &settleWait() { return m_settle; }
    // How long a file read cut short may stay unchanged before stayedCut().
    Countdown &restWait() { return m_restWait; }

    // The file as changed() announced it last ends before its calendar does.
    void waitForRest();

Q_SIGNALS:
    void changed();
    void disappeared();
    void stayedCut();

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
    void restWaited();

    QFileSystemWatcher m_watcher;
    Countdown m_settle{defaultSettleMs};
    Countdown m_restWait{defaultRestWaitMs};  // runs while a file read cut short waits for its rest
    QString m_path;
    Stamp m_read;  // the state changed() last announced, or the one watch() began with
    Stamp m_seen;  // the state the settle timer waits on
};

}  // namespace velloran
