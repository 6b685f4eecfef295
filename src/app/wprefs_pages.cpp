/*
 * Builds the preferences dialog's pages in a fixed order. Each builder creates its widgets at
 * fixed rectangles and stores them in the window's member pointers. The mapping and extra-field
 * builders also record every column chooser in m_choosers with its entry number. The extra-field
 * builder also keeps each description, chooser, data area and test button together in m_extras.
 * The constructor depends on this order: colon refusal is decided from m_choosers only after every
 * builder has run, and the headings are made bold and the page controls placed last, once every
 * widget exists.
 */
#include "app/wprefs.h"

#include "calendar/table/date_range.h"
#include "settings/column_mapping.h"
#include "ui/colon_refusal.h"
#include "ui/window_look.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

// The preferences window's four pages and their controls: where each stands, its first state
// and its signal. What the window does with them is in wprefs.cpp.

namespace velloran {

// Pages are added in tab order, so index 0 is Dates, 1 the connection, 2 the field mapping and 3
// the extra fields.
wPrefs::wPrefs(AppState &state, AppOperations &operations, QWidget *parent)
    : TabbedDialog("wPrefs", QStringLiteral("Preferences"), parent),
      m_state(state),
      m_operations(operations)
{
    buildDatesTab(addPage(QStringLiteral("Dates")));
    buildConnectionTab(addPage(QStringLiteral("MySQL Connection")));
    buildMappingTab(addPage(QStringLiteral("Database Field Mapping")));
    buildExtraTab(addPage(QStringLiteral("Extra Database Fields")));
    // The Dates page opens first, even though the extra-field page was added last.
    TabPanel1->setCurrentIndex(0);

    btnPrefOk = addButtons(403, "btnPrefOk", QStringLiteral("OK"), 80);
    btnPrefOk->setDefault(true);
    connect(btnPrefOk, &QPushButton::clicked, this, &wPrefs::btnPrefOk_Action);

    // A chooser whose text does not end its entry cannot take a colon.
    for (const Chooser &chooser : std::as_const(m_choosers)) {
        // m_choosers is filled only by the mapping and extra-field builders, so every chooser they
        // made is checked here by its entry number; each has a line edit because chooser() makes
        // it editable.
        if (!columnTextMayHoldColons(chooser.entry))
            refuseColons(chooser.box->lineEdit());
    }

    Label7_Open();
    Label8_Open();
    Label21_Open();
    Label22_Open();
    placePageControls();
}

void wPrefs::buildDatesTab(QWidget *page)
{
    Label26 = label(page, "Label26", QStringLiteral("Default startup date range"),
                    {103, 78, 174, 20}, Qt::AlignRight | Qt::AlignVCenter);
    prefDateRangePopup = new QComboBox(page);
    prefDateRangePopup->setObjectName(QStringLiteral("prefDateRangePopup"));
    // The startup range offers the named presets, and the first preset is preselected.
    prefDateRangePopup->addItems(dateRangePresetNames());
    prefDateRangePopup->setCurrentIndex(0);
    place(prefDateRangePopup, {298, 79, 262, 20});
}

void wPrefs::buildConnectionTab(QWidget *page)
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    Label1 = label(page, "Label1", QStringLiteral("Server (IP-address or Domain name)"),
                   {52, 75, 228, 20}, right);
    prefMySQLserver = field(page, "prefMySQLserver", {287, 75, 272, 22});
    // The server and port start filled in; once the port is cleared, the placeholder still shows
    // the port that was there.
    prefMySQLserver->setText(QStringLiteral("127.0.0.1"));
    Label2 = label(page, "Label2", QStringLiteral("Port"), {52, 102, 228, 20}, right);
    prefMySQLport = field(page, "prefMySQLport", {287, 102, 73, 22});
    prefMySQLport->setText(QStringLiteral("3306"));
    prefMySQLport->setPlaceholderText(QStringLiteral("3306"));
    Label3 = label(page, "Label3", QStringLiteral("Username"), {52, 129, 228, 20}, right);
    prefMySQLuser = field(page, "prefMySQLuser", {287, 129, 272, 22});
    Label4 = label(page, "Label4", QStringLiteral("Password"), {52, 156, 228, 20}, right);
    prefMySQLpass = field(page, "prefMySQLpass", {287, 156, 272, 22});
    prefMySQLpass->setEchoMode(QLineEdit::Password);
    Label5 = label(page, "Label5", QStringLiteral("Existing database"), {52, 183, 228, 20}, right);
    prefMySQLdb = field(page, "prefMySQLdb", {287, 183, 272, 22});
    Label6 = label(page, "Label6", QStringLiteral("Existing table"), {52, 210, 228, 20}, right);
    prefMySQLtable = field(page, "prefMySQLtable", {287, 210, 272, 22});

    btnMySQLtest = new QPushButton(QStringLiteral("Test connection"), page);
    btnMySQLtest->setObjectName(QStringLiteral("btnMySQLtest"));
    // Without auto-default, focusing the test button does not take the default role from OK.
    btnMySQLtest->setAutoDefault(false);
    place(btnMySQLtest, {224, 252, 124, 20});
    connect(btnMySQLtest, &QPushButton::clicked, this, &wPrefs::btnMySQLtest_Action);

    // The error label starts empty; it wraps and is 43 pixels tall, so a message of several lines
    // fits in red under the test button.
    infoMySQLerror =
        label(page, "infoMySQLerror", QString(), {224, 288, 335, 43}, Qt::AlignLeft | Qt::AlignTop);
    infoMySQLerror->setWordWrap(true);
    setTextColour(infoMySQLerror, Qt::red);
}

void wPrefs::buildMappingTab(QWidget *page)
{
    Label7 = heading(page, "Label7", QStringLiteral("Velloran Column"), {144, 47, 133, 20},
                     Qt::AlignRight | Qt::AlignVCenter);
    Label8 = heading(page, "Label8", QStringLiteral("MySQL Column"), {298, 47, 133, 20});
    Separator1 = separator(page, "Separator1", {40, 68, 520, 8});

    // label and box are references to the window's member pointers, so the loop below sets those
    // members directly; entry is the mapping entry the chooser edits, and this table has no row
    // for entries 1 and 3.
    struct Row {
        QLabel *&label;
        const char *labelName;
        const char *text;
        QComboBox *&box;
        const char *boxName;
        int top;
        int entry;
    };
    const Row rows[] = {
        {Label9, "Label9", "Line No", prefPopup0, "prefPopup0", 80, 0},
        {Label11, "Label11", "Time start", prefPopup2, "prefPopup2", 105, 2},
        {Label13, "Label13", "Time end", prefPopup4, "prefPopup4", 130, 4},
        {Label14, "Label14", "Summary", prefPopup5, "prefPopup5", 155, 5},
        {Label16, "Label16", "Categories", prefPopup6, "prefPopup6", 180, 6},
        {Label15, "Label15", "Description", prefPopup7, "prefPopup7", 205, 7},
        {Label17, "Label17", "Location", prefPopup8, "prefPopup8", 230, 8},
        {Label18, "Label18", "Attendees", prefPopup9, "prefPopup9", 255, 9},
        {Label19, "Label19", "Hours", prefPopup10, "prefPopup10", 280, 10},
    };
    // Each row gets a right-aligned label at its top and a chooser one pixel higher beside it, and
    // the chooser is registered under the row's entry.
    for (const Row &row : rows) {
        row.label = label(page, row.labelName, QString::fromLatin1(row.text),
                          {144, row.top, 133, 20}, Qt::AlignRight | Qt::AlignVCenter);
        setTextColour(row.label, Qt::black);
        row.box = chooser(page, row.boxName, {298, row.top - 1, 262, 20});
        m_choosers.append({row.box, row.entry});
    }

    Label20 = label(page, "Label20", QStringLiteral("Unit"), {146, 304, 42, 20},
                    Qt::AlignRight | Qt::AlignVCenter);
    setTextColour(Label20, Qt::black);
    prefUnit = chooser(page, "prefUnit", {198, 304, 80, 20});
    // The unit list holds capitalised forms, an empty item at index 3 and then lower-case forms;
    // index 0, "H", is the first choice.
    prefUnit->addItems({QStringLiteral("H"), QStringLiteral("Hrs"), QStringLiteral("Hours"),
                        QString(), QStringLiteral("h"), QStringLiteral("hrs"),
                        QStringLiteral("hours")});
    prefUnit->setCurrentIndex(0);
    // The chooser beside the unit holds its column and is registered under kUnitEntry, apart from
    // the numbered rows.
    prefPopup11 = chooser(page, "prefPopup11", {298, 304, 262, 20});
    m_choosers.append({prefPopup11, kUnitEntry});

    prefCheckID = new QCheckBox(
        QStringLiteral("Use implicit decimals for Hours (1.50 is stored as 150)"), page);
    prefCheckID->setObjectName(QStringLiteral("prefCheckID"));
    // Unchecked by default, so hours are taken as written; when checked, the label's example 1.50
    // is stored as 150.
    prefCheckID->setChecked(false);
    place(prefCheckID, {169, 344, 391, 20});
}

void wPrefs::buildExtraTab(QWidget *page)
{
    Label22 =
        heading(page, "Label22", QStringLiteral("Velloran Field Description"), {40, 47, 246, 20});
    Label21 = heading(page, "Label21", QStringLiteral("MySQL Column"), {298, 47, 133, 20});
    Separator2 = separator(page, "Separator2", {40, 68, 520, 8});

    // Pointers to the members let the loop assign the i-th widget of each kind, e.g. prefExtraF2
    // and prefExtraPopup2 when i is 1.
    QLineEdit **descriptions[] = {&prefExtraF1, &prefExtraF2, &prefExtraF3};
    QComboBox **boxes[] = {&prefExtraPopup1, &prefExtraPopup2, &prefExtraPopup3};
    QLabel **captions[] = {&Label23, &Label24, &Label25};
    QPlainTextEdit **areas[] = {&prefExtraData1, &prefExtraData2, &prefExtraData3};
    QPushButton **tests[] = {&prefExtraB1, &prefExtraB2, &prefExtraB3};
    const char *captionNames[] = {"Label23", "Label24", "Label25"};
    for (int i = 0; i < kExtraFieldCount; ++i) {
        // Extras stand 100 pixels apart: tops 80, 180 and 280 for the first three.
        const int top = 80 + 100 * i;
        const QString number = QString::number(i + 1);
        QLineEdit *description = field(page, "", {40, top, 246, 22});
        description->setObjectName(QStringLiteral("prefExtraF") + number);
        // Unlike the mapping choosers, whose colon refusal depends on their entry, a description
        // always refuses colons.
        refuseColons(description);
        QComboBox *box = chooser(page, "", {298, top, 262, 20});
        box->setObjectName(QStringLiteral("prefExtraPopup") + number);
        QLabel *caption =
            heading(page, captionNames[i], QStringLiteral("Static Data or MySQL query"),
                    {40, top + 31, 246, 20}, Qt::AlignRight | Qt::AlignTop);
        caption->setWordWrap(true);
        auto *area = new QPlainTextEdit(page);
        area->setObjectName(QStringLiteral("prefExtraData") + number);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Tab leaves the area (and so recognises the query) instead of typing a tab.
        area->setTabChangesFocus(true);
        // The window sees the area's events before the area does.
        area->installEventFilter(this);
        refuseColons(area);
        place(area, {298, top + 31, 262, 56});
        auto *test = new QPushButton(QStringLiteral("Test"), page);
        test->setObjectName(QStringLiteral("prefExtraB") + number);
        test->setAutoDefault(false);
        place(test, {206, top + 63, 80, 20});

        *descriptions[i] = description;
        *boxes[i] = box;
        *captions[i] = caption;
        *areas[i] = area;
        *tests[i] = test;
        // The i-th extra's chooser is registered under kFirstExtraEntry + i, so the extras take
        // consecutive entries in the order built.
        m_extras.append({box, description, area, test});
        m_choosers.append({box, kFirstExtraEntry + i});
        showTest(m_extras.last(), false);
    }
    // These connections come after the loop, because the member pointers are set only inside it.
    connect(prefExtraB1, &QPushButton::clicked, this, &wPrefs::prefExtraB1_Action);
    connect(prefExtraB2, &QPushButton::clicked, this, &wPrefs::prefExtraB2_Action);
    connect(prefExtraB3, &QPushButton::clicked, this, &wPrefs::prefExtraB3_Action);
}

QComboBox *wPrefs::chooser(QWidget *page, const char *name, QRect rect)
{
    auto *box = new QComboBox(page);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    // With no completer, the editable box does not complete typed text from its items.
    box->setCompleter(nullptr);
    // A typed name stays a text; it does not become a row that would shift the table's rows.
    box->setInsertPolicy(QComboBox::NoInsert);
    place(box, rect);
    return box;
}

QLineEdit *wPrefs::field(QWidget *page, const char *name, QRect rect)
{
    auto *edit = new QLineEdit(page);
    edit->setObjectName(QString::fromLatin1(name));
    place(edit, rect);
    return edit;
}

// The four heading labels are made bold after every page is built, called once from the
// constructor.
void wPrefs::Label7_Open()
{
    setBold(Label7);
}

void wPrefs::Label8_Open()
{
    setBold(Label8);
}

void wPrefs::Label21_Open()
{
    setBold(Label21);
}

void wPrefs::Label22_Open()
{
    setBold(Label22);
}

}  // namespace velloran
