#pragma once

#include <QByteArrayView>

#include <string>
#include <vector>

namespace velloran {

// The Attendees column's text of an event's ATTENDEE lines: each attendee with a name (CN) gives
// it, then its address (EMAIL) in parentheses when it has one; attendees without a name are left
// out.
void appendAttendeeNames(std::string &out, const std::vector<QByteArrayView> &attendees);

}  // namespace velloran
