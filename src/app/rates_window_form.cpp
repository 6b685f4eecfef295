// The form of the Clients and Rates window: the fields of the selected rule, each typed field
// with the reason it cannot be kept beneath it.

#include "app/rates_window.h"

#include "billing/billing_rule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace velloran {

namespace {

// The day's length in minutes is the upper limit of the minimum-per-event box. The default hours
// value is shown whenever a rule has no hours-per-day setting.
constexpr int kMinutesPerDay = 24 * 60;
constexpr double kDefaultHoursPerDay = 8;

QLabel *reasonLabel(const char *name)
{
    auto *label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A reason starts hidden and is shown by showProblems only when it has text. It is selectable
    // so the text can be copied.
    label->hide();
    return label;
}

QLineEdit *textField(const char *name, const QString &placeholder = {})
{
    auto *field = new QLineEdit;
    field->setObjectName(QString::fromLatin1(name));
    field->setPlaceholderText(placeholder);
    return field;
}

// A field with the reason it cannot be kept beneath it.
QWidget *withReason(QWidget *field, QLabel *reason)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(field);
    layout->addWidget(reason);
    return box;
}

QWidget *inRow(std::initializer_list<QWidget *> widgets)
{
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    // The trailing stretch keeps the widgets at their natural width on the left of the row,
    // instead of spreading them across it.
    layout->addStretch();
    return box;
}

// A row of the form whose label's access key goes to `buddy`, the field within `row`.
void addField(QFormLayout *form, const QString &label, QWidget *row, QWidget *buddy)
{
    auto *caption = new QLabel(label);
    // The caption's access key goes to the field itself rather than to the wrapper widget holding
    // it, which cannot take focus.
    caption->setBuddy(buddy);
    form->addRow(caption, row);
}

// Hours typed with the separator the program writes numbers with.
QLocale separatorLocale(char separator)
{
    // A comma separator picks a German locale so the hours box shows and parses "7,5". Any other
    // separator picks the C locale with a point.
    QLocale locale = separator == ',' ? QLocale(QLocale::German) : QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

}  // namespace

QWidget *RatesWindow::buildForm()
{
    ruleForm = new QWidget;
    ruleForm->setObjectName(QStringLiteral("ruleForm"));
    auto *form = new QFormLayout(ruleForm);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // A row whose field does not fit beside its label is wrapped so the field sits below the
    // label.
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);

    clientField = textField("clientField");
    clientReason = reasonLabel("clientReason");
    addField(form, QStringLiteral("&Client:"), withReason(clientField, clientReason), clientField);

    filterField = textField("filterField", QStringLiteral("every event; e.g. summary:acme -lunch"));
    filterField->setToolTip(
        QStringLiteral("Words as in the filter field, matched over every column"));
    filterReason = reasonLabel("filterReason");
    addField(form, QStringLiteral("&Events:"), withReason(filterField, filterReason), filterField);

    rateField = textField("rateField");
    currencyField = textField("currencyField");
    currencyField->setMaxLength(3);
    // Room for a rate of six figures and for a code, as the font draws them.
    const QFontMetrics metrics = rateField->fontMetrics();
    // The width is measured from sample text in the field's own font, plus 16 pixels for the frame
    // and margins.
    rateField->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("000000,00")) + 16);
    currencyField->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("WWWW")) + 16);
    auto *perHour = new QLabel(QStringLiteral("an hour, in"));
    auto *rateRow = new QWidget;
    auto *rateLayout = new QHBoxLayout(rateRow);
    rateLayout->setContentsMargins(0, 0, 0, 0);
    rateLayout->addWidget(rateField, 1);
    rateLayout->addWidget(perHour);
    rateLayout->addWidget(currencyField);
    rateReason = reasonLabel("rateReason");
    currencyReason = reasonLabel("currencyReason");
    auto *rateBox = withReason(rateRow, rateReason);
    // The currency's reason goes under the rate's reason in the same box, so both appear below the
    // rate row.
    rateBox->layout()->addWidget(currencyReason);
    addField(form, QStringLiteral("Ra&te:"), rateBox, rateField);

    roundingBox = new QComboBox;
    roundingBox->setObjectName(QStringLiteral("roundingBox"));
    // Each item's data is its length in minutes, with 0 for none. showEntry finds an item by this
    // data and takeForm reads it back, so the captions can change freely.
    roundingBox->addItem(QStringLiteral("none"), 0);
    for (const int minutes : roundingIncrements())
        roundingBox->addItem(
            minutes == 1 ? QStringLiteral("1 minute") : QStringLiteral("%1 minutes").arg(minutes),
            minutes);
    roundingModeBox = new QComboBox;
    roundingModeBox->setObjectName(QStringLiteral("roundingModeBox"));
    // The mode is stored as the enum's int value so it survives the round trip through item data.
    roundingModeBox->addItem(QStringLiteral("up"), int(RoundingMode::Up));
    roundingModeBox->addItem(QStringLiteral("to the nearest"), int(RoundingMode::Nearest));
    roundingModeBox->addItem(QStringLiteral("down"), int(RoundingMode::Down));
    addField(form, QStringLiteral("R&ound each event to:"), inRow({roundingBox, roundingModeBox}),
             roundingBox);

    minimumBox = new QSpinBox;
    minimumBox->setObjectName(QStringLiteral("minimumBox"));
    minimumBox->setRange(0, kMinutesPerDay);
    minimumBox->setSuffix(QStringLiteral(" minutes"));
    addField(form, QStringLiteral("&Minimum per event:"), inRow({minimumBox}), minimumBox);

    allDayBox = new QComboBox;
    allDayBox->setObjectName(QStringLiteral("allDayBox"));
    // Index 0 means no hours-per-day value is set and index 1 means one is. showEntry and takeForm
    // both rely on these two positions.
    allDayBox->addItem(QStringLiteral("its hours as listed"));
    allDayBox->addItem(QStringLiteral("hours a day:"));
    allDayHoursBox = new QDoubleSpinBox;
    allDayHoursBox->setObjectName(QStringLiteral("allDayHoursBox"));
    allDayHoursBox->setLocale(separatorLocale(m_separator));
    allDayHoursBox->setRange(0, 24);
    allDayHoursBox->setDecimals(2);
    allDayHoursBox->setSingleStep(0.5);
    allDayHoursBox->setValue(kDefaultHoursPerDay);
    addField(form, QStringLiteral("An all-da&y event counts:"), inRow({allDayBox, allDayHoursBox}),
             allDayBox);

    billableBox = new QCheckBox(QStringLiteral("&Billable"));
    billableBox->setObjectName(QStringLiteral("billableBox"));
    // An empty label puts the check box in the field column, lined up with the fields above it.
    form->addRow(QString(), billableBox);
    return ruleForm;
}

void RatesWindow::connectForm()
{
    // Each change to any field copies the whole form back into the selected entry through
    // takeForm.
    for (QLineEdit *field : {clientField, filterField, rateField, currencyField})
        connect(field, &QLineEdit::textChanged, this, &RatesWindow::takeForm);
    for (QComboBox *box : {roundingBox, roundingModeBox, allDayBox})
        connect(box, &QComboBox::currentIndexChanged, this, &RatesWindow::takeForm);
    connect(minimumBox, &QSpinBox::valueChanged, this, &RatesWindow::takeForm);
    connect(allDayHoursBox, &QDoubleSpinBox::valueChanged, this, &RatesWindow::takeForm);
    connect(billableBox, &QCheckBox::toggled, this, &RatesWindow::takeForm);
}

void RatesWindow::showEntry()
{
    const int row = currentRow();
    const RuleEntry entry = row < 0 ? RuleEntry{} : m_entries.at(row);
    // Each setter below emits a change signal. Without m_showing, takeForm would write a
    // half-filled form back into the entry.
    m_showing = true;
    clientField->setText(entry.client);
    filterField->setText(entry.filter);
    rateField->setText(entry.rate);
    currencyField->setText(entry.currency);
    // findData returns -1 for a length that is not in the list, and max turns that into index 0,
    // "none".
    roundingBox->setCurrentIndex(std::max(0, roundingBox->findData(entry.rounding.minutes)));
    roundingModeBox->setCurrentIndex(roundingModeBox->findData(int(entry.rounding.mode)));
    minimumBox->setValue(entry.minimumMinutes);
    allDayBox->setCurrentIndex(entry.allDayMinutes ? 1 : 0);
    // Minutes are shown as hours; for example, 450 minutes shows as 7.50. With no value set, the
    // box shows 8, so choosing hours per day starts there.
    allDayHoursBox->setValue(entry.allDayMinutes ? *entry.allDayMinutes / 60.0
                                                 : kDefaultHoursPerDay);
    billableBox->setChecked(entry.billable);
    // A long text is read from its start.
    for (QLineEdit *field : {clientField, filterField, rateField})
        field->setCursorPosition(0);
    m_showing = false;
    // The form is disabled, with defaults shown, when no rule is selected.
    ruleForm->setEnabled(row >= 0);
    // The rounding mode matters only when there is rounding, and the hours box only when hours per
    // day are chosen, so each is enabled only then.
    roundingModeBox->setEnabled(entry.rounding.minutes != 0);
    allDayHoursBox->setEnabled(entry.allDayMinutes.has_value());
    showProblems();
}

void RatesWindow::takeForm()
{
    const int row = currentRow();
    // Skips the refill done by showEntry, and skips the case where there is no entry to write
    // into.
    if (m_showing || row < 0)
        return;
    RuleEntry &entry = m_entries[row];
    entry.client = clientField->text();
    entry.filter = filterField->text();
    entry.rate = rateField->text();
    entry.currency = currencyField->text();
    entry.rounding = {roundingBox->currentData().toInt(),
                      RoundingMode(roundingModeBox->currentData().toInt())};
    entry.minimumMinutes = minimumBox->value();
    // Whole minutes come back exactly from hours shown with two decimals.
    entry.allDayMinutes.reset();
    if (allDayBox->currentIndex() == 1)
        entry.allDayMinutes = int(std::lround(allDayHoursBox->value() * 60));
    entry.billable = billableBox->isChecked();
    // The enabled states follow the user's choice at once, as showEntry sets them for a newly
    // selected rule.
    roundingModeBox->setEnabled(entry.rounding.minutes != 0);
    allDayHoursBox->setEnabled(entry.allDayMinutes.has_value());
    // The row and the problems are redrawn on every keystroke, so the list, the reasons and Save
    // always reflect the form.
    showRow(row);
    showProblems();
}

}  // namespace velloran
