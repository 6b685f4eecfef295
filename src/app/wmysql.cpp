/*
 * Builds the extra-data dialog's three label-and-menu pairs and fills each menu, on a connection
 * of its own, with the entry's fixed text or with its query's rows. fill opens the connection.
 * describeAndFetch sets the label and empties the menu. queryRows puts the choices of earlier
 * menus into "%F1%" and "%F2%" and turns each result row into menu text. offer adds the rows
 * silently and then selects the first one; for menus 1 and 2, that change refills the menus after
 * them. Export first checks every enabled choice, then clears all stored choices and stores the
 * new ones in order before exporting.
 */
#include "app/wmysql.h"

#include "app/app.h"
#include "export/mysql_connection.h"
#include "export/mysql_mapping.h"
#include "export/query_placeholders.h"
#include "settings/column_mapping.h"
#include "ui/wait_cursor.h"
#include "ui/window_look.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include <optional>
#include <tuple>

using namespace Qt::Literals::StringLiterals;

namespace velloran {

namespace {

// How the fills of the three extra fields differ.
struct FillRules {
    // Shown before the connection's error text when connecting fails.
    QString connectionErrorPrefix;
    // Shown before the connection's error text when the select fails.
    QString queryErrorPrefix;
    // Appended to the query after its placeholders are filled.
    QString querySuffix;
    // When set, a row with an empty text shows its id alone.
    bool idAloneWithoutText;
};

// Indexed by extra field. Only the first field's query gets " limit 500"; only the second and
// third show a bare id.
const FillRules kFillRules[kExtraFieldCount] = {
    {u"Export to MySQL error (1): "_s, u"Error getting data 1: "_s, u" limit 500"_s, false},
    {u"Export to MySQL error (2): "_s, u"Error getting data 2: "_s, QString(), true},
    {u"Export to MySQL error (3): "_s, u"Error getting data 3: "_s, QString(), true},
};

// Placeholder for the choice in menu 1, then menu 2; queryRows reads entry i only for a menu
// before the one being filled.
const QString kPlaceholders[] = {u"%F1%"_s, u"%F2%"_s};

// With id "7" and an empty text, this gives "7" when idAloneWithoutText is set, and "7 - " when it
// is not.
QString rowText(const QString &id, const QString &text, bool idAloneWithoutText)
{
    if (text.isEmpty() && idAloneWithoutText)
        return id;
    return id + u" - "_s + text;
}

// A row's whole text is kept; the menu shows it on one line.
void addRow(QComboBox *popup, const QString &text)
{
    QString shown = text;
    // "\r\n" is replaced first, so a Windows line break becomes one space rather than two.
    shown.replace(u"\r\n"_s, u" "_s).replace(u'\n', u' ').replace(u'\r', u' ');
    // The item's data keeps the unflattened text, which is what selectedRowText returns.
    popup->addItem(shown, text);
}

}  // namespace

wMySQL::wMySQL(App &app, QWidget *parent) : TabbedDialog("wMySQL", u"Untitled"_s, parent), app_(app)
{
    QWidget *page = addPage(u"MySQL Extra Data"_s);
    Label9 = heading(page, "Label9", u"Column Description"_s, {144, 49, 133, 20},
                     Qt::AlignRight | Qt::AlignVCenter);
    Label8 = heading(page, "Label8", u"MySQL Data"_s, {298, 49, 133, 20});
    Separator1 = separator(page, "Separator1", {40, 62, 520, 20});

    std::tie(MySQLExtraF1, MySQLExtraPopup1) =
        buildExtraField(page, 0, "MySQLExtraF1", "MySQLExtraPopup1");
    std::tie(MySQLExtraF2, MySQLExtraPopup2) =
        buildExtraField(page, 1, "MySQLExtraF2", "MySQLExtraPopup2");
    std::tie(MySQLExtraF3, MySQLExtraPopup3) =
        buildExtraField(page, 2, "MySQLExtraF3", "MySQLExtraPopup3");
    // Only menus 1 and 2 are connected, because only they have later menus whose queries may use
    // their choice.
    connect(MySQLExtraPopup1, &QComboBox::currentIndexChanged, this,
            &wMySQL::MySQLExtraPopup1_Change);
    connect(MySQLExtraPopup2, &QComboBox::currentIndexChanged, this,
            &wMySQL::MySQLExtraPopup2_Change);

    btnExportMySQL = addButtons(402, "btnExportMySQL", u"Export to MySQL"_s, 120);
    btnExportMySQL->setAutoDefault(false);
    connect(btnExportMySQL, &QPushButton::clicked, this, &wMySQL::btnExportMySQL_Action);

    Label9_Open();
    Label8_Open();
    placePageControls();
}

std::pair<QLabel *, QComboBox *> wMySQL::buildExtraField(QWidget *page, int index,
                                                         const char *labelName,
                                                         const char *popupName)
{
    // The three rows sit at tops 80, 105 and 130.
    const int top = 80 + 25 * index;
    QLabel *caption = label(page, labelName, u"Untitled"_s, {40, top, 237, 20},
                            Qt::AlignRight | Qt::AlignVCenter);
    setTextColour(caption, Qt::black);
    auto *popup = new QComboBox(page);
    popup->setObjectName(QString::fromLatin1(popupName));
    place(popup, {298, top, 262, 20});
    return {caption, popup};
}

wMySQL::ExtraControls wMySQL::extraField(int index) const
{
    switch (index) {
    case 0:
        return {MySQLExtraF1, MySQLExtraPopup1};
    case 1:
        return {MySQLExtraF2, MySQLExtraPopup2};
    // Any index other than 0 or 1 gives the third pair.
    default:
        return {MySQLExtraF3, MySQLExtraPopup3};
    }
}

QString wMySQL::selectedRowText(const QComboBox *popup)
{
    return popup->currentIndex() < 0 ? QString() : popup->currentData().toString();
}

void wMySQL::fill(int index)
{
    QString message;
    std::optional<QStringList> rows;
    {
        // The wait cursor and the connection both end with this block, before any message is
        // shown.
        const WaitCursor wait;
        MySqlConnection connection(MySqlSettings::fromList(app_.MySQL));
        if (connection.connect())
            rows = describeAndFetch(index, connection, message);
        else
            message = kFillRules[index].connectionErrorPrefix + connection.lastError();
    }
    // Selecting the first row refills the menus after this one, each on its own connection.
    if (rows && !rows->isEmpty())
        offer(extraField(index).popup, *rows);
    if (!message.isEmpty())
        app_.showMessage(message);
}

std::optional<QStringList> wMySQL::describeAndFetch(int index, MySqlConnection &connection,
                                                    QString &message)
{
    const auto [label, popup] = extraField(index);
    {
        // Blocked so that clearing the menu does not emit currentIndexChanged and set off a refill
        // of the later menus.
        const QSignalBlocker quiet(popup);
        popup->clear();
    }
    // at() requires the mapping to hold an entry for this index.
    const ExtraField &stored = app_.MySQLmatch.extras.at(index);
    QString description = stored.description;
    QString data = stored.data;
    // An entry without a description shows "No data", offers nothing, and disables both of its
    // controls.
    if (description.isEmpty()) {
        description = u"No data"_s;
        data.clear();
        label->setEnabled(false);
        popup->setEnabled(false);
    }
    label->setText(description);
    if (data.isEmpty())
        return std::nullopt;
    // Data that isn't a query is offered unchanged, as the only row.
    if (!isQuery(data))
        return QStringList{data};
    return queryRows(index, data, connection, message);
}

std::optional<QStringList> wMySQL::queryRows(int index, const QString &query,
                                             MySqlConnection &connection, QString &message) const
{
    const FillRules &rules = kFillRules[index];
    QList<QueryPlaceholder> placeholders;
    // Only non-empty earlier choices fill a placeholder; an unfilled one is left in the query as
    // written.
    for (int earlier = 0; earlier < index; ++earlier) {
        const QString chosen = selectedRowText(extraField(earlier).popup);
        if (!chosen.isEmpty())
            placeholders.append({kPlaceholders[earlier], choiceValue(chosen)});
    }
    const std::optional<MySqlResult> result = connection.select(
        fillPlaceholders(query, placeholders, connection.backslashEscapes()) + rules.querySuffix);
    // A failed select reports the field's prefix and offers nothing.
    if (!result) {
        message = rules.queryErrorPrefix + connection.lastError();
        return std::nullopt;
    }
    QStringList rows;
    // Each row's "id" and "text" columns become one menu entry.
    for (qsizetype row = 0; row < result->rowCount(); ++row) {
        rows.append(rowText(result->field(row, u"id"), result->field(row, u"text"),
                            rules.idAloneWithoutText));
    }
    return rows;
}

void wMySQL::offer(QComboBox *popup, const QStringList &rows)
{
    {
        const QSignalBlocker quiet(popup);
        for (const QString &row : rows)
            addRow(popup, row);
        // Adding to an empty menu may already have made row 0 current. Going through -1 ensures
        // that selecting row 0 is a change and emits exactly one currentIndexChanged.
        popup->setCurrentIndex(-1);
    }
    popup->setCurrentIndex(0);
}

void wMySQL::Event_Open()
{
    fill(0);
}

void wMySQL::setPopup2()
{
    fill(1);
}

void wMySQL::setPopup3()
{
    fill(2);
}

void wMySQL::MySQLExtraPopup1_Change()
{
    // Refilling menu 2 selects its first row, whose signal refills menu 3; menu 3 is then filled
    // again here.
    setPopup2();
    setPopup3();
}

void wMySQL::MySQLExtraPopup2_Change()
{
    setPopup3();
}

void wMySQL::Label9_Open()
{
    setBold(Label9);
}

void wMySQL::Label8_Open()
{
    setBold(Label8);
}

void wMySQL::btnExportMySQL_Action()
{
    for (int index = 0; index < kExtraFieldCount; ++index) {
        const auto [label, popup] = extraField(index);
        const QString value = choiceValue(selectedRowText(popup));
        // Disabled fields are not checked. The first failing value stops the export before
        // anything is stored.
        if (label->isEnabled() && !ExtraField::canStore(value)) {
            app_.showMessage(
                u"The value \"%1\" of %2 ends with a colon, which the settings "
                u"file cannot keep. Choose another value."_s.arg(value, label->text()));
            return;
        }
    }
    QList<ExtraField> &extras = app_.MySQLmatch.extras;
    // Every stored choice is cleared first, so a field left without a choice keeps none from an
    // earlier export.
    for (ExtraField &extra : extras)
        extra.choose({});
    // Without a value for the first extra field, none is taken for the others either.
    for (int index = 0; index < kExtraFieldCount; ++index) {
        const auto [label, popup] = extraField(index);
        const QString chosen = selectedRowText(popup);
        if (!label->isEnabled() || chosen.isEmpty()) {
            if (index == 0)
                break;
            continue;
        }
        extras[index].choose(choiceValue(chosen));
    }
    // The new choices are stored before the window closes and the export runs.
    app_.preferencesChanged();
    accept();
    app_.ExportDataMySQL();
}

}  // namespace velloran
