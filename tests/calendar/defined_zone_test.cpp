// Zones a calendar defines in its VTIMEZONE blocks: offsets as libical has always given them for
// the zones calendar programs write, and bounds that keep a hostile zone small.

#include "calendar/time/defined_zone.h"
#include "calendar/limits.h"
#include "calendar/time/zone_changes.h"

#include "../support/hostile_zones.h"
#include "test_support.h"

#include <libical/ical.h>

using namespace Qt::Literals::StringLiterals;
using namespace velloran;

namespace {

// Wraps observance blocks in a VTIMEZONE with the TZID Zone. Callers pass only the STANDARD and
// DAYLIGHT blocks, with lines ending in a bare newline.
QByteArray zoneText(const char *observances)
{
    return QByteArray("BEGIN:VTIMEZONE\nTZID:Zone\n") + observances + "END:VTIMEZONE\n";
}

// The zones calendar programs write, and the rule forms they use.
const std::vector<std::pair<const char *, const char *>> kWrittenZones{
    {"Outlook's Berlin from 1601",
     "BEGIN:STANDARD\nDTSTART:16010101T030000\nTZOFFSETFROM:+0200\nTZOFFSETTO:+0100\n"
     "RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=10\nEND:STANDARD\n"
     "BEGIN:DAYLIGHT\nDTSTART:16010101T020000\nTZOFFSETFROM:+0100\nTZOFFSETTO:+0200\n"
     "RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=3\nEND:DAYLIGHT\n"},
    {"New York's history with UNTIL in UTC and an RDATE",
     "BEGIN:DAYLIGHT\nDTSTART:19670430T020000\n"
     "RRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=-1SU;UNTIL=19730429T070000Z\n"
     "TZOFFSETFROM:-0500\nTZOFFSETTO:-0400\nEND:DAYLIGHT\n"
     "BEGIN:STANDARD\nDTSTART:19671029T020000\n"
     "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU;UNTIL=20061029T060000Z\n"
     "TZOFFSETFROM:-0400\nTZOFFSETTO:-0500\nEND:STANDARD\n"
     "BEGIN:DAYLIGHT\nDTSTART:19740106T020000\nRDATE:19750223T020000\n"
     "TZOFFSETFROM:-0500\nTZOFFSETTO:-0400\nEND:DAYLIGHT\n"
     "BEGIN:DAYLIGHT\nDTSTART:19760425T020000\n"
     "RRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=-1SU;UNTIL=19860427T070000Z\n"
     "TZOFFSETFROM:-0500\nTZOFFSETTO:-0400\nEND:DAYLIGHT\n"
     "BEGIN:DAYLIGHT\nDTSTART:19870405T020000\n"
     "RRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=1SU;UNTIL=20060402T070000Z\n"
     "TZOFFSETFROM:-0500\nTZOFFSETTO:-0400\nEND:DAYLIGHT\n"
     "BEGIN:DAYLIGHT\nDTSTART:20070311T020000\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\n"
     "TZOFFSETFROM:-0500\nTZOFFSETTO:-0400\nEND:DAYLIGHT\n"
     "BEGIN:STANDARD\nDTSTART:20071104T020000\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\n"
     "TZOFFSETFROM:-0400\nTZOFFSETTO:-0500\nEND:STANDARD\n"},
    {"days of the month limited to Sundays, BYHOUR",
     "BEGIN:DAYLIGHT\nDTSTART:19870308T020000\nTZOFFSETFROM:-0800\nTZOFFSETTO:-0700\n"
     "RRULE:FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=8,9,10,11,12,13,14;BYDAY=SU;BYHOUR=2\n"
     "END:DAYLIGHT\nBEGIN:STANDARD\nDTSTART:19871101T020000\nTZOFFSETFROM:-0700\n"
     "TZOFFSETTO:-0800\nRRULE:FREQ=YEARLY;BYMONTH=11;BYMONTHDAY=1,2,3,4,5,6,7;BYDAY=SU\n"
     "END:STANDARD\n"},
    {"BYSETPOS, southern summer",
     "BEGIN:STANDARD\nDTSTART:19900401T030000\nTZOFFSETFROM:+1100\nTZOFFSETTO:+1000\n"
     "RRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=SU;BYSETPOS=1\nEND:STANDARD\n"
     "BEGIN:DAYLIGHT\nDTSTART:19901007T020000\nTZOFFSETFROM:+1000\nTZOFFSETTO:+1100\n"
     "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=SU;BYSETPOS=-1\nEND:DAYLIGHT\n"},
    {"half an hour of daylight saving",
     "BEGIN:STANDARD\nDTSTART:19950402T020000\nTZOFFSETFROM:+1100\nTZOFFSETTO:+1030\n"
     "RRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=1SU\nEND:STANDARD\n"
     "BEGIN:DAYLIGHT\nDTSTART:19951001T020000\nTZOFFSETFROM:+1030\nTZOFFSETTO:+1100\n"
     "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=1SU\nEND:DAYLIGHT\n"},
    {"changes at midnight, fixed days, UNTIL as a date",
     "BEGIN:DAYLIGHT\nDTSTART:19910322T000000\nTZOFFSETFROM:+0330\nTZOFFSETTO:+0430\n"
     "RRULE:FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=22;UNTIL=20230101\nEND:DAYLIGHT\n"
     "BEGIN:STANDARD\nDTSTART:19910922T000000\nTZOFFSETFROM:+0430\nTZOFFSETTO:+0330\n"
     "RRULE:FREQ=YEARLY;BYMONTH=9;BYMONTHDAY=-9;UNTIL=20220922\nEND:STANDARD\n"
     "BEGIN:DAYLIGHT\nDTSTART:20230322T000000\nTZOFFSETFROM:+0330\nTZOFFSETTO:+0430\n"
     "RRULE:FREQ=YEARLY;BYMONTHDAY=21\nEND:DAYLIGHT\n"},
    {"every other year, COUNT, a rule without parts",
     "BEGIN:DAYLIGHT\nDTSTART:19800330T020000\nTZOFFSETFROM:+0000\nTZOFFSETTO:+0100\n"
     "RRULE:FREQ=YEARLY;INTERVAL=2;BYMONTH=3;BYDAY=-1SU;COUNT=30\nEND:DAYLIGHT\n"
     "BEGIN:STANDARD\nDTSTART:19801026T020000\nTZOFFSETFROM:+0100\nTZOFFSETTO:+0000\n"
     "RRULE:FREQ=YEARLY\nEND:STANDARD\n"},
    {"written onsets only: RDATE lists, a date, UTC, no TZOFFSETFROM",
     "BEGIN:DAYLIGHT\nDTSTART:19800406T020000\nRDATE:19810405T020000,19820404T020000\n"
     "RDATE;VALUE=DATE:19830403\nRDATE:19840401T010000Z\nTZOFFSETFROM:+0100\n"
     "TZOFFSETTO:+0200\nEND:DAYLIGHT\nBEGIN:STANDARD\nDTSTART:19800928T030000\n"
     "RDATE:19810927T030000\nRDATE:19820926T030000\nRDATE:19830925T030000\n"
     "RDATE:19840930T030000\nTZOFFSETFROM:+0200\nTZOFFSETTO:+0100\nEND:STANDARD\n"
     "BEGIN:STANDARD\nDTSTART:19850101T000000\nTZOFFSETTO:+0300\nEND:STANDARD\n"},
};

// libical's own answers for a zone.
class LibicalZone {
public:
    // The text is parsed into a component that is handed to a new libical zone. The destructor
    // frees it with a second argument of 1, which frees the zone structure as well, and copying is
    // deleted so that this happens once.
    explicit LibicalZone(const QByteArray &text) : m_zone(icaltimezone_new())
    {
        icaltimezone_set_component(m_zone, icalcomponent_new_from_string(text.constData()));
    }
    ~LibicalZone() { icaltimezone_free(m_zone, 1); }
    LibicalZone(const LibicalZone &) = delete;
    LibicalZone &operator=(const LibicalZone &) = delete;

    // Reads the seconds as wall time in the zone and returns the UTC offset libical gives for that
    // local time.
    int atWall(qint64 wall) const
    {
        icaltimetype time = timeOf(wall);
        return icaltimezone_get_utc_offset(m_zone, &time, nullptr);
    }
    // Reads the same broken-down fields as a UTC moment and returns the zone's offset at that
    // instant.
    int atEpoch(qint64 epoch) const
    {
        icaltimetype time = timeOf(epoch);
        return icaltimezone_get_utc_offset_of_utc_time(m_zone, &time, nullptr);
    }

private:
    // Converts with no zone, so the fields are the plain UTC breakdown of the number. atWall then
    // reuses those fields as wall-clock fields.
    static icaltimetype timeOf(qint64 seconds)
    {
        return icaltime_from_timet_with_zone(time_t(seconds), 0, nullptr);
    }
    icaltimezone *m_zone;
};

// Epoch seconds of UTC midnight on the given date; month and day default to 1 January.
qint64 secondsAt(int year, int month = 1, int day = 1)
{
    return QDateTime(QDate(year, month, day), QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch();
}

// Splits wall seconds into a day and a second of that day for offsetAtWall.
int defaultWall(const DefinedZone &zone, qint64 wall)
{
    // floorDiv keeps the second of the day non-negative before 1970: wall -1 gives day -1 and
    // second 86399, where truncating division would give day 0 and second -1.
    const qint64 day = floorDiv(wall, kSecondsPerDay);
    // kEpochJulianDay shifts the day count from the epoch to the day numbering offsetAtWall takes.
    return zone.offsetAtWall(day + kEpochJulianDay, int(wall - day * kSecondsPerDay));
}

}  // namespace

// Every moment and wall time reads as libical read it: through the years at a stride that
// visits every time of day, around each change to the second, and far out.
TEST(DefinedZone, WrittenZonesGiveLibicalsOffsets)
{
    for (const auto &[name, observances] : kWrittenZones) {
        SCOPED_TRACE(name);
        const QByteArray text = zoneText(observances);
        const auto zone = DefinedZone::fromText(text);
        ASSERT_TRUE(zone);
        const LibicalZone reference(text);
        std::vector<qint64> samples;
        // A stride of 20 hours and 1 second is not a whole number of days, so successive samples
        // drift through every time of day across 1960 to 2040.
        for (qint64 t = secondsAt(1960); t < secondsAt(2040); t += 20 * 3600 + 1)
            samples.push_back(t);
        // Mid-January and mid-July every 7 years from 1602, after the 1601 start of the first
        // zone, reach far out in both seasons.
        for (int year = 1602; year <= 2580; year += 7)
            samples.insert(samples.end(), {secondsAt(year, 1, 15), secondsAt(year, 7, 15)});
        // An independent list of the zone's changes, giving each change's moment, new offset and
        // previous offset.
        ZoneChanges changes(readZoneDefinition(text));
        for (const ZoneChange &change : changes.through(2040)) {
            for (const qint64 at :
                 {change.moment, change.moment + change.offset, change.moment + change.previous}) {
                for (qint64 near = at - 2; near <= at + 2; ++near)
                    samples.push_back(near);
            }
        }
        // The latest first: libical works a zone out again each time a later year is asked.
        std::sort(samples.begin(), samples.end(), std::greater<>());
        // At most 5 mismatches are reported per zone, so one systematic error does not flood the
        // output.
        int wrong = 0;
        for (const qint64 t : samples) {
            if (zone->offsetAtEpoch(t) != reference.atEpoch(t) ||
                defaultWall(*zone, t) != reference.atWall(t)) {
                ADD_FAILURE() << "at " << t << ": " << zone->offsetAtEpoch(t) << " / "
                              << reference.atEpoch(t) << ", wall " << defaultWall(*zone, t) << " / "
                              << reference.atWall(t);
                if (++wrong == 5)
                    break;
            }
        }
        // Every written zone must still be whole in 2030.
        EXPECT_TRUE(zone->isWholeAt(secondsAt(2030)));
    }
}

// Zones that no calendar program writes stay small however long they would run, and say
// where they stop being what their definition says.
TEST(DefinedZone, HostileZonesStayWithinTheirBounds)
{
    // One STANDARD observance with 12,000 RDATE lines. i % 360 counts days from 1 January 2000, so
    // the same 360 dates of 2000 recur, far past the number that are read.
    QByteArray rdates =
        "BEGIN:STANDARD\nDTSTART:20000101T000000\nTZOFFSETFROM:+0100\n"
        "TZOFFSETTO:+0000\n";
    for (int i = 0; i < 12'000; ++i)
        rdates += "RDATE:2000" + QDate(2000, 1, 1).addDays(i % 360).toString(u"MMdd"_s).toLatin1() +
                  "T000000\n";
    rdates += "END:STANDARD\n";
    // One zone that no calendar program writes, with the last moment at which it is still whole.
    struct Case {
        const char *name;
        QByteArray observances;
        qint64 wholeUntil;  // the last moment that is whole (-1: none)
    };
    // -1 means not whole at any sample. A rule of every day is whole until the day before 2027.
    // Thirty February never occurs, so that rule stays whole until the day before 2583.
    const std::vector<Case> cases{
        {"a rule by the minute gives its onset once",
         vtest::observanceByRule("FREQ=MINUTELY", "+0100"), -1},
        {"so does one by the hour", vtest::observanceByRule("FREQ=HOURLY"), -1},
        {"more observances than are read", vtest::manyObservances(12'000), -1},
        {"more RDATEs than are read", rdates, -1},
        {"a yearly rule of every day",
         "BEGIN:STANDARD\nDTSTART:20000101T000000\n"
         "TZOFFSETFROM:+0100\nTZOFFSETTO:+0200\n"
         "RRULE:FREQ=YEARLY;BYMONTH=1,2,3,4,5,6,7,8,9,10,11,12;"
         "BYMONTHDAY=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,"
         "19,20,21,22,23,24,25,26,27,28,29,30,31\nEND:STANDARD\n",
         secondsAt(2027) - kSecondsPerDay},
        {"a rule that never meets",
         "BEGIN:STANDARD\nDTSTART:16010101T000000\nTZOFFSETFROM:+0100\nTZOFFSETTO:+0200\n"
         "RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30\nEND:STANDARD\n",
         secondsAt(2583) - kSecondsPerDay},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray text = zoneText(c.observances.constData());
        ZoneChanges changes(readZoneDefinition(text));
        // However many changes the definition implies, the changes listed through the year 3000
        // stay within kMaxZoneChanges.
        EXPECT_LE(qsizetype(changes.through(3000).size()), kMaxZoneChanges);
        const auto zone = DefinedZone::fromText(text);
        ASSERT_TRUE(zone);
        // Sampled in 1990, 2024 and 2600, isWholeAt must be true exactly before wholeUntil. For
        // the every-day rule that is true, true, false; for the -1 cases it is false at all three.
        for (const qint64 at : {secondsAt(1990), secondsAt(2024), secondsAt(2600)}) {
            EXPECT_EQ(zone->isWholeAt(at), at < c.wholeUntil) << at;
            (void)zone->offsetAtEpoch(at);
        }
    }
}

// A calendar whose zone is past its bounds lists its events as far as the zone was built, and
// the table says so; a zone as calendar programs write it does not.
TEST(DefinedZone, TablesSayWhenAZoneWasCut)
{
    // The observances of the first written zone, Outlook's Berlin.
    const QByteArray berlin = kWrittenZones.front().second;
    // A calendar text, the rows the table must have, and whether the table must report its zone as
    // cut.
    struct Case {
        const char *name;
        QByteArray text;
        int rows;
        bool cut;
    };
    // Events in 2600 lie beyond the bound and events in 2500 within it. Either way all 2,000 rows
    // are listed; only the cut flag differs. A hostile zone lists its single event and is always
    // cut.
    const std::vector<Case> cases{
        {"a zone by the minute",
         vtest::calendarInZone(vtest::observanceByRule("FREQ=MINUTELY", "+0100")), 1, true},
        {"10,000 observances with rules", vtest::calendarInZone(vtest::manyObservances(10'000)), 1,
         true},
        {"2,000 events in 2600", vtest::calendarInZone(berlin, 2000, "26000304"), 2000, true},
        {"2,000 events in 2500", vtest::calendarInZone(berlin, 2000, "25000304"), 2000, false},
        {"Outlook's zone in 2024", vtest::calendarInZone(berlin, 1, "20240304"), 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The range runs from 2024 to the start of 2601, wide enough to include the events in
        // 2600.
        const EventTable table = vtest::build(
            c.text, vtest::rangeOptions(vtest::local(2024, 1, 1), vtest::local(2601, 1, 1)));
        EXPECT_EQ(table.rowCount(), c.rows);
        EXPECT_EQ(table.isZoneCut(), c.cut);
    }
}
