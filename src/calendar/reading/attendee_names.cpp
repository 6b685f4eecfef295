/*
 * Joins an event's attendees into one cell: for each ATTENDEE line it takes the first CN and the
 * first EMAIL parameter and appends "name (email)", separated by ", ", skipping attendees without
 * a name.
 */
#include "calendar/reading/attendee_names.h"

#include "calendar/reading/property_line.h"

#include <optional>

namespace velloran {

void appendAttendeeNames(std::string &out, const std::vector<QByteArrayView> &attendees)
{
    // Measuring from cellStart means text already in out before this call never triggers a
    // separator; ", " goes only between the attendees appended here.
    const size_t cellStart = out.size();
    for (const QByteArrayView attendee : attendees) {
        std::optional<QByteArrayView> name;
        std::optional<QByteArrayView> email;
        forEachParameter(attendee, [&](QByteArrayView parameter, QByteArrayView value) {
            if (!name && equalsNoCase(parameter, "CN"))
                name = value;
            else if (!email && equalsNoCase(parameter, "EMAIL"))
                email = value;
            return name && email;  // the first of each is the one shown
        });
        // An attendee without CN adds nothing at all, not even a separator.
        if (!name)
            continue;
        if (out.size() > cellStart)
            out.append(", ");
        out.append(name->data(), size_t(name->size()));
        if (email) {
            out.append(" (");
            out.append(email->data(), size_t(email->size()));
            out.push_back(')');
        }
    }
}

}  // namespace velloran
