// View > Clients and Rates..., and what the user is told of rules in velloran.ini that cannot
// be used.

#include "app/app.h"

#include "app/rates_window.h"
#include "app/window1.h"
#include "settings/recent_calendars.h"
#include "ui/modal.h"

#include <QDir>
#include <QTimer>

#include <utility>

namespace velloran {

// Reads velloran.ini again before the window opens, so the window starts from the rules as the
// file holds them now rather than as they were read at start-up.
void App::showRatesWindow()
{
    loadBilling();
    m_billingProblemsToSay = false;  // the window names them
    RatesWindow rates(m_state, programSettingsPath(), m_window);
    showModal(rates);
}

// A list of problems equal to the one last told is never told again; each new non-empty list
// queues one message for the next turn of the event loop. The message reads m_saidBillingProblems
// when it runs, so a second change before then only changes what the queued message says.
void App::billingRead()
{
    const QStringList &problems = m_state.billingProblems();
    if (problems == m_saidBillingProblems)
        return;
    m_saidBillingProblems = problems;
    // The exchange returns the old flag: true means a message is already queued, so none is added.
    // An empty list clears the flag.
    const bool queued = std::exchange(m_billingProblemsToSay, !problems.isEmpty());
    if (queued || problems.isEmpty())
        return;
    QTimer::singleShot(0, this, [this] {
        // The flag may have been cleared by showRatesWindow or listedTimesheet since this was
        // queued; then they named the problems and nothing is shown.
        if (!std::exchange(m_billingProblemsToSay, false))
            return;
        showMessage(QStringLiteral("Rules in %1 cannot be used, and the listed rows are billed "
                                   "without them until they are corrected in View > Clients and "
                                   "Rates...:\n%2")
                        .arg(QDir::toNativeSeparators(programSettingsPath()),
                             m_saidBillingProblems.join(u'\n')));
    });
}

}  // namespace velloran
