#pragma once

#include <QObject>
#include <QTimer>

namespace velloran {

// A single wait of a set length: start() begins it from the full length (again, when it is
// already running), stop() ends it quietly, and expired() comes when the time has run out.
// expire() ends a running wait at once as if its time had run out: a test holds the wait with
// holdUntilExpired() and says itself when the time is up, so it never waits on the clock.
class Countdown : public QObject {
    Q_OBJECT

public:
    explicit Countdown(int ms, QObject *parent = nullptr);

    void setInterval(int ms) { m_timer.setInterval(ms); }
    int interval() const { return m_timer.interval(); }
    // From now on the time never runs out by itself, only by expire().
    void holdUntilExpired();

    void start();
    void stop();
    bool isActive() const { return m_running; }
    // Ends a running wait now, with expired(); a wait that does not run stays as it is.
    void expire();

Q_SIGNALS:
    void expired();

private:
    QTimer m_timer;
    bool m_running = false;
    bool m_held = false;
};

}  // namespace velloran
