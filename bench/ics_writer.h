/*
 * Supplies the generator's building blocks. Rng turns a seed into a repeatable stream of 64-bit
 * values and small integers derived from them. civilFromDays and daysFromCivil convert between day
 * numbers and calendar dates. The append helpers write numbers, dates, date-times, hex and UUID
 * text onto a std::string. Callers build one logical line in Writer::line() with them, then
 * Writer::emit() folds it, ends it with CRLF and buffers it, writing to the file once about a
 * megabyte has gathered, on flush() and on destruction.
 */
#pragma once

// What gen_ics writes calendars with: a seeded random source, civil dates as day numbers, and a
// writer that folds long lines at 75 octets and ends them with CRLF.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace gen {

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
    // Both bounds are inclusive: between(1, 3) yields 1, 2 or 3.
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
constexpr Civil civilFromDays(std::int64_t z)
{
    // Worked for z = 0: z becomes 719468, era 4, doe 135080, yoe 369, doy 306, mp 10, so d = 1, m
    // = 1 and the year is 369 + 1600 + 1 = 1970.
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

constexpr std::int64_t daysFromCivil(int y, int m, int d)
{
    // January and February count in the previous March-based year, as in civilFromDays; for
    // 1970-01-01, y becomes 1969, doe 135080, and the result is 0.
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

    // The first physical line takes 75 octets and each continuation a blank plus 74, so none
    // passes 75 before CRLF. A 160-octet line becomes 75, then blank + 74, then blank + 11; an
    // empty line still gives a bare CRLF.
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
    // Replaces whatever line() holds, so any partly built line must be emitted before this is
    // called.
    void emit(std::string_view text)
    {
        m_line.assign(text);
        emit();
    }

    // A short write prints the system error and ends the process with status 1.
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

// Zeros pad on the left up to width, and a longer number is never cut: (7, 2) gives 07, (2025, 1)
// gives 2025. Digits are gathered lowest first, then pushed in reverse.
inline void appendNum(std::string &s, int value, int width)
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

inline void appendDate(std::string &s, Civil c)
{
    appendNum(s, c.year, 4);
    appendNum(s, c.month, 2);
    appendNum(s, c.day, 2);
}

// minuteOfDay may exceed a day; the date carries over.
inline void appendDateTime(std::string &s, std::int64_t day, int minuteOfDay, int second = 0)
{
    // Whole days in minuteOfDay move the date first: minute 1500 is the next day at 01:00, written
    // T010000.
    appendDate(s, civilFromDays(day + minuteOfDay / 1440));
    minuteOfDay %= 1440;
    s.push_back('T');
    appendNum(s, minuteOfDay / 60, 2);
    appendNum(s, minuteOfDay % 60, 2);
    appendNum(s, second, 2);
}

inline void appendHex(std::string &s, std::uint64_t v, int digits)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (int i = digits - 1; i >= 0; --i)
        s.push_back(kHex[(v >> (4 * i)) & 0xF]);
}

// Laid out as a random version 4 UUID: groups of 8-4-4-4-12 hex digits, the third group starting
// with 4 and the top two bits of the fourth set to binary 10.
inline void appendUuid(std::string &s, Rng &rng)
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

}  // namespace gen
