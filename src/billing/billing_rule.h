#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace velloran {

// How an event's minutes are rounded before they are billed: to a multiple of an increment,
// up, to the nearest (halfway goes up) or down. An increment of 0 leaves them as they are.
enum class RoundingMode { Up, Nearest, Down };

struct Rounding {
    int minutes = 0;
    RoundingMode mode = RoundingMode::Up;

    bool operator==(const Rounding &) const = default;
};

// The increments a rule can round to: 1, 5, 6, 10, 15, 30 and 60 minutes.
const QList<int> &roundingIncrements();
// "15", "15:up", "15:nearest", "15:down"; "0" or "none" for no rounding. Nothing for another
// text or an increment not offered.
std::optional<Rounding> parseRounding(QStringView text);
// The form parseRounding reads: "none" or "15:nearest".
QString roundingText(const Rounding &rounding);
qint64 roundMinutes(qint64 minutes, const Rounding &rounding);

// Which events are billed to whom, and how. The first rule whose filter keeps an event decides
// for it; its filter is written as in the filter field and matched over every column.
struct BillingRule {
    QString client;
    QString filter;    // empty: every event
    qint64 rate = 0;   // minor units of the currency per hour
    QString currency;  // ISO 4217 code, or empty
    Rounding rounding;
    int minimumMinutes = 0;  // what an event bills at least
    // What an all-day event counts as per day; nothing: its hours as listed (noon to noon).
    std::optional<int> allDayMinutes;
    bool billable = true;

    bool operator==(const BillingRule &) const = default;
};

// Why a rule cannot be kept (no client, a filter that does not read, a negative rate, ...);
// empty when it can.
QString ruleProblem(const BillingRule &rule);
// Why a filter cannot stand in a rule: a quote left open, or a word that is no condition ("-",
// "summary:"), which the filter field lets pass while one types. Empty when it reads.
QString filterProblem(QStringView filter);

// The time of a listed row as billing sees it.
struct RowTime {
    qint64 minutes = 0;  // as the "Hours" cell counts them
    bool hasEnd = false;
    int allDays = 0;  // the days of an all-day event; 0 for any other
};

// The minutes a rule bills for a row: none when the rule is not billable or the row has no end;
// else its minutes (an all-day event's days at the rule's minutes per day when it sets them),
// rounded, and at least the minimum.
qint64 billableMinutes(const BillingRule &rule, const RowTime &row);

}  // namespace velloran
