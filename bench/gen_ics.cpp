// gen_ics [--series] N [SEED] > file.ics
//
// Writes a calendar shaped like the exports of common calendar programs. The same arguments
// always give the same bytes, so figures from different runs compare.
//
// N single events: CRLF line ends, a Europe/Berlin VTIMEZONE, zoned, UTC, all-day and
// open-ended events over 2020-2026, escaped texts, non-ASCII text, long lines folded at 75
// octets (inside UTF-8 sequences too, as writers that count octets do), attendees with quoted
// and unquoted parameters, and alarms.
//
// --series: N repeating events instead (see series_events.h), started before 2026, with their
// EXDATEs and RECURRENCE-ID overrides, in four zones.

#include "event_parts.h"
#include "ics_writer.h"
#include "series_events.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace gen;

namespace {

void writeEvent(Writer &w, Rng &rng, std::int64_t firstDay, int daySpan)
{
    w.emit("BEGIN:VEVENT");
    std::string &l = w.line();

    const std::int64_t day = firstDay + rng.below(daySpan);
    const int startMinute = rng.between(7 * 4, 19 * 4) * 15;
    const int duration = rng.between(1, 16) * 15;
    const int kind = rng.below(100);

    l.append("CREATED:");
    appendDateTime(l, day - rng.between(1, 60), rng.below(1440), rng.below(60));
    l.push_back('Z');
    w.emit();
    l.append("UID:");
    appendUuid(l, rng);
    if (rng.percent(30))
        l.append("@example.org");
    w.emit();
    l.append("DTSTAMP:");
    appendDateTime(l, day - rng.below(30), rng.below(1440), rng.below(60));
    l.push_back('Z');
    w.emit();

    if (kind < 10) {  // all-day, one to three days
        l.append("DTSTART;VALUE=DATE:");
        appendDate(l, civilFromDays(day));
        w.emit();
        l.append("DTEND;VALUE=DATE:");
        appendDate(l, civilFromDays(day + rng.between(1, 3)));
        w.emit();
    } else if (kind < 22) {  // written in UTC
        l.append("DTSTART:");
        appendDateTime(l, day, startMinute);
        l.push_back('Z');
        w.emit();
        l.append("DTEND:");
        appendDateTime(l, day, startMinute + duration);
        l.push_back('Z');
        w.emit();
    } else {
        l.append("DTSTART;TZID=Europe/Berlin:");
        appendDateTime(l, day, startMinute);
        w.emit();
        if (kind < 28) {  // open-ended: some give a DURATION, some nothing at all
            if (kind < 25) {
                l.append("DURATION:PT");
                appendNum(l, duration, 1);
                l.push_back('M');
                w.emit();
            }
        } else {
            l.append("DTEND;TZID=Europe/Berlin:");
            appendDateTime(l, day, startMinute + duration);
            w.emit();
        }
    }

    l.append("SEQUENCE:");
    appendNum(l, rng.below(4), 1);
    w.emit();
    w.emit(rng.percent(85) ? "TRANSP:OPAQUE" : "TRANSP:TRANSPARENT");

    l.append("SUMMARY:");
    appendSummaryText(l, rng);
    w.emit();
    writeDetails(w, rng);
    w.emit("END:VEVENT");
}

void writeSingleEvents(Writer &w, Rng &rng, long long count)
{
    const std::int64_t firstDay = daysFromCivil(2020, 1, 1);
    const int daySpan = int(daysFromCivil(2027, 1, 1) - firstDay);
    writeBerlinTimezone(w);
    for (long long i = 0; i < count; ++i)
        writeEvent(w, rng, firstDay, daySpan);
}

}  // namespace

int main(int argc, char **argv)
{
    const bool series = argc > 1 && std::strcmp(argv[1], "--series") == 0;
    if (series) {
        --argc;
        ++argv;
    }
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: gen_ics [--series] N [SEED] > file.ics\n");
        return 2;
    }
    char *end = nullptr;
    const long long count = std::strtoll(argv[1], &end, 10);
    if (*end != '\0' || count < 0) {
        std::fprintf(stderr, "gen_ics: N must be a number of events\n");
        return 2;
    }
    std::uint64_t seed = 1;
    if (argc == 3) {
        seed = std::strtoull(argv[2], &end, 10);
        if (*end != '\0') {
            std::fprintf(stderr, "gen_ics: SEED must be a number\n");
            return 2;
        }
    }

    Rng rng(seed);
    Writer w(stdout);
    w.emit("BEGIN:VCALENDAR");
    w.emit("VERSION:2.0");
    w.emit("PRODID:-//Velloran//gen_ics 1.0//EN");
    w.emit("CALSCALE:GREGORIAN");
    w.emit("METHOD:PUBLISH");
    w.emit("X-WR-CALNAME:Arbeit & Büro");
    w.emit("X-WR-TIMEZONE:Europe/Berlin");
    if (series)
        writeSeriesEvents(w, rng, count);
    else
        writeSingleEvents(w, rng, count);
    w.emit("END:VCALENDAR");
    w.flush();
    return std::fflush(stdout) == 0 ? 0 : 1;
}
