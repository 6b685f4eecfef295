/*
 * Supplies fixed pools of texts, already escaped as they stand in a file, and writes the optional
 * lines of a VEVENT from them through a Writer, each choice drawn from the Rng. Every function
 * appends to the string that w.line() returns and then calls emit() with no argument, and it
 * appends as though that line were empty after each emit. The output depends only on the order of
 * the Rng draws, so adding, removing or reordering a draw changes every event written after it.
 */
#include "event_parts.h"

#include <iterator>
#include <string_view>

namespace gen {

namespace {

// Texts as they stand in the file, escapes already written (\, \; \\ \n).
constexpr std::string_view kSummaries[] = {
    "Team meeting",
    "Lunch\\, team",
    "1:1 with Anna",
    "Sprint review\\; planning",
    "Kundentermin Müller",
    "Zahnarzt",
    "Budget Q3\\, draft\\; final",
    "Backup C:\\\\Data",
    "Call: supplier",
    "Workshop \"Agile\"",
    "Réunion d'équipe",
    "Standup",
    "Design review\\nfollow-up",
    "Übergabe Projekt Straße 7",
    "Training – Kapitel 3",
    "会议 (Peking office)",
    "Pair programming",
    "Release 2.4 🚀",
    "Yoga",
    "Elternabend",
};

// Appended after a summary half the time, separated by a space.
constexpr std::string_view kTopics[] = {
    "Alpha",   "(Projekt Nord)", "– Kickoff", "Q1",          "Q4",   "zu Budget\\, Personal",
    "Website", "Ödland GmbH",    "for Zoë",   "re: invoice", "EMEA", "v2",
};

constexpr std::string_view kLocations[] = {
    "Room 4.12",
    "Main St 4\\nRoom 12",
    "Büro 3\\, Köln",
    "Hauptstraße 1\\, 10115 Berlin",
    "Zoom",
    "https://meet.example.org/abc-defg-hij",
    "Café Größenwahn",
    "Building B\\; 2nd floor",
    "Konferenzraum \"Alster\"",
    "Home office",
};

constexpr std::string_view kCategories[] = {
    "Work", "Work,Meeting", "Privat", "Kunde,Abrechnung", "Travel", "Family", "Arbeit\\,Büro",
};

constexpr std::string_view kSentences[] = {
    "Please bring the printed agenda and last week's figures.",
    "Bitte die Unterlagen zur Übergabe vorher durchsehen\\; Fragen an Jörg.",
    "Dial-in: +49 30 1234567\\, PIN 4711#",
    "Notes from the previous session are in the shared folder \\\\\\\\fs01\\\\team.",
    "Agenda:\\n1. Status\\n2. Risks\\n3. Next steps",
    "Treffpunkt vor dem Eingang\\, Parkplätze sind knapp.",
    "Ordre du jour : résultats\\, budget\\, divers.",
    "議題：予算とスケジュールの確認。",
    "Don't forget the café receipts (€ 12,50).",
    "Zoom-Link folgt per E-Mail. Passwort: grün-über-maß",
    "Please confirm by Friday\\; late replies cannot be considered.",
    "Ergebnisse bitte bis Montag ins Wiki übertragen.",
};

struct Person {
    std::string_view name;  // as written after CN=, quotes included when quoted
    std::string_view email;
};

// Names holding a comma or colon stay quoted, as a bare one would end the parameter; the others
// mix quoted and unquoted forms.
constexpr Person kPeople[] = {
    {"\"Anna Müller\"", "anna.mueller@example.org"},
    {"Bob Smith", "bob@example.com"},
    {"\"Lefèvre, Claire\"", "claire.lefevre@example.fr"},
    {"Dieter", "dieter@example.de"},
    {"\"Søren Ødegård\"", "soren@example.no"},
    {"\"Team Alpha: Ops\"", "ops@example.com"},
    {"\"山田 太郎\"", "taro.yamada@example.jp"},
    {"Eva-Maria Groß", "eva.gross@example.de"},
};

constexpr std::string_view kRoles[] = {"REQ-PARTICIPANT", "OPT-PARTICIPANT", "CHAIR"};
constexpr std::string_view kPartstats[] = {"ACCEPTED", "NEEDS-ACTION", "DECLINED", "TENTATIVE"};

// Both random choices are drawn before the line is built, so the parameter order never changes how
// many draws an attendee takes.
void writeAttendee(Writer &w, Rng &rng)
{
    const Person &p = kPeople[rng.below(int(std::size(kPeople)))];
    std::string &l = w.line();
    l.append("ATTENDEE");
    // Writers disagree on parameter order; some put EMAIL last, right before the value.
    const bool emailFirst = rng.percent(50);
    const bool quoteEmail = rng.percent(70);
    auto email = [&] {
        l.append(";EMAIL=");
        if (quoteEmail)
            l.push_back('"');
        l.append(p.email);
        if (quoteEmail)
            l.push_back('"');
    };
    // CN always comes first; EMAIL then lands either right after it or last, before the value.
    l.append(";CN=").append(p.name);
    if (emailFirst)
        email();
    l.append(";CUTYPE=INDIVIDUAL;ROLE=").append(rng.pick(kRoles));
    l.append(";PARTSTAT=").append(rng.pick(kPartstats));
    l.append(rng.percent(50) ? ";RSVP=TRUE" : ";RSVP=FALSE");
    if (!emailFirst)
        email();
    // The value repeats the chosen person's address as a mailto URI, whatever form the EMAIL
    // parameter took.
    l.append(":mailto:").append(p.email);
    w.emit();
}

void writeAlarm(Writer &w, Rng &rng)
{
    std::string &l = w.line();
    w.emit("BEGIN:VALARM");
    l.append("X-WR-ALARMUID:");
    appendUuid(l, rng);
    w.emit();
    l.append("UID:");
    appendUuid(l, rng);
    w.emit();
    l.append("TRIGGER:-PT");
    // The trigger is either -PT15M or -PT60M.
    appendNum(l, rng.percent(50) ? 15 : 60, 1);
    l.push_back('M');
    w.emit();
    if (rng.percent(80)) {
        w.emit("ACTION:DISPLAY");
        // This DESCRIPTION belongs to the alarm: by the time it is written, writeDetails has
        // already written the event's own, if any.
        w.emit("DESCRIPTION:Reminder – this alarm text must not reach the event");
    } else {
        w.emit("ACTION:AUDIO");
        w.emit("ATTACH;VALUE=URI:Chord");
    }
    w.emit("END:VALARM");
}

}  // namespace

// Half the summaries get a topic and a fifth get a number from 1 to 500, so equal subjects differ
// and sorting compares beyond the first word.
void appendSummaryText(std::string &l, Rng &rng)
{
    l.append(rng.pick(kSummaries));
    if (rng.percent(50))
        l.append(" ").append(rng.pick(kTopics));
    if (rng.percent(20)) {
        l.append(" #");
        appendNum(l, rng.between(1, 500), 1);
    }
}

void writeDetails(Writer &w, Rng &rng)
{
    std::string &l = w.line();
    if (rng.percent(70)) {
        l.append("LOCATION:").append(rng.pick(kLocations));
        w.emit();
    }
    if (rng.percent(80)) {
        l.append("DESCRIPTION:");
        // The sentences are joined by the two-character escape backslash-n, not a real line break,
        // so the DESCRIPTION stays one logical line.
        const int sentences = rng.between(1, 5);
        for (int i = 0; i < sentences; ++i) {
            if (i > 0)
                l.append("\\n");
            l.append(rng.pick(kSentences));
        }
        w.emit();
    }
    if (rng.percent(60)) {
        l.append("CATEGORIES:").append(rng.pick(kCategories));
        w.emit();
    }

    // From 0 to 3 attendees; ORGANIZER is written only when there is at least one.
    const int attendees = rng.below(4);
    if (attendees > 0) {
        l.append("ORGANIZER;CN=\"Anna Müller\":mailto:anna.mueller@example.org");
        w.emit();
    }
    for (int i = 0; i < attendees; ++i)
        writeAttendee(w, rng);
    // The alarm comes last, after the attendees.
    if (rng.percent(30))
        writeAlarm(w, rng);
}

// Draws nothing from the Rng. Its rules switch to CEST on the last Sunday of March at 02:00 and
// back to CET on the last Sunday of October at 03:00.
void writeBerlinTimezone(Writer &w)
{
    w.emit("BEGIN:VTIMEZONE");
    w.emit("TZID:Europe/Berlin");
    w.emit("X-LIC-LOCATION:Europe/Berlin");
    w.emit("BEGIN:DAYLIGHT");
    w.emit("TZOFFSETFROM:+0100");
    w.emit("TZOFFSETTO:+0200");
    w.emit("TZNAME:CEST");
    w.emit("DTSTART:19700329T020000");
    w.emit("RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU");
    w.emit("END:DAYLIGHT");
    w.emit("BEGIN:STANDARD");
    w.emit("TZOFFSETFROM:+0200");
    w.emit("TZOFFSETTO:+0100");
    w.emit("TZNAME:CET");
    w.emit("DTSTART:19701025T030000");
    w.emit("RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU");
    w.emit("END:STANDARD");
    w.emit("END:VTIMEZONE");
}

}  // namespace gen
