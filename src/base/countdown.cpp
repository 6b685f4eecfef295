/*
 * m_running says whether a wait is on, and m_held keeps the timer from ever starting. After
 * holdUntilExpired(), only expire() ends a wait, and it emits only while a wait is running.
 */
#include "base/countdown.h"

namespace velloran {

Countdown::Countdown(int ms, QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(ms);
    connect(&m_timer, &QTimer::timeout, this, &Countdown::expire);
}

void Countdown::holdUntilExpired()
{
    m_held = true;
    m_timer.stop();
}

void Countdown::start()
{
    m_running = true;
    if (!m_held)
        m_timer.start();
}

void Countdown::stop()
{
    m_running = false;
    m_timer.stop();
}

void Countdown::expire()
{
    if (!m_running)
        return;
    stop();
    Q_EMIT expired();
}

}  // namespace velloran
