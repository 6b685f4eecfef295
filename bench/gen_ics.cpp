// gen_ics N [SEED] > file.ics
//
// Writes a calendar of N events shaped like the exports of common calendar programs: CRLF line
// ends, a Europe/Berlin VTIMEZONE, zoned, UTC, all-day and open-ended events over 2020-2026,
// escaped texts, non-ASCII text, long lines folded at 75 octets (inside UTF-8 sequences too, as
// writers that count octets do), attendees with quoted and unquoted parameters, and alarms.
// The same N and SEED always give the same bytes, so figures from different runs compare.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// splitmix64: tiny, fast, and the same sequence on every platform and standard library.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, n); the modulo bias is irrelevant for test data.
    int below(int n) { return int(next() % std::uint64_t(n)); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool percent(int p) { return below(100) < p; }
    template <std::size_t N>
    std::string_view pick(const std::string_view (&items)[N])
    {
        return items[below(int(N))];
    }

private:
    std::uint64_t m_state;
};

struct Civil {
    int year, month, day;
};

// Howard Hinnant's days-from-civil inverse: day 0 is 1970-01-01.
Civil civilFromDays(std::int64_t z)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {int(std::int64_t(yoe) + era * 400 + (m <= 2)), int(m), int(d)};
}

std::int64_t daysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = unsigned(y - era * 400);
    const unsigned doy = unsigned((153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1);
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + std::int64_t(doe) - 719468;
}

class Writer {
public:
    explicit Writer(std::FILE *out) : m_out(out) { m_buf.reserve(kFlushAt + 4096); }
    ~Writer() { flush(); }
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    // The logical line being built; emit() folds and terminates it.
    std::string &line() { return m_line; }

    void emit()
    {
        constexpr std::size_t kFirst = 75, kCont = 74;  // octets per physical line, lead blank
        std::string_view rest = m_line;
        std::size_t take = rest.size() < kFirst ? rest.size() : kFirst;
        m_buf.append(rest.substr(0, take)).append("\r\n");
        rest.remove_prefix(take);
        while (!rest.empty()) {
            take = rest.size() < kCont ? rest.size() : kCont;
            m_buf.append(" ").append(rest.substr(0, take)).append("\r\n");
            rest.remove_prefix(take);
        }
        m_line.clear();
        if (m_buf.size() >= kFlushAt)
            flush();
    }
    void emit(std::string_view text)
    {
        m_line.assign(text);
        emit();
    }

    void flush()
    {
        if (!m_buf.empty() && std::fwrite(m_buf.data(), 1, m_buf.size(), m_out) != m_buf.size()) {
            std::perror("gen_ics: write");
            std::exit(1);
        }
        m_buf.clear();
    }

private:
    static constexpr std::size_t kFlushAt = 1 << 20;
    std::FILE *m_out;
    std::string m_buf;
    std::string m_line;
};

void appendNum(std::string &s, int value, int width)
{
    char digits[16];
    int n = 0;
    auto v = unsigned(value);
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v != 0);
    for (int i = n; i < width; ++i)
        s.push_back('0');
    while (n > 0)
        s.push_back(digits[--n]);
}

void appendDate(std::string &s, Civil c)
{
    appendNum(s, c.year, 4);
    appendNum(s, c.month, 2);
    appendNum(s, c.day, 2);
}

// minuteOfDay may exceed a day; the date carries over.
void appendDateTime(std::string &s, std::int64_t day, int minuteOfDay, int second = 0)
{
    appendDate(s, civilFromDays(day + minuteOfDay / 1440));
    minuteOfDay %= 1440;
    s.push_back('T');
    appendNum(s, minuteOfDay / 60, 2);
    appendNum(s, minuteOfDay % 60, 2);
    appendNum(s, second, 2);
}

void appendHex(std::string &s, std::uint64_t v, int digits)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (int i = digits - 1; i >= 0; --i)
        s.push_back(kHex[(v >> (4 * i)) & 0xF]);
}

void appendUuid(std::string &s, Rng &rng)
{
    const std::uint64_t a = rng.next(), b = rng.next();
    appendHex(s, a >> 32, 8);
    s.push_back('-');
    appendHex(s, (a >> 16) & 0xFFFF, 4);
    s.push_back('-');
    appendHex(s, 0x4000 | (a & 0x0FFF), 4);
    s.push_back('-');
    appendHex(s, 0x8000 | ((b >> 48) & 0x3FFF), 4);
    s.push_back('-');
    appendHex(s, b & 0xFFFFFFFFFFFFull, 12);
}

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

void writeTimezone(Writer &w)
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
    l.append(";CN=").append(p.name);
    if (emailFirst)
        email();
    l.append(";CUTYPE=INDIVIDUAL;ROLE=").append(rng.pick(kRoles));
    l.append(";PARTSTAT=").append(rng.pick(kPartstats));
    l.append(rng.percent(50) ? ";RSVP=TRUE" : ";RSVP=FALSE");
    if (!emailFirst)
        email();
    l.append(":mailto:").append(p.email);
    w.emit();
}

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

    l.append("SUMMARY:").append(rng.pick(kSummaries));
    // Real summaries vary; a few thousand distinct ones make sorting by text do real work.
    if (rng.percent(50))
        l.append(" ").append(rng.pick(kTopics));
    if (rng.percent(20)) {
        l.append(" #");
        appendNum(l, rng.between(1, 500), 1);
    }
    w.emit();
    if (rng.percent(70)) {
        l.append("LOCATION:").append(rng.pick(kLocations));
        w.emit();
    }
    if (rng.percent(80)) {
        l.append("DESCRIPTION:");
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

    const int attendees = rng.below(4);
    if (attendees > 0) {
        l.append("ORGANIZER;CN=\"Anna Müller\":mailto:anna.mueller@example.org");
        w.emit();
    }
    for (int i = 0; i < attendees; ++i)
        writeAttendee(w, rng);

    if (rng.percent(30)) {
        w.emit("BEGIN:VALARM");
        l.append("X-WR-ALARMUID:");
        appendUuid(l, rng);
        w.emit();
        l.append("UID:");
        appendUuid(l, rng);
        w.emit();
        l.append("TRIGGER:-PT");
        appendNum(l, rng.percent(50) ? 15 : 60, 1);
        l.push_back('M');
        w.emit();
        if (rng.percent(80)) {
            w.emit("ACTION:DISPLAY");
            w.emit("DESCRIPTION:Reminder – this alarm text must not reach the event");
        } else {
            w.emit("ACTION:AUDIO");
            w.emit("ATTACH;VALUE=URI:Chord");
        }
        w.emit("END:VALARM");
    }
    w.emit("END:VEVENT");
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s N [SEED] > file.ics\n", argv[0]);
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
    const std::int64_t firstDay = daysFromCivil(2020, 1, 1);
    const int daySpan = int(daysFromCivil(2027, 1, 1) - firstDay);

    Writer w(stdout);
    w.emit("BEGIN:VCALENDAR");
    w.emit("VERSION:2.0");
    w.emit("PRODID:-//Velloran//gen_ics 1.0//EN");
    w.emit("CALSCALE:GREGORIAN");
    w.emit("METHOD:PUBLISH");
    w.emit("X-WR-CALNAME:Arbeit & Büro");
    w.emit("X-WR-TIMEZONE:Europe/Berlin");
    writeTimezone(w);
    for (long long i = 0; i < count; ++i)
        writeEvent(w, rng, firstDay, daySpan);
    w.emit("END:VCALENDAR");
    w.flush();
    return std::fflush(stdout) == 0 ? 0 : 1;
}
