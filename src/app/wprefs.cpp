#include "app/wprefs.h"

#include "app/app.h"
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
        infoMySQLerror->setText(app_.chkMySQL(true));
    }
    setPopupMenus();
    prefCheckID->setChecked(app_.MySQLmatch.implicitDecimals());
}

void wPrefs::btnPrefOk_Action()
{
    bool presetChanged = false;
    if (prefDateRangePopup->currentIndex() != app_.dateRange) {
        app_.dateRange = prefDateRangePopup->currentIndex();
        presetChanged = true;
    }
    setgetMySQL(QStringLiteral("S"));
    app_.Preferences(QStringLiteral("S"));
    const QString saveError = app_.lastPreferencesError;
    accept();
    if (!saveError.isEmpty())
        app_.showMessage(saveError);
    if (presetChanged) {
        app_.setDateRange();
        app_.ProcessFile();
    }
}

void wPrefs::btnMySQLtest_Action()
{
    const QStringList kept = app_.MySQL;
    setgetMySQL(QStringLiteral("S"));
    QString message;
    {
        const WaitCursor wait;
        message = app_.chkMySQL(true);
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
    for (int i = 0; i < kMySqlSettingCount; ++i)
        app_.MySQL[i] = kept.value(i);
}

// --- storing and filling --------------------------------------------------------------------

void wPrefs::setgetMySQL(const QString &mode)
{
    QLineEdit *const fields[kMySqlSettingCount] = {prefMySQLserver, prefMySQLport, prefMySQLuser,
                                                   prefMySQLpass,   prefMySQLdb,   prefMySQLtable};
    if (mode != u"S") {
        for (int i = 0; i < kMySqlSettingCount; ++i)
            fields[i]->setText(app_.MySQL.value(i));
        return;
    }

    QStringList &settings = app_.MySQL;
    while (settings.size() < kMySqlSettingCount)
        settings.append(QString());
    for (int i = 0; i < kMySqlSettingCount; ++i)
        settings[i] = fields[i]->text().trimmed();

    // Description and data are stored trimmed; a chosen value of the last export is dropped.
    ColumnMapping &mapping = app_.MySQLmatch;
    for (const Chooser &chooser : std::as_const(choosers_)) {
        if (chooser.entry < kUnitEntry)
            mapping.columns[chooser.entry] = {choiceIn(chooser.box)};
    }
    mapping.unit = {choiceIn(prefPopup11), prefUnit->currentText()};
    mapping.setImplicitDecimals(prefCheckID->isChecked());
    for (int i = 0; i < extras_.size(); ++i) {
        const ExtraControls &extra = extras_[i];
        mapping.extras[i] = {choiceIn(extra.box), extra.description->text().trimmed(),
                             extra.data->toPlainText().trimmed()};
    }
}

void wPrefs::setPopupMenus()
{
    // A stored preset outside the list shows the first one, which is also the range it gives.
    const int preset = app_.dateRange;
    prefDateRangePopup->setCurrentIndex(preset >= 0 && preset < prefDateRangePopup->count() ? preset
                                                                                            : 0);
    for (const Chooser &chooser : std::as_const(choosers_))
        fillChooser(chooser.box, chooser.entry);

    prefUnit->setEditText(app_.MySQLmatch.unit.unit);
    for (int i = 0; i < extras_.size(); ++i) {
        const ExtraControls &extra = extras_[i];
        const ExtraField &stored = app_.MySQLmatch.extras.at(i);
        extra.description->setText(stored.description);
        extra.data->setPlainText(stored.data);
        showTest(extra, startsLikeQuery(stored.data));
    }
}

void wPrefs::fillChooser(QComboBox *box, int entry)
{
    box->clear();
    box->addItem(QString());
    box->addItems(app_.MySQLtable);
    if (!columnTextMayHoldColons(entry))
        disableRowsWithColons(box);
    const ColumnChoice &choice = app_.MySQLmatch.choice(entry);
    box->setCurrentIndex(choice.rowNumber());
    box->setEditText(choice.shownText());
    filled_.insert(box, {choice.rowNumber(), box->currentIndex(), box->currentText()});
}

ColumnChoice wPrefs::choiceIn(QComboBox *box) const
{
    return ColumnChoice::ofRow(storedRow(box), box->currentText());
}

int wPrefs::storedRow(QComboBox *box) const
{
    // A row the list cannot select (the table changed, or its columns were not read) is kept
    // as long as the user leaves the chooser alone.
    const auto filled = filled_.constFind(box);
    if (filled != filled_.cend() && filled->index == box->currentIndex() &&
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
    return QDialog::eventFilter(watched, event);
}

void wPrefs::prefExtraData1_LostFocus()
{
    recogniseQuery(extras_[0]);
}

void wPrefs::prefExtraData2_LostFocus()
{
    recogniseQuery(extras_[1]);
}

void wPrefs::prefExtraData3_LostFocus()
{
    recogniseQuery(extras_[2]);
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
        MySqlConnection connection(MySqlSettings::fromList(app_.MySQL));
        if (!connection.connect()) {
            message = QStringLiteral("Export to MySQL error (1): ") + connection.lastError();
        } else if (!connection.execute(query + QStringLiteral(" limit 1"))) {
            // The user's own query runs as written: trying it is the point of the button.
            message = QStringLiteral("Query error (1): ") + connection.lastError();
        } else {
            message = QStringLiteral("Your SQL-query worked!");
        }
        connection.close();
    }
    app_.showMessage(message);
}

}  // namespace velloran