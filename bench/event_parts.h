#pragma once

// The parts of a VEVENT that gen_ics writes alike for single and repeating events.

#include "ics_writer.h"

#include <string>

namespace gen {

// A SUMMARY value as written, escapes and all: one of a few dozen subjects, often with a topic
// or a number, so that sorting by text does real work.
void appendSummaryText(std::string &line, Rng &rng);

// What follows the summary, each part present or not as in real exports: LOCATION,
// DESCRIPTION, CATEGORIES, ORGANIZER with 0-3 ATTENDEE lines, and a VALARM with its own
// DESCRIPTION.
void writeDetails(Writer &w, Rng &rng);

// The VTIMEZONE of Europe/Berlin as calendar programs export it.
void writeBerlinTimezone(Writer &w);

}  // namespace gen
