#pragma once

#include <QChar>
#include <QStringView>

namespace velloran {

// The decimal separator of "Hours", as the table writes it: '.' when the setting is exactly
// ".", ',' for anything else (the setting is kept as text in the preferences and in App).
inline char decimalSeparator(QStringView setting)
{
    return setting == u"." ? '.' : ',';
}

inline char decimalSeparator(QChar setting)
{
    return decimalSeparator(QStringView(&setting, 1));
}

}  // namespace velloran
