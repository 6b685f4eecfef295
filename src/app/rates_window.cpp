/*
 * Builds the Clients and Rates dialog: a list of billing rules beside a form that edits the
 * selected rule, a note naming the rules the settings file holds but cannot use, and Save and
 * Cancel. The rules are copied into m_entries as editable RuleEntry values. Table rows match
 * m_entries index for index, and showRow redraws a row after each change. Selecting a row refills
 * the form through showEntry, and showProblems then recomputes the field reasons, the status line
 * and which buttons are enabled. Save converts every entry back into a BillingRule, writes the
 * file, and only then hands the rules to the state.
 */
#include "app/rates_window.h"

#include "app/app_state.h"
#include "calendar/table/decimal_separator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <utility>

namespace velloran {

namespace {

enum ListColumn { kClientColumn, kRateColumn, kEventsColumn };

// The currency of a new rule: the locale's, when it has one.
QString localeCurrency()
{
    // Only a code of exactly three capital letters is taken. Otherwise the result is an empty
    // string, and a new rule starts with no currency.
    static const QRegularExpression code(QStringLiteral("^[A-Z]{3}$"));
    const QString currency = QLocale().currencySymbol(QLocale::CurrencyIsoCode);
    return code.match(currency).hasMatch() ? currency : QString();
}

// Rules are numbered from one in the names shown on the status line. For example, row 0 with
// client " Acme " gives "Rule 1 (Acme)", and an empty client gives "Rule 1".
QString ruleName(int row, const RuleEntry &entry)
{
    const QString client = entry.client.trimmed();
    return client.isEmpty() ? QStringLiteral("Rule %1").arg(row + 1)
                            : QStringLiteral("Rule %1 (%2)").arg(QString::number(row + 1), client);
}

}  // namespace

// m_separator is set in the initializer list before buildForm runs, because the form's hours box
// takes its locale from that separator.
RatesWindow::RatesWindow(AppState &state, QString settingsPath, QWidget *parent)
    : QDialog(parent),
      m_state(state),
      m_path(std::move(settingsPath)),
      m_separator(decimalSeparator(state.decSep()))
{
    setObjectName(QStringLiteral("RatesWindow"));
    setWindowTitle(QStringLiteral("Clients and Rates"));

    problemsNote = new QLabel;
    problemsNote->setObjectName(QStringLiteral("problemsNote"));
    problemsNote->setWordWrap(true);
    problemsNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
    problemsNote->setFrameShape(QFrame::StyledPanel);
    problemsNote->setMargin(6);
    // The note shows only the settings file's name, not its path. It is hidden when the state
    // reports no unusable rules.
    const QStringList &problems = state.billingProblems();
    problemsNote->setText(QStringLiteral("These rules in %1 cannot be used and are left out; "
                                         "Save removes them from the file:\n")
                              .arg(QFileInfo(m_path).fileName()) +
                          problems.join(u'\n'));
    problemsNote->setVisible(!problems.isEmpty());

    auto *nameLabel = new QLabel(QStringLiteral("Your &name or business:"));
    nameField = new QLineEdit(state.billing().yourName);
    nameField->setObjectName(QStringLiteral("nameField"));
    nameLabel->setBuddy(nameField);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(nameField, 1);

    auto *splitter = new QSplitter;
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(buildList());
    auto *formArea = new QScrollArea;
    formArea->setWidgetResizable(true);
    formArea->setFrameShape(QFrame::NoFrame);
    formArea->setWidget(buildForm());
    // The form is never cut at its side: it keeps the width its fields need, and scrolls up and
    // down where the window is low.
    formArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The minimum width adds a scroll bar's width to the form's own minimum. When the vertical bar
    // appears, it takes that extra room instead of squeezing the fields.
    formArea->setMinimumWidth(ruleForm->minimumSizeHint().width() +
                              style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    splitter->addWidget(formArea);
    // The list gets three parts of any extra width for every two the form gets.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);

    statusLine = new QLabel;
    statusLine->setObjectName(QStringLiteral("statusLine"));
    statusLine->setWordWrap(true);
    auto *buttons = new QDialogButtonBox;
    saveButton = buttons->addButton(QStringLiteral("&Save"), QDialogButtonBox::AcceptRole);
    saveButton->setObjectName(QStringLiteral("saveButton"));
    saveButton->setDefault(true);
    cancelButton = buttons->addButton(QDialogButtonBox::Cancel);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    // Save is connected to save, not to accept. The dialog therefore closes only after the file
    // was written and the state updated. Cancel rejects without touching either.
    connect(saveButton, &QPushButton::clicked, this, &RatesWindow::save);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(statusLine, 1);
    bottom->addWidget(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(problemsNote);
    layout->addLayout(nameRow);
    layout->addWidget(splitter, 1);
    layout->addLayout(bottom);

    // Entries and table rows are built in the same order, so row n of the table always shows
    // m_entries[n].
    for (const BillingRule &rule : state.billing().rules)
        m_entries.append(ruleEntry(rule, m_separator));
    for (int row = 0; row < m_entries.size(); ++row) {
        rulesView->insertRow(row);
        showRow(row);
    }
    // The form's signals are connected before the first selection. From then on, showEntry guards
    // its own refill with m_showing so that takeForm ignores it.
    connectForm();
    QWidget *order[] = {nameField,   rulesView,       addButton,   removeButton, upButton,
                        downButton,  clientField,     filterField, rateField,    currencyField,
                        roundingBox, roundingModeBox, minimumBox,  allDayBox,    allDayHoursBox,
                        billableBox, saveButton,      cancelButton};
    // Each widget is chained after the one before it, so Tab walks the array from the name field
    // to Cancel.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Selects the first rule, or clears the selection when there are none. In both cases showEntry
    // fills or disables the form and sets the buttons.
    selectRow(m_entries.isEmpty() ? -1 : 0);
    // Sizing runs last, so that sizeHint covers the fully built layout.
    fitScreen();
}

QWidget *RatesWindow::buildList()
{
    rulesView = new QTableWidget(0, 3);
    rulesView->setObjectName(QStringLiteral("rulesView"));
    rulesView->setHorizontalHeaderLabels(
        {QStringLiteral("Client"), QStringLiteral("Rate"), QStringLiteral("Events")});
    rulesView->verticalHeader()->hide();
    rulesView->setSelectionBehavior(QAbstractItemView::SelectRows);
    rulesView->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are never edited in place. All editing goes through the form, which keeps m_entries
    // and the rows in step.
    rulesView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rulesView->setWordWrap(false);
    // The client and the rate whole; the events take the rest.
    rulesView->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    rulesView->horizontalHeader()->setStretchLastSection(true);
    // Each selection change refills the form from the newly selected entry.
    connect(rulesView, &QTableWidget::itemSelectionChanged, this, &RatesWindow::showEntry);

    addButton = new QPushButton(QStringLiteral("&Add"));
    removeButton = new QPushButton(QStringLiteral("&Remove"));
    upButton = new QPushButton(QStringLiteral("Move &Up"));
    downButton = new QPushButton(QStringLiteral("Move &Down"));
    const std::pair<QPushButton *, const char *> named[] = {{addButton, "addButton"},
                                                            {removeButton, "removeButton"},
                                                            {upButton, "upButton"},
                                                            {downButton, "downButton"}};
    auto *buttonRow = new QHBoxLayout;
    for (const auto &[button, name] : named) {
        button->setObjectName(QString::fromLatin1(name));
        // With auto-default turned off, a focused list button does not take over Enter, which
        // stays with the default Save button.
        button->setAutoDefault(false);
        buttonRow->addWidget(button);
    }
    buttonRow->addStretch();
    connect(addButton, &QPushButton::clicked, this, &RatesWindow::addRule);
    connect(removeButton, &QPushButton::clicked, this, &RatesWindow::removeRule);
    connect(upButton, &QPushButton::clicked, this, &RatesWindow::moveRuleUp);
    connect(downButton, &QPushButton::clicked, this, &RatesWindow::moveRuleDown);

    auto *pane = new QWidget;
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *heading = new QLabel(QStringLiteral("The first rule that matches an event bills it:"));
    heading->setWordWrap(true);
    layout->addWidget(heading);
    layout->addWidget(rulesView, 1);
    layout->addLayout(buttonRow);
    return pane;
}

// As large as the window wants to be, within the screen's free area.
void RatesWindow::fitScreen()
{
    // The window is at least 900 by 460 and grows to its size hint, then is capped at 90% of the
    // screen's free area. For example, a free area of 1280 by 720 caps it at 1152 by 648, so a
    // hint of 700 by 500 becomes 900 by 500.
    QSize size = sizeHint().expandedTo(QSize(900, 460));
    if (const QScreen *display = screen()) {
        const QSize free = display->availableGeometry().size() * 9 / 10;
        size = size.boundedTo(free);
    }
    resize(size);
}

int RatesWindow::currentRow() const
{
    // Selection is single and by row, so there is at most one range; -1 means nothing is selected.
    const QList<QTableWidgetSelectionRange> ranges = rulesView->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

void RatesWindow::selectRow(int row)
{
    if (row < 0) {
        rulesView->clearSelection();
        showEntry();
        return;
    }
    // Setting the current cell as well as the selection starts keyboard navigation at that row.
    rulesView->setCurrentCell(row, kClientColumn);
    rulesView->selectRow(row);
    // showEntry is called directly so the form follows even when the selection signal does not
    // fire, for example when the selection did not change.
    showEntry();
}

void RatesWindow::showRow(int row)
{
    const RuleEntry &entry = m_entries.at(row);
    const EntryProblems problems = entryProblems(entry, m_separator);
    const QString currency = entry.currency.trimmed().toUpper();
    // The rate and currency are joined before trimming. A rate with no currency shows as "12.50"
    // with no trailing space, and a rule that is not billable shows "not billed" whatever its
    // rate.
    const QString rate = entry.billable ? (entry.rate.trimmed() + u' ' + currency).trimmed()
                                        : QStringLiteral("not billed");
    const QString events =
        entry.filter.trimmed().isEmpty() ? QStringLiteral("(every event)") : entry.filter.trimmed();
    const QString texts[] = {entry.client.trimmed(), rate, events};
    for (int column = 0; column < 3; ++column) {
        auto *item = rulesView->item(row, column);
        // Items are created the first time a row is drawn and reused after that.
        if (!item) {
            item = new QTableWidgetItem;
            rulesView->setItem(row, column, item);
        }
        item->setText(texts[column]);
        // While the entry has a problem, every cell's tooltip shows its first problem instead of
        // the cell text. The client cell also gets a warning icon.
        item->setToolTip(problems.isEmpty() ? texts[column] : problems.first());
    }
    rulesView->item(row, kClientColumn)
        ->setIcon(problems.isEmpty() ? QIcon()
                                     : style()->standardIcon(QStyle::SP_MessageBoxWarning));
}

void RatesWindow::showProblems()
{
    const int row = currentRow();
    // With no selection, an empty EntryProblems hides every reason label.
    const EntryProblems problems =
        row < 0 ? EntryProblems{} : entryProblems(m_entries.at(row), m_separator);
    const std::pair<QLabel *, const QString *> reasons[] = {{clientReason, &problems.client},
                                                            {filterReason, &problems.filter},
                                                            {rateReason, &problems.rate},
                                                            {currencyReason, &problems.currency}};
    for (const auto &[label, reason] : reasons) {
        label->setText(*reason);
        label->setVisible(!reason->isEmpty());
    }
    QString first;
    // Scans the rules in list order and stops at the first rule with a problem. Save stays
    // disabled until no rule has one.
    for (int i = 0; i < m_entries.size() && first.isEmpty(); ++i) {
        if (const QString problem = entryProblems(m_entries.at(i), m_separator).first();
            !problem.isEmpty())
            first = ruleName(i, m_entries.at(i)) + QStringLiteral(": ") + problem;
    }
    statusLine->setText(first);
    saveButton->setEnabled(first.isEmpty());
    removeButton->setEnabled(row >= 0);
    // Up is disabled on the first row and Down on the last, matching the bounds that moveRule
    // checks.
    upButton->setEnabled(row > 0);
    downButton->setEnabled(row >= 0 && row + 1 < m_entries.size());
}

std::optional<BillingSettings> RatesWindow::settings() const
{
    BillingSettings settings{nameField->text().trimmed(), {}};
    for (const RuleEntry &entry : m_entries) {
        // One rule that cannot be converted makes the whole result empty; a partial rule list is
        // never returned.
        const std::optional<BillingRule> rule = entryRule(entry);
        if (!rule)
            return std::nullopt;
        settings.rules.append(*rule);
    }
    return settings;
}

void RatesWindow::addRule()
{
    RuleEntry entry;
    entry.currency = localeCurrency();
    // A new rule goes to the end of the list, so it is the last one to match. Focus moves to its
    // client field so typing can begin at once.
    const int row = int(m_entries.size());
    m_entries.append(entry);
    rulesView->insertRow(row);
    showRow(row);
    selectRow(row);
    clientField->setFocus();
}

void RatesWindow::removeRule()
{
    const int row = currentRow();
    if (row < 0)
        return;
    m_entries.removeAt(row);
    rulesView->removeRow(row);
    // The same index now holds the following rule; when the last row was removed, the new last row
    // is selected instead. For example, with 3 rules, removing row 2 selects min(2, 1) = 1.
    // Removing the only rule gives -1, which clears and disables the form.
    selectRow(std::min(row, int(m_entries.size()) - 1));
}

void RatesWindow::moveRuleUp()
{
    moveRule(-1);
}

void RatesWindow::moveRuleDown()
{
    moveRule(1);
}

void RatesWindow::moveRule(int by)
{
    const int row = currentRow();
    const int to = row + by;
    // A move past either end is ignored. For example, moving row 0 up gives to = -1.
    if (row < 0 || to < 0 || to >= m_entries.size())
        return;
    // Only the two swapped rows are redrawn, and the selection follows the moved rule.
    m_entries.swapItemsAt(row, to);
    showRow(row);
    showRow(to);
    selectRow(to);
}

void RatesWindow::save()
{
    const std::optional<BillingSettings> kept = settings();
    // Nothing is written while any rule has a problem.
    if (!kept)
        return;
    if (const QString error = writeBillingSettings(m_path, *kept); !error.isEmpty()) {
        // On a write error the window stays open with the reason shown, and the state keeps its
        // old rules.
        statusLine->setText(QStringLiteral("Not saved: ") + error);
        return;
    }
    // The state is updated only after the file was written, so the two agree when the dialog
    // closes.
    m_state.setBilling(*kept);
    accept();
}

}  // namespace velloran
