#pragma once

#include <QString>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace velloran {

// Some settings are stored between colons, with no escaping, so a colon there cannot be kept.
// Such a field refuses an edit that would put a colon in it, typed, pasted or dropped, and says
// why at the field; its text is never changed behind the user's back.
inline const QString kColonRefused = QStringLiteral(
    "A colon cannot be stored in this field: the settings file separates fields with colons.");
// A database column that such a chooser cannot name.
inline const QString kColonColumnRefused =
    QStringLiteral("This column's name holds a colon, which cannot be stored for this field.");

void refuseColons(QLineEdit *edit);
void refuseColons(QPlainTextEdit *area);
// A chooser's rows whose text holds a colon cannot be selected, and say why.
void disableRowsWithColons(QComboBox *box);

}  // namespace velloran
