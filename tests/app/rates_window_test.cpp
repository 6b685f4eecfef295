// View > Clients and Rates...: the billing rules edited in their window and kept in
// velloran.ini; fields that cannot be kept refused where they are typed; unusable rules read
// from the file named.

#include "app_fixture.h"

#include "app/menu_bar.h"
#include "app/rates_window.h"
#include "billing/billing_settings.h"
#include "settings/recent_calendars.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>

#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace velloran;

namespace {

// One rule in indexed-array form (1\key, with size as the count). Its rate 8550 is shown as 85,50,
// so rates are kept in hundredths.
const QByteArray kAcmeRule =
    "[billing]\nyourName=Ann Smith\n[billing_rules]\n"
    "1\\client=Acme\n1\\filter=summary:workshop\n1\\rate=8550\n"
    "1\\currency=EUR\n1\\rounding=15:up\nsize=1\n";

// Returns empty bytes when the file cannot be opened.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Fixture with helpers that open the rates window through its menu item and fill its rule form.
class RatesWindowTest : public vtest::AppTest {
protected:
    // Opens the window by its menu item; `use` does what the user does in it.
    void useRatesWindow(const std::function<void(RatesWindow &)> &use)
    {
        // Counts the hook's runs, so the test fails if the menu item opened no dialog or more than
        // one.
        int opened = 0;
        driveDialog = [&](QDialog &dialog) {
            // qobject_cast gives null for any other dialog, and the ASSERT then leaves the hook
            // and names that dialog.
            auto *rates = qobject_cast<RatesWindow *>(&dialog);
            ASSERT_NE(rates, nullptr) << dialog.objectName().toStdString();
            ++opened;
            use(*rates);
        };
        // The hook must have run by the time trigger returns, since the count is checked right
        // after.
        window().menuBar1->ViewRates->trigger();
        EXPECT_EQ(opened, 1);
        driveDialog = nullptr;
    }

    // addButton makes a new rule that the form then edits, so the three texts go into that new
    // rule.
    static void addRule(RatesWindow &rates, const QString &client, const QString &filter,
                        const QString &rate)
    {
        rates.addButton->click();
        rates.clientField->setText(client);
        rates.filterField->setText(filter);
        rates.rateField->setText(rate);
    }

    // Selecting a row loads that rule into the form.
    static void select(RatesWindow &rates, int row) { rates.rulesView->selectRow(row); }

    QString settingsPath() const { return programSettingsPath(); }
    void writeSettings(const QByteArray &bytes)
    {
        // The parent folder is made first, because QFile does not create folders.
        QDir().mkpath(QFileInfo(settingsPath()).path());
        QFile file(settingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

TEST_F(RatesWindowTest, RulesAddedEditedMovedAndRemovedAreSavedInOrderAndShownAgain)
{
    // Counts billingChanged, which is expected once for each Save that changes the rules.
    QSignalSpy changed(&app().state(), &AppState::billingChanged);
    useRatesWindow([](RatesWindow &rates) {
        EXPECT_FALSE(rates.ruleForm->isEnabled()) << "no rule to edit yet";
        rates.nameField->setText(u"Ann Smith, Consulting"_s);
        addRule(rates, u"Acme"_s, u"summary:\"acme support\" -internal"_s, u"85,50"_s);
        // The locale's currency comes with a new rule.
        EXPECT_EQ(rates.currencyField->text(), u"GBP"_s);
        rates.currencyField->setText(u"eur"_s);
        // Picks the rounding entry whose item data is 15, the value kept in the expected rule's
        // rounding.
        rates.roundingBox->setCurrentIndex(rates.roundingBox->findData(15));
        rates.roundingModeBox->setCurrentIndex(
            rates.roundingModeBox->findText(u"to the nearest"_s));
        rates.minimumBox->setValue(30);
        rates.allDayBox->setCurrentIndex(1);
        // 7.5 comes back as 450 in the expected rule: 7.5 × 60.
        rates.allDayHoursBox->setValue(7.5);
        addRule(rates, u"Globex"_s, QString(), u"100"_s);
        addRule(rates, u"Internal"_s, u"category:internal"_s, u"0"_s);
        // The form is on Internal, the rule added last, whose expected billable flag is false.
        rates.billableBox->setChecked(false);
        // Internal first, then Acme; Globex removed.
        rates.upButton->click();
        rates.upButton->click();
        EXPECT_FALSE(rates.upButton->isEnabled()) << "the first rule cannot go higher";
        select(rates, 2);
        EXPECT_EQ(rates.clientField->text(), u"Globex"_s);
        rates.removeButton->click();
        ASSERT_TRUE(rates.saveButton->isEnabled()) << rates.statusLine->text().toStdString();
        rates.saveButton->click();
        EXPECT_EQ(rates.result(), QDialog::Accepted);
    });

    // Internal gets GBP, the locale currency offered with a new rule, and a rate of 0.
    BillingRule internal{u"Internal"_s, u"category:internal"_s, 0, u"GBP"_s, {}, 0, {}, false};
    // "85,50" is kept as 8550 and "eur" as EUR; a minimum of 30 and 450 from 7.5 hours.
    BillingRule acme{u"Acme"_s,
                     u"summary:\"acme support\" -internal"_s,
                     8550,
                     u"EUR"_s,
                     {15, RoundingMode::Nearest},
                     30,
                     450,
                     true};
    const BillingSettings expected{u"Ann Smith, Consulting"_s, {internal, acme}};
    const BillingSettingsRead read = readBillingSettings(settingsPath());
    EXPECT_EQ(read.problems, QStringList());
    // The file and the state both hold the saved rules.
    EXPECT_TRUE(read.settings == expected);
    EXPECT_TRUE(app().state().billing() == expected);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();

    // Shown again as kept, the rate with the table's decimal separator; a changed rate saves.
    useRatesWindow([](RatesWindow &rates) {
        EXPECT_EQ(rates.nameField->text(), u"Ann Smith, Consulting"_s);
        ASSERT_EQ(rates.rulesView->rowCount(), 2);
        EXPECT_EQ(rates.rulesView->item(0, 0)->text(), u"Internal"_s);
        // Column 1 shows the rate with the comma separator, followed by the currency.
        EXPECT_EQ(rates.rulesView->item(1, 1)->text(), u"85,50 EUR"_s);
        select(rates, 1);
        EXPECT_EQ(rates.rateField->text(), u"85,50"_s);
        EXPECT_DOUBLE_EQ(rates.allDayHoursBox->value(), 7.5);
        EXPECT_EQ(rates.roundingModeBox->currentText(), u"to the nearest"_s);
        // A rate typed with a dot is also accepted: 90.05 is kept as 9005.
        rates.rateField->setText(u"90.05"_s);
        rates.saveButton->click();
    });
    EXPECT_EQ(readBillingSettings(settingsPath()).settings.rules.value(1).rate, 9005);
    EXPECT_EQ(app().state().billing().rules.value(1).rate, 9005);
    // A second Save gives a second signal.
    EXPECT_EQ(changed.count(), 2);
}

// Each field that cannot be kept says why beside it; Save stays disabled, the line beside it
// names the rule, and nothing reaches the file or the state until the field is put right.
TEST_F(RatesWindowTest, AFieldThatCannotBeKeptIsRefusedWithItsReason)
{
    writeSettings(kAcmeRule);
    // Each case types text into a field and names the label that should show the reason; both are
    // found by object name.
    struct Case {
        const char *field;
        QString text;
        const char *reasonLabel;
        QString reason;
    };
    const Case cases[] = {
        {"clientField", u"   "_s, "clientReason", u"A rule needs a client."_s},
        {"filterField", u"summary:\"acme"_s, "filterReason", u"A quote is not closed."_s},
        {"filterField", u"acme -"_s, "filterReason",
         u"\u201C-\u201D looks for nothing: put a word after it."_s},
        {"rateField", u"-85"_s, "rateReason", u"The rate cannot be negative."_s},
        {"rateField", u"99999999999"_s, "rateReason", u"The rate is too high."_s},
        {"rateField", u"85,555"_s, "rateReason", u"EUR has 2 decimals."_s},
        {"rateField", u"1.234,50"_s, "rateReason",
         u"Not an amount: type it as 85 or 85,50, without grouping."_s},
        {"rateField", u"85 EUR"_s, "rateReason",
         u"Not an amount: type it as 85 or 85,50, without grouping."_s},
        {"rateField", QString(), "rateReason",
         u"Give the hourly rate, such as 85 or 85,50 (0 bills nothing)."_s},
        {"currencyField", u"€"_s, "currencyReason",
         u"A currency is a code of three letters, such as EUR, or none."_s},
        {"currencyField", u"E1"_s, "currencyReason",
         u"A currency is a code of three letters, such as EUR, or none."_s},
        // The yen has no cents: the rate kept as 85,50 no longer fits.
        {"currencyField", u"JPY"_s, "rateReason", u"JPY has no decimals."_s},
    };
    const QByteArray before = fileBytes(settingsPath());
    // Created only inside the window, because opening the window already emits billingChanged
    // once, as the Cancel test shows.
    std::optional<QSignalSpy> changed;  // once the window has read the file
    useRatesWindow([&](RatesWindow &rates) {
        changed.emplace(&app().state(), &AppState::billingChanged);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.text.toStdString());
            auto *field = rates.findChild<QLineEdit *>(QString::fromLatin1(c.field));
            auto *reason = rates.findChild<QLabel *>(QString::fromLatin1(c.reasonLabel));
            ASSERT_TRUE(field && reason);
            // The text is put back after each case so that the cases do not affect one another.
            const QString kept = field->text();
            field->setText(c.text);
            EXPECT_EQ(reason->text(), c.reason);
            EXPECT_FALSE(reason->isHidden());
            EXPECT_FALSE(rates.saveButton->isEnabled());
            EXPECT_TRUE(rates.statusLine->text().startsWith(u"Rule 1"_s))
                << rates.statusLine->text().toStdString();
            // No settings are offered while any field is refused.
            EXPECT_FALSE(rates.settings().has_value());
            rates.save();  // as a key could, were the button not disabled
            EXPECT_NE(rates.result(), QDialog::Accepted);
            field->setText(kept);
            // Putting the text back hides the reason and enables Save again.
            EXPECT_TRUE(reason->isHidden());
            EXPECT_TRUE(rates.saveButton->isEnabled());
        }
        // A refused rule stays refused while another is edited, and keeps Save disabled.
        rates.rateField->setText(u"-1"_s);
        addRule(rates, u"Globex"_s, QString(), u"100"_s);
        EXPECT_TRUE(rates.rateReason->isHidden());
        EXPECT_FALSE(rates.saveButton->isEnabled());
        EXPECT_EQ(rates.statusLine->text(), u"Rule 1 (Acme): The rate cannot be negative."_s);
        EXPECT_FALSE(rates.rulesView->item(0, 0)->icon().isNull());
        // Closes without saving. The bytes, the signal count and the rate 8550 are checked
        // unchanged below.
        rates.reject();
    });
    EXPECT_EQ(fileBytes(settingsPath()), before);
    EXPECT_EQ(changed->count(), 0);
    EXPECT_EQ(app().state().billing().rules.value(0).rate, 8550);
}

TEST_F(RatesWindowTest, CancelKeepsTheFileAndTheRules)
{
    writeSettings(kAcmeRule);
    const QByteArray before = fileBytes(settingsPath());
    QSignalSpy changed(&app().state(), &AppState::billingChanged);
    // Opening and cancelling with no edits still emits once, because the window loads the file
    // into the state.
    useRatesWindow([](RatesWindow &rates) { rates.cancelButton->click(); });
    ASSERT_EQ(changed.count(), 1) << "the window shows the file as it is now";
    const BillingSettings shown = app().state().billing();

    // Edits to the name, the rate and a new rule, then Cancel: no second signal and no change to
    // the file.
    useRatesWindow([](RatesWindow &rates) {
        rates.nameField->setText(u"Someone else"_s);
        rates.rateField->setText(u"1"_s);
        addRule(rates, u"Globex"_s, QString(), u"100"_s);
        rates.cancelButton->click();
        EXPECT_EQ(rates.result(), QDialog::Rejected);
    });
    EXPECT_EQ(fileBytes(settingsPath()), before);
    EXPECT_TRUE(app().state().billing() == shown);
    EXPECT_EQ(changed.count(), 1);
}

// A file that cannot be written: the window says why and stays with the edits, which a later
// Save keeps.
TEST_F(RatesWindowTest, ASaveThatFailsSaysWhyAndKeepsTheEdits)
{
    // A folder at the file's own path makes the write fail.
    QDir().mkpath(settingsPath());  // a folder where the file should be
    QSignalSpy changed(&app().state(), &AppState::billingChanged);
    useRatesWindow([&](RatesWindow &rates) {
        addRule(rates, u"Acme"_s, QString(), u"85"_s);
        rates.saveButton->click();
        // The window stays open and keeps the edits.
        EXPECT_NE(rates.result(), QDialog::Accepted);
        EXPECT_TRUE(rates.statusLine->text().startsWith(u"Not saved: "_s))
            << rates.statusLine->text().toStdString();
        EXPECT_EQ(changed.count(), 0);

        // With the folder gone, the same edits save on the next click without being typed again.
        QDir().rmdir(settingsPath());
        rates.saveButton->click();
        EXPECT_EQ(rates.result(), QDialog::Accepted);
    });
    EXPECT_EQ(readBillingSettings(settingsPath()).settings.rules.value(0).client, u"Acme"_s);
    // Only the save that worked emits.
    EXPECT_EQ(changed.count(), 1);
}

// A rule edited by hand into something unusable: said once at start-up, named in the window,
// and gone from the file once the window saves.
class UnusableRulesTest : public RatesWindowTest {
protected:
    // Writes the file before the base SetUp starts the application, so start-up reads it.
    void SetUp() override
    {
        // Before start-up reads it, in the folder the test's start-up will use.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.filePath(u".config"_s)));
        // Three rules: Globex has a negative rate and Initech's filter term is empty, so only Acme
        // can be used.
        writeSettings(
            "[billing_rules]\n1\\client=Acme\n1\\rate=8550\n"
            "2\\client=Globex\n2\\rate=-100\n"
            "3\\client=Initech\n3\\filter=summary:\n3\\rate=100\nsize=3\n");
        RatesWindowTest::SetUp();
    }
};

TEST_F(UnusableRulesTest, AreSaidOnceNamedInTheWindowAndLeftOutWhenSaved)
{
    // Lets queued start-up work post its message.
    QCoreApplication::processEvents();
    // One message covers both unusable rules.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(u"Rules in "_s + settingsPath() + u" cannot be used"_s))
        << messages.first().toStdString();
    EXPECT_TRUE(messages.first().contains(u"Rule 2 (Globex): The rate cannot be negative."_s));
    EXPECT_TRUE(
        messages.first().contains(u"Rule 3 (Initech): \u201Csummary:\u201D looks for nothing"_s));
    // Only Acme is loaded.
    EXPECT_EQ(app().state().billing().rules.size(), 1);

    useRatesWindow([](RatesWindow &rates) {
        EXPECT_FALSE(rates.problemsNote->isHidden());
        EXPECT_TRUE(rates.problemsNote->text().contains(u"Rule 2 (Globex)"_s));
        EXPECT_TRUE(rates.problemsNote->text().contains(u"Rule 3 (Initech)"_s));
        // The window lists only the usable rule and names the others in problemsNote.
        EXPECT_EQ(rates.rulesView->rowCount(), 1);
        // Saving writes only Acme, so the file reads back with no problems and no new message
        // appears.
        rates.saveButton->click();
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.size(), 1) << messages.join(u'\n').toStdString();
    EXPECT_EQ(readBillingSettings(settingsPath()).problems, QStringList());
    EXPECT_EQ(app().state().billingProblems(), QStringList());
    EXPECT_EQ(app().state().billing().rules.value(0).client, u"Acme"_s);
}

}  // namespace
