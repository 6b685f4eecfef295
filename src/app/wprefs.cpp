/*
 * Handles the preferences window's opening, "OK" and connection test, and moves values between its
 * controls and AppState. setgetMySQL with "S" stores the trimmed connection fields and the whole
 * column and extra-field mapping; any other mode only loads the connection fields. The test stores
 * the window so that the check uses what was typed, then restores the connection settings it had
 * kept, leaving the mapping stored. Column choosers remember what filling left in them in
 * m_filled, so an untouched chooser stores back its original row. The extra data areas are trimmed
 * when they lose focus, and their test buttons are shown only for queries.
 */
#include "app/wprefs.h"

#include "app/app_operations.h"
#include "app/app_state.h"
#include "export/mysql_connection.h"
#include "export/mysql_mapping.h"
#include "ui/colon_refusal.h"
#include "ui/wait_cursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace velloran {

// --- opening, OK, Test connection --------------------------------------------------------

void wPrefs::Event_Open()
{
    setgetMySQL(QStringLiteral("G"));
    {
        const WaitCursor wait;
        // chkMySQL returns the error text; an empty text means the check succeeded.
        infoMySQLerror->setText(m_operations.chkMySQL(true));
    }
    setPopupMenus();
    prefCheckID->setChecked(m_state.MySQLmatch().implicitDecimals());
}

void wPrefs::btnPrefOk_Action()
{
    // Read before the new preset is stored, while the two can still differ.
    const bool presetChanged = prefDateRangePopup->currentIndex() != m_state.dateRange();
    m_state.setDateRangePreset(prefDateRangePopup->currentIndex());
    setgetMySQL(QStringLiteral("S"));
    m_operations.Preferences(QStringLiteral("S"));
    // Read before accept() so that the error can be shown once the window has closed.
    const QString saveError = m_operations.lastPreferencesError();
    accept();
    if (!saveError.isEmpty())
        m_operations.showMessage(saveError);
    // The table follows the range of the new preset.
    if (presetChanged)
        m_state.setDateRange();
}

void wPrefs::btnMySQLtest_Action()
{
    // The stored connection settings, put back after the test; a position kept.value cannot reach
    // comes back empty.
    const QStringList kept = m_state.MySQL();
    setgetMySQL(QStringLiteral("S"));
    QString message;
    {
        const WaitCursor wait;
        message = m_operations.chkMySQL(true);
    }
    if (message.isEmpty()) {
        infoMySQLerror->setText(QStringLiteral("Connection successful!"));
        // Refilling would also reset the preset the user may have chosen on the first tab.
        const int preset = prefDateRangePopup->currentIndex();
        setPopupMenus();
        prefDateRangePopup->setCurrentIndex(preset);
    } else {
        infoMySQLerror->setText(message);
    }
    QStringList settings = m_state.MySQL();
    for (int i = 0; i < kMySqlSettingCount; ++i)
        settings[i] = kept.value(i);
    m_state.setMySQL(settings);
}

// --- storing and filling --------------------------------------------------------------------

void wPrefs::setgetMySQL(const QString &mode)
{
    // The order matches the positions of the settings in the MySQL list.
    QLineEdit *const fields[kMySqlSettingCount] = {prefMySQLserver, prefMySQLport, prefMySQLuser,
                                                   prefMySQLpass,   prefMySQLdb,   prefMySQLtable};
    if (mode != u"S") {
        for (int i = 0; i < kMySqlSettingCount; ++i)
            fields[i]->setText(m_state.MySQL().value(i));
        return;
    }

    QStringList settings = m_state.MySQL();
    // Padded so that every setting position can be assigned below.
    while (settings.size() < kMySqlSettingCount)
        settings.append(QString());
    for (int i = 0; i < kMySqlSettingCount; ++i)
        settings[i] = fields[i]->text().trimmed();
    m_state.setMySQL(settings);

    // Description and data are stored trimmed; a chosen value of the last export is dropped.
    ColumnMapping mapping = m_state.MySQLmatch();
    for (const Chooser &chooser : std::as_const(m_choosers)) {
        // Only entries below kUnitEntry are plain columns; the unit is stored with its unit text
        // next.
        if (chooser.entry < kUnitEntry)
            mapping.columns[chooser.entry] = {choiceIn(chooser.box)};
    }
    mapping.unit = {choiceIn(prefPopup11), prefUnit->currentText()};
    mapping.setImplicitDecimals(prefCheckID->isChecked());
    for (int i = 0; i < m_extras.size(); ++i) {
        const ExtraControls &extra = m_extras[i];
        mapping.extras[i] = {choiceIn(extra.box), extra.description->text().trimmed(),
                             extra.data->toPlainText().trimmed()};
    }
    m_state.setMySQLmatch(mapping);
}

void wPrefs::setPopupMenus()
{
    // A stored preset outside the list shows the first one, which is also the range it gives.
    const int preset = m_state.dateRange();
    // A stored preset of 9 with five presets in the list selects index 0.
    prefDateRangePopup->setCurrentIndex(preset >= 0 && preset < prefDateRangePopup->count() ? preset
                                                                                            : 0);
    for (const Chooser &chooser : std::as_const(m_choosers))
        fillChooser(chooser.box, chooser.entry);

    prefUnit->setEditText(m_state.MySQLmatch().unit.unit);
    for (int i = 0; i < m_extras.size(); ++i) {
        const ExtraControls &extra = m_extras[i];
        const ExtraField &stored = m_state.MySQLmatch().extras.at(i);
        extra.description->setText(stored.description);
        extra.data->setPlainText(stored.data);
        showTest(extra, startsLikeQuery(stored.data));
    }
}

void wPrefs::fillChooser(QComboBox *box, int entry)
{
    box->clear();
    // Row 0 is the empty item, so the table's columns start at row 1.
    box->addItem(QString());
    box->addItems(m_state.MySQLtable());
    if (!columnTextMayHoldColons(entry))
        disableRowsWithColons(box);
    const ColumnChoice &choice = m_state.MySQLmatch().choice(entry);
    box->setCurrentIndex(choice.rowNumber());
    // The stored text is shown even when its row cannot be selected.
    box->setEditText(choice.shownText());
    // The stored row, the index and the text are kept so that storedRow can tell whether the user
    // has changed this chooser.
    m_filled.insert(box, {choice.rowNumber(), box->currentIndex(), box->currentText()});
}

ColumnChoice wPrefs::choiceIn(QComboBox *box) const
{
    return ColumnChoice::ofRow(storedRow(box), box->currentText());
}

int wPrefs::storedRow(QComboBox *box) const
{
    // A row the list cannot select (the table changed, or its columns were not read) is kept
    // as long as the user leaves the chooser alone.
    const auto filled = m_filled.constFind(box);
    // If filling stored row 12 but the list could not select it, the box's index and text are
    // unchanged, so storing returns 12. Once the user picks row 3, it returns 3.
    if (filled != m_filled.cend() && filled->index == box->currentIndex() &&
        filled->text == box->currentText())
        return filled->row;
    return box->currentIndex();
}

// --- extra fields ---------------------------------------------------------------------------

void wPrefs::showTest(const ExtraControls &extra, bool shown)
{
    extra.test->setEnabled(shown);
    extra.test->setVisible(shown);
}

void wPrefs::recogniseQuery(const ExtraControls &extra)
{
    const QString text = extra.data->toPlainText();
    const QString trimmed = text.trimmed();
    // The text is replaced only when trimming changes it, because setPlainText clears the area's
    // undo history.
    if (trimmed != text)
        extra.data->setPlainText(trimmed);
    showTest(extra, isQuery(trimmed));
}

bool wPrefs::eventFilter(QObject *watched, QEvent *event)
{
    // A context menu takes the focus for a moment; that is no leaving of the area.
    if (event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
        if (watched == prefExtraData1)
            prefExtraData1_LostFocus();
        else if (watched == prefExtraData2)
            prefExtraData2_LostFocus();
        else if (watched == prefExtraData3)
            prefExtraData3_LostFocus();
    }
    // The event is always passed on, so the data area still handles its focus change.
    return QDialog::eventFilter(watched, event);
}

void wPrefs::prefExtraData1_LostFocus()
{
    recogniseQuery(m_extras[0]);
}

void wPrefs::prefExtraData2_LostFocus()
{
    recogniseQuery(m_extras[1]);
}

void wPrefs::prefExtraData3_LostFocus()
{
    recogniseQuery(m_extras[2]);
}

void wPrefs::prefExtraB1_Action()
{
    execSQL(prefExtraData1->toPlainText());
}

void wPrefs::prefExtraB2_Action()
{
    execSQL(prefExtraData2->toPlainText());
}

void wPrefs::prefExtraB3_Action()
{
    execSQL(prefExtraData3->toPlainText());
}

void wPrefs::execSQL(const QString &query)
{
    // The stored settings, not the connection tab's texts: edits there count after "OK".
    QString message;
    {
        const WaitCursor wait;
        MySqlConnection connection(MySqlSettings::fromList(m_state.MySQL()));
        if (!connection.connect()) {
            message = QStringLiteral("Export to MySQL error (1): ") + connection.lastError();
        } else if (!connection.execute(query + QStringLiteral(" limit 1"))) {
            // The user's own query runs as written: trying it is the point of the button.
            message = QStringLiteral("Query error (1): ") + connection.lastError();
        } else {
            message = QStringLiteral("Your SQL-query worked!");
        }
        // Closed on every path, including a failed connect, while the wait cursor is still shown.
        connection.close();
    }
    m_operations.showMessage(message);
}

}  // namespace velloran
