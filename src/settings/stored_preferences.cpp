/*
 * Gives the path of the preferences file in the writable generic configuration folder.
 */
#include "settings/stored_preferences.h"

#include <QStandardPaths>

namespace velloran {

QString preferencesFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/ics-prefs.ini");
}

}  // namespace velloran
