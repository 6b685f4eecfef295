#pragma once

// Every bound on what reading a calendar, listing its repeating events, fetching from the web,
// reading the settings and talking to a MySQL server may take, with the reason for each. The
// bounds of reading and of repeating events count work, never time on the clock, so a file lists
// the same rows on any computer, however busy; each is far above what a real calendar comes near,
// and a file past one is listed as far as it goes, with a note saying so.

#include <QtGlobal>

#include <cstddef>

namespace velloran {

// --- A time zone that a calendar defines (VTIMEZONE) -----------------------------------------

// A real zone has a few observances of a few hundred bytes each (those that write its whole
// history from the 1800s some hundreds), and so a few hundred onsets written out.
inline constexpr int kMaxObservances = 1000;
inline constexpr qsizetype kMaxObservanceBytes = 1 << 20;
inline constexpr qsizetype kMaxWrittenOnsets = 10'000;

// A zone's rules are worked out up to the last year libical has always worked zones out to.
inline constexpr int kLastZoneYear = 2582;
// A real zone has two changes a year at most, so about 2,000 from 1601 (where Outlook's zones
// start) to the last year; its rules look at a few days a year.
inline constexpr qsizetype kMaxZoneChanges = 10'000;
inline constexpr qint64 kMaxZoneSteps = 200'000;

// --- Repeating events -------------------------------------------------------------------------

// The distinct RDATE moments read per series; a file with more is cut.
inline constexpr size_t kMaxDatesPerSeries = 1'000'000;

// What keeps any file's table bounded: a series lists at most this many rows, all series together
// this many, and their rules make at most this many occurrences in all (a rule with COUNT is
// walked from its start to reach the range).
inline constexpr size_t kMaxRowsPerSeries = 50'000;
inline constexpr size_t kMaxSeriesRows = 1'000'000;
inline constexpr qint64 kMaxRuleSteps = 2'000'000;

// Those three bounds of one table. A table may be built with lower ones: the fuzz target does,
// so that a file that fills them costs it less and it tries more files a second.
struct SeriesLimits {
    size_t rowsPerSeries = kMaxRowsPerSeries;
    size_t seriesRows = kMaxSeriesRows;
    qint64 ruleSteps = kMaxRuleSteps;
};

// The occurrence a RECURRENCE-ID names is looked for this far; rules with COUNT are walked from
// their start.
inline constexpr qint64 kStepsToFindOccurrence = 200'000;

// libical makes a rule by trying each time of its frequency (every minute of FREQ=MINUTELY) and
// keeping those its parts allow; a rule whose parts seldom or never meet
// (FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30) tries on without making anything. Such tries are
// counted: a walk stops looking after kLongestSearch tries in a row without an occurrence; the
// walks of one table (or of matching a file's overrides) may try kSearchTries times without an
// occurrence in all, each occurrence giving kTriesPerOccurrence back, so that a rule that finds
// one time in a hundred or more (every hour at minute 0, made minute by minute) never runs out.
inline constexpr qint64 kLongestSearch = 20'000;
inline constexpr qint64 kSearchTries = 200'000;
inline constexpr qint64 kTriesPerOccurrence = 100;

// A rule that repeats itself every so many days is made from the occurrences of its first cycle;
// one of a longer cycle than a year of weeks is walked by libical.
inline constexpr qint64 kLongestCycle = 7 * 53;

// A rule of days or shorter is walked by libical in stretches, so that what a filter of the
// rule's parts rules out is passed over a stretch at a time: by the rule's frequency (seconds,
// minutes, hours, days), a stretch is a minute, an hour, a day or a month of 31 days. When
// libical picks the values of the rule's own unit, a stretch is this many of those units instead,
// as many as a day has hours.
inline constexpr qint64 kStretchSeconds[] = {60, 3600, 86'400, 31 * 86'400};
inline constexpr qint64 kUnitsPerOwnStretch = 24;

// --- A calendar fetched from the web ----------------------------------------------------------

// The whole request, redirects and body included, ends after this long; a calendar larger than
// anyone keeps is refused, counted as it unpacks; a chain of redirects longer than any service
// sends is refused.
inline constexpr int kDownloadTimeLimitMs = 30'000;
inline constexpr qint64 kDownloadSizeLimit = qint64(512) * 1024 * 1024;
inline constexpr int kRedirectLimit = 5;

// --- The update check -------------------------------------------------------------------------

// It runs at every start and must never get in the way: it ends after this long, and reads no
// more than this much of a version file, which is a few hundred bytes.
inline constexpr int kUpdateCheckTimeLimitMs = 5000;
inline constexpr qint64 kUpdateCheckBodyLimit = 64 * 1024;

// --- The settings file ------------------------------------------------------------------------

// Far above any real file (a few kilobytes); what lies beyond is not read.
inline constexpr qint64 kLargestSettingsFile = 64 * 1024 * 1024;

// --- The MySQL server -------------------------------------------------------------------------

// A server that does not answer must not hang the program: the user sees the client's time-out
// message instead.
inline constexpr unsigned int kMySqlConnectTimeoutSeconds = 5;
inline constexpr unsigned int kMySqlReadTimeoutSeconds = 30;
inline constexpr unsigned int kMySqlWriteTimeoutSeconds = 30;

}  // namespace velloran
