#pragma once

// Internal to the MySQL connection: only its sources include this, so Connector/C stays out of
// everyone else's headers.

#include "export/mysql_types.h"

#include <mysql.h>

#include <functional>

namespace velloran {

// Carries one non-blocking call of Connector/C to its end. `status` is what the call's _start
// function returned; `resume` calls its _cont function with the events that came and returns
// its new status. In between, the connection's socket is watched for what the call waits for,
// within the call's own time-out, and `keepWaiting` (when set) is asked at least every 50 ms.
// False when keepWaiting said no: the call is left unfinished, and the connection can only be
// abandoned.
bool awaitCall(MYSQL *mysql, int status, const std::function<int(int ready)> &resume,
               const MySqlWaitCheck &keepWaiting);

// Ends the connection's traffic at once, whatever it was waiting for, so that closing it next
// neither sends into a full buffer nor waits for an answer that will not come.
void abandonSocket(MYSQL *mysql);

}  // namespace velloran
