// The line under the data window's table: what the listed rows and the selected ones come to,
// with what they bill when there are billing rules.

#include "app_fixture.h"
#include "billed_week.h"

#include "app/app_state.h"
#include "ui/filter_field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;
using vtest::AppTest;

namespace {

TEST_F(AppTest, TheStatusLineSumsWhatTheListedAndTheSelectedRowsBill)
{
    open(writeFile(u"week.ics"_s, vtest::kBilledWeek));
    const QLabel &line = *window().statusLine;
    // Without rules, the line is the plain sum.
    EXPECT_EQ(line.text(), u"5 events \u00B7 5,12 hours"_s);

    // The pound is the tests' locale's own currency; 0,12 hours are the call's 7 minutes.
    app().state().setBilling(vtest::billedWeekRules());
    EXPECT_EQ(line.text(),
              u"5 events \u00B7 5,12 hours \u00B7 4,75 billable \u00B7 4.629,60 EUR + 120,00 £"_s);

    // The two calls: 15 min at 1234,56 EUR and Globex's hour.
    const velloran::EventTableModel &model = window().model();
    window().Listbox1->selectionModel()->select(
        QItemSelection(model.index(2, 0), model.index(3, 0)),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QString calls =
        u"2 of 5 events selected \u00B7 0,62 hours \u00B7 1,25 billable \u00B7 "
        "308,64 EUR + 120,00 £"_s;
    EXPECT_EQ(line.text(), calls);
    // The selection follows its events when they are sorted (by summary they are rows 1 and 3)
    // and filtered.
    window().Listbox1_SortColumn(5);
    EXPECT_EQ(line.text(), calls);
    window().filterField->setText(u"-lunch"_s);
    EXPECT_EQ(line.text(),
              u"2 of 4 events selected \u00B7 0,62 hours \u00B7 1,25 billable \u00B7 "
              "308,64 EUR + 120,00 £"_s);
    // One row left selected is only where the user clicked: the line sums the listed rows.
    const QString acme =
        u"3 of 5 events \u00B7 3,62 hours \u00B7 3,75 billable \u00B7 4.629,60 EUR"_s;
    window().filterField->setText(u"acme"_s);
    EXPECT_EQ(line.text(), acme);
    window().Listbox1->clearSelection();
    EXPECT_EQ(line.text(), acme);
    // Another separator groups the digits the other way; hiding the column the rule reads
    // bills the same.
    window().PopupMenu1->setCurrentIndex(1);
    Q_EMIT window().PopupMenu1->activated(1);
    window().columnBox(6)->click();
    EXPECT_EQ(line.text(),
              u"3 of 5 events \u00B7 3.62 hours \u00B7 3.75 billable \u00B7 4,629.60 EUR"_s);

    // Without rules again, the line is as it was.
    app().state().setBilling({});
    EXPECT_EQ(line.text(), u"3 of 5 events \u00B7 3.62 hours"_s);
}

}  // namespace
