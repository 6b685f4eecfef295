/*
 * Writes the recurring events of a generated calendar. writeSeriesEvents first emits three
 * VTIMEZONE blocks. For each series, makeSeries draws a plan, UID, summary, excluded days and
 * moved occurrences. writeSeries emits the master VEVENT with its RRULE and EXDATEs, and
 * writeOverride emits one VEVENT per move with the same UID and a RECURRENCE-ID. The layout of
 * UIDs, rules and EXDATEs follows one of two styles, chosen by whether the plan uses the
 * display-name zone. Every random choice comes from the one Rng in a fixed order, so the same seed
 * and count give the same output.
 */
#include "series_events.h"

#include "event_parts.h"
#include "series_plan.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gen {

namespace {

// The name contains commas and a colon, so it is quoted wherever it is a TZID parameter. The same
// text is the TZID of writeDisplayNameTimezone's block.
constexpr std::string_view kDisplayZone =
    "(UTC+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna";

// EXDATEs and overrides name occurrences of about the benchmark year.
constexpr std::int64_t kPickFrom = daysFromCivil(2025, 7, 1);
constexpr std::int64_t kPickTo = daysFromCivil(2026, 12, 31);

// Stored already escaped as iCalendar text, with a backslash before a comma, semicolon or
// backslash, since summaries are appended to the line verbatim.
constexpr std::string_view kStandUps[] = {
    "Daily stand-up", "Standup", "Daily Scrum", "Tägliches Stand-up", "Check-in\\, Team Nord",
};
constexpr std::string_view kWeeklies[] = {
    "Weekly sync",
    "Jour fixe",
    "Team meeting",
    "1:1 with Anna",
    "Kundentermin Müller",
    "Client call – Ödland GmbH",
    "Yoga",
    "Spanischkurs",
    "Réunion d'équipe",
    "Pair programming",
};
constexpr std::string_view kFortnightlies[] = {
    "Sprint review\\; planning", "Retro", "Steering committee", "Elternabend", "Payroll run",
};
constexpr std::string_view kMonthlies[] = {
    "Invoice review", "Monatsabschluss", "Board meeting", "Patch day", "Backup C:\\\\Data check",
};
constexpr std::string_view kBirthdays[] = {"Anna's birthday", "Geburtstag Jörg",
                                           "Wedding anniversary", "Zoë 🎂"};
// Bit i of a weekday mask is kDayNames[i], bit 0 Monday through bit 6 Sunday, so 0x1F is Monday to
// Friday.
constexpr std::string_view kDayNames[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
// Indexed by int(plan.frequency), so this order must follow the Frequency enum's numbering.
constexpr std::string_view kFrequencies[] = {"DAILY", "WEEKLY", "MONTHLY", "YEARLY"};

// An occurrence that an override moves: from its day to a day and time of its own.
struct Move {
    // replacedDay names the occurrence in RECURRENCE-ID; day, minute and length in minutes give
    // its new start and end.
    std::int64_t replacedDay = 0;
    std::int64_t day = 0;
    int minute = 0;
    int length = 0;
};

struct WrittenSeries {
    SeriesPlan plan;
    std::string uid;
    // Points into the static name arrays, so it stays valid when the series is moved into the
    // deferred list.
    std::string_view summary;
    std::vector<std::int64_t> excluded;
    std::vector<Move> moves;
};

bool isStandUp(const SeriesPlan &plan)
{
    return plan.frequency == Frequency::Daily || plan.weekdays == 0x1F;
}

std::string_view summaryOf(const SeriesPlan &plan, Rng &rng)
{
    if (plan.allDay)
        return rng.pick(kBirthdays);
    if (plan.frequency == Frequency::Monthly)
        return rng.pick(kMonthlies);
    if (isStandUp(plan))
        return rng.pick(kStandUps);
    return plan.interval > 1 ? rng.pick(kFortnightlies) : rng.pick(kWeeklies);
}

// Outlook's UIDs are long hex strings; Google's end in @google.com.
std::string uidOf(const SeriesPlan &plan, Rng &rng)
{
    std::string uid;
    if (plan.zone == Zone::DisplayName) {
        uid = "040000008200E00074C5B7101A82E00800000000";
        // Display-name zone UIDs: a fixed 40-character prefix and 32 hex digits from two draws.
        appendHex(uid, rng.next(), 16);
        appendHex(uid, rng.next(), 16);
        return uid;
    }
    appendUuid(uid, rng);
    if (rng.percent(60))
        uid.append("@google.com");
    return uid;
}

// What follows a property's name up to its value: the zone, or VALUE=DATE.
void appendParameters(std::string &l, const SeriesPlan &plan)
{
    // Every case ends with the colon, so appendValue follows at once; UTC times carry no TZID and
    // get their Z from appendValue.
    if (plan.allDay) {
        l.append(";VALUE=DATE:");
        return;
    }
    switch (plan.zone) {
    case Zone::Berlin:
        l.append(";TZID=Europe/Berlin:");
        break;
    case Zone::NewYork:
        l.append(";TZID=America/New_York:");
        break;
    case Zone::DisplayName:
        l.append(";TZID=\"").append(kDisplayZone).append("\":");
        break;
    case Zone::Utc:
        l.push_back(':');
        break;
    }
}

void appendValue(std::string &l, const SeriesPlan &plan, std::int64_t day, int minute)
{
    if (plan.allDay) {
        appendDate(l, civilFromDays(day));
        return;
    }
    appendDateTime(l, day, minute);
    if (plan.zone == Zone::Utc)
        l.push_back('Z');
}

void appendTime(std::string &l, std::string_view property, const SeriesPlan &plan, std::int64_t day,
                int minute)
{
    l.append(property);
    appendParameters(l, plan);
    appendValue(l, plan, day, minute);
}

void appendUtcStamp(std::string &l, std::string_view property, std::int64_t day, Rng &rng)
{
    l.append(property);
    appendDateTime(l, day, rng.below(1440), rng.below(60));
    l.push_back('Z');
}

void appendDays(std::string &l, unsigned weekdays)
{
    // Mask 0x14 gives WE,FR.
    bool first = true;
    for (int day = 0; day < 7; ++day) {
        if ((weekdays >> day & 1u) == 0)
            continue;
        if (!first)
            l.push_back(',');
        l.append(kDayNames[day]);
        first = false;
    }
}

// The end of the last day on the series' clock, written in UTC as Google writes it (an hour
// less in winter, still after the day's meetings).
void appendUntil(std::string &l, const SeriesPlan &plan)
{
    // Worked: New York names the day after untilDay at T035959Z, UTC untilDay at T235959Z, and the
    // other zones untilDay at T215959Z.
    l.append(";UNTIL=");
    if (plan.zone == Zone::NewYork)
        appendDateTime(l, plan.untilDay + 1, 3 * 60 + 59, 59);
    else if (plan.zone == Zone::Utc)
        appendDateTime(l, plan.untilDay, 23 * 60 + 59, 59);
    else
        appendDateTime(l, plan.untilDay, 21 * 60 + 59, 59);
    l.push_back('Z');
}

// A position in the month: 2 the second, -1 the last.
void appendPosition(std::string &l, int position)
{
    if (position < 0)
        l.push_back('-');
    appendNum(l, position < 0 ? -position : position, 1);
}

void appendMonthlyDays(std::string &l, const SeriesPlan &plan, bool outlook)
{
    // With no weekdays the series repeats on the first day's day of the month: a start on the 15th
    // writes BYMONTHDAY=15.
    if (plan.weekdays == 0) {
        l.append(";BYMONTHDAY=");
        appendNum(l, civilFromDays(plan.firstDay).day, 1);
        return;
    }
    // True when exactly one bit is set, zero being handled above; a single weekday gives BYDAY=2TU
    // in one style and BYDAY=TU;BYSETPOS=2 in the other.
    const bool oneDay = (plan.weekdays & (plan.weekdays - 1)) == 0;
    l.append(";BYDAY=");
    if (oneDay && !outlook) {  // Google: BYDAY=-1FR, BYDAY=2TU
        appendPosition(l, plan.monthPosition);
        appendDays(l, plan.weekdays);
        return;
    }
    appendDays(l, plan.weekdays);
    l.append(";BYSETPOS=");
    appendPosition(l, plan.monthPosition);
}

// Outlook writes INTERVAL and WKST always and positions as BYSETPOS; Google leaves out what is
// the default.
void appendRule(std::string &l, const SeriesPlan &plan)
{
    const bool outlook = plan.zone == Zone::DisplayName;
    l.append("RRULE:FREQ=").append(kFrequencies[int(plan.frequency)]);
    if (outlook || plan.interval > 1) {
        l.append(";INTERVAL=");
        appendNum(l, plan.interval, 1);
    }
    if (plan.frequency == Frequency::Weekly) {
        l.append(";BYDAY=");
        appendDays(l, plan.weekdays);
    } else if (plan.frequency == Frequency::Monthly) {
        appendMonthlyDays(l, plan, outlook);
    }
    // COUNT wins over UNTIL; with count 0 or less and untilDay negative the rule has no end.
    if (plan.count > 0) {
        l.append(";COUNT=");
        appendNum(l, plan.count, 1);
    } else if (plan.untilDay >= 0) {
        appendUntil(l, plan);
    }
    if (outlook && plan.frequency == Frequency::Weekly)
        l.append(";WKST=MO");
}

// Outlook lists the days on one line, Google writes a line for each.
void writeExclusions(Writer &w, const WrittenSeries &series)
{
    const SeriesPlan &plan = series.plan;
    std::string &l = w.line();
    if (plan.zone != Zone::DisplayName) {
        for (const std::int64_t day : series.excluded) {
            // Each EXDATE carries the series' start time, so it names the same occurrence the rule
            // produces.
            appendTime(l, "EXDATE", plan, day, plan.minute);
            w.emit();
        }
        return;
    }
    // No EXDATE line is written when nothing is excluded; the combined line may run long and
    // emit() folds it.
    if (series.excluded.empty())
        return;
    l.append("EXDATE");
    appendParameters(l, plan);
    for (size_t i = 0; i < series.excluded.size(); ++i) {
        if (i > 0)
            l.push_back(',');
        appendValue(l, plan, series.excluded[i], plan.minute);
    }
    w.emit();
}

// BEGIN:VEVENT, a UTC time stamp of the day, and the UID.
void beginEvent(Writer &w, Rng &rng, std::string_view stamp, std::int64_t day,
                const std::string &uid)
{
    // l stays a reference to the writer's line across emit(), which clears it for the next
    // property.
    std::string &l = w.line();
    w.emit("BEGIN:VEVENT");
    appendUtcStamp(l, stamp, day, rng);
    w.emit();
    l.append("UID:").append(uid);
    w.emit();
}

void writeSeries(Writer &w, Rng &rng, const WrittenSeries &series)
{
    const SeriesPlan &plan = series.plan;
    std::string &l = w.line();
    // CREATED falls 1 to 60 days before the first occurrence, DTSTAMP within 150 days from
    // kPickFrom.
    beginEvent(w, rng, "CREATED:", plan.firstDay - rng.between(1, 60), series.uid);
    appendUtcStamp(l, "DTSTAMP:", kPickFrom + rng.below(150), rng);
    w.emit();
    appendTime(l, "DTSTART", plan, plan.firstDay, plan.minute);
    w.emit();
    // All-day events end length days later as a date; timed ones get, one time in ten, a DURATION
    // in minutes instead. A DTEND past midnight rolls over: minute 1410 plus 60 gives T003000 on
    // the next day.
    if (plan.allDay) {
        appendTime(l, "DTEND", plan, plan.firstDay + plan.length, 0);
    } else if (rng.percent(10)) {
        l.append("DURATION:PT");
        appendNum(l, plan.length, 1);
        l.push_back('M');
    } else {
        appendTime(l, "DTEND", plan, plan.firstDay, plan.minute + plan.length);
    }
    w.emit();
    appendRule(l, plan);
    w.emit();
    writeExclusions(w, series);
    w.emit("SEQUENCE:0");
    l.append("SUMMARY:").append(series.summary);
    w.emit();
    writeDetails(w, rng);
    w.emit("END:VEVENT");
}

void writeOverride(Writer &w, Rng &rng, const WrittenSeries &series, const Move &move)
{
    const SeriesPlan &plan = series.plan;
    std::string &l = w.line();
    beginEvent(w, rng, "DTSTAMP:", move.replacedDay - rng.between(1, 30), series.uid);
    // Uses the series' own time on the replaced day, so it matches the overridden occurrence even
    // when the move goes elsewhere.
    appendTime(l, "RECURRENCE-ID", plan, move.replacedDay, plan.minute);
    w.emit();
    appendTime(l, "DTSTART", plan, move.day, move.minute);
    w.emit();
    appendTime(l, "DTEND", plan, move.day, move.minute + move.length);
    w.emit();
    l.append("SEQUENCE:");
    // SEQUENCE 1 to 3, above the master's 0.
    appendNum(l, rng.between(1, 3), 1);
    w.emit();
    l.append("SUMMARY:").append(series.summary);
    if (rng.percent(30))
        l.append(" (verschoben)");
    w.emit();
    writeDetails(w, rng);
    w.emit("END:VEVENT");
}

// Distinct days taken from the candidates, in order.
std::vector<std::int64_t> takeDays(std::vector<std::int64_t> &candidates, Rng &rng, int count)
{
    // A partial Fisher–Yates shuffle: position i swaps with a random one from i on, so the first
    // count entries are distinct picks. count is capped at what is left, so an empty list never
    // calls below(0). The picks are removed from candidates, so a second call cannot return them.
    count = std::min(count, int(candidates.size()));
    for (int i = 0; i < count; ++i)
        std::swap(candidates[size_t(i)],
                  candidates[size_t(i + rng.below(int(candidates.size()) - i))]);
    std::vector<std::int64_t> taken(candidates.begin(), candidates.begin() + count);
    candidates.erase(candidates.begin(), candidates.begin() + count);
    std::sort(taken.begin(), taken.end());
    return taken;
}

// Later or earlier that day, to another day, or only other texts at the same time.
Move moveOf(const SeriesPlan &plan, std::int64_t day, Rng &rng)
{
    Move move{day, day, plan.minute, plan.length};
    // Below 50 shifts the time by up to eight quarter hours either way, kept between 06:00 and
    // 20:00 (09:00 plus 8 × 15 minutes is 11:00). From 50 to 84 it shifts the day, seven times in
    // ten 1 to 3 days later, else 1 to 2 days earlier. From 85 on, time and day stay.
    const int how = rng.below(100);
    if (how < 50)
        move.minute = std::clamp(plan.minute + rng.between(-8, 8) * 15, 6 * 60, 20 * 60);
    else if (how < 85)
        move.day += rng.percent(70) ? rng.between(1, 3) : -rng.between(1, 2);
    if (rng.percent(20))
        move.length += 15;
    return move;
}

WrittenSeries makeSeries(Rng &rng)
{
    WrittenSeries series;
    series.plan = planSeries(rng);
    const SeriesPlan &plan = series.plan;
    series.uid = uidOf(plan, rng);
    series.summary = summaryOf(plan, rng);
    // All-day series get neither exclusions nor overrides.
    if (plan.allDay)
        return series;
    std::vector<std::int64_t> candidates = occurrenceDays(plan, kPickTo);
    // Drops days before kPickFrom; lower_bound needs occurrenceDays to return ascending days.
    candidates.erase(candidates.begin(),
                     std::lower_bound(candidates.begin(), candidates.end(), kPickFrom));
    // Stand-ups lose the days around Christmas and other holidays.
    series.excluded = takeDays(candidates, rng, rng.below(isStandUp(plan) ? 9 : 4));
    // Moves take from what exclusions left, so no day is both excluded and overridden; there are
    // up to 4 moves, and up to 8 exclusions for stand-ups or 3 otherwise.
    for (const std::int64_t day : takeDays(candidates, rng, rng.below(5)))
        series.moves.push_back(moveOf(plan, day, rng));
    return series;
}

void writeNewYorkTimezone(Writer &w)
{
    for (const std::string_view line :
         {"BEGIN:VTIMEZONE", "TZID:America/New_York", "X-LIC-LOCATION:America/New_York",
          "BEGIN:DAYLIGHT", "TZOFFSETFROM:-0500", "TZOFFSETTO:-0400", "TZNAME:EDT",
          "DTSTART:19700308T020000", "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU", "END:DAYLIGHT",
          "BEGIN:STANDARD", "TZOFFSETFROM:-0400", "TZOFFSETTO:-0500", "TZNAME:EST",
          "DTSTART:19701101T020000", "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU", "END:STANDARD",
          "END:VTIMEZONE"})
        w.emit(line);
}

// As Outlook writes it: observances from 1601, the TZID its display name.
void writeDisplayNameTimezone(Writer &w)
{
    w.emit("BEGIN:VTIMEZONE");
    w.line().append("TZID:").append(kDisplayZone);
    w.emit();
    for (const std::string_view line :
         {"BEGIN:STANDARD", "DTSTART:16010101T030000", "TZOFFSETFROM:+0200", "TZOFFSETTO:+0100",
          "RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=10", "END:STANDARD", "BEGIN:DAYLIGHT",
          "DTSTART:16010101T020000", "TZOFFSETFROM:+0100", "TZOFFSETTO:+0200",
          "RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=3", "END:DAYLIGHT", "END:VTIMEZONE"})
        w.emit(line);
}

}  // namespace

void writeSeriesEvents(Writer &w, Rng &rng, long long count)
{
    // The zone blocks come ahead of every event that names their TZIDs.
    writeBerlinTimezone(w);
    writeNewYorkTimezone(w);
    writeDisplayNameTimezone(w);
    std::vector<WrittenSeries> deferred;  // their overrides come at the end of the file
    for (long long i = 0; i < count; ++i) {
        WrittenSeries series = makeSeries(rng);
        writeSeries(w, rng, series);
        if (series.moves.empty())
            continue;
        // Half of the series with moves get their overrides right after them; the deferred half
        // get theirs after every series.
        if (rng.percent(50))
            deferred.push_back(std::move(series));
        else
            for (const Move &move : series.moves)
                writeOverride(w, rng, series, move);
    }
    for (const WrittenSeries &series : deferred) {
        for (const Move &move : series.moves)
            writeOverride(w, rng, series, move);
    }
}

}  // namespace gen
