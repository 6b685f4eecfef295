/*
 * Makes libical's errors non-fatal, once per process, through a static set up on the first call.
 */
#include "calendar/time/libical_setup.h"

#include <libical/ical.h>

namespace velloran {

void setUpLibical()
{
    static const bool done = [] {
        icalerror_set_errors_are_fatal(0);
        return true;
    }();
    (void)done;
}

}  // namespace velloran
