#pragma once

#include "billing/billing_settings.h"
#include "billing/rule_entry.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <optional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace velloran {

class AppState;

// View > Clients and Rates...: edits the ordered billing rules and "Your name or business".
// The list shows the rules in the order they decide; the form beside it edits the one
// selected. A field that cannot be kept says why next to it, and Save stays disabled until
// every rule can be kept. Save writes the settings file and hands the rules to the state;
// Cancel leaves both as they were. Rules the file holds that cannot be used are named at the
// top: they are not among the rules, and saving leaves them out of the file.
class RatesWindow : public QDialog {
    Q_OBJECT

public:
    RatesWindow(AppState &state, QString settingsPath, QWidget *parent = nullptr);

    QLabel *problemsNote;
    QLineEdit *nameField;
    QTableWidget *rulesView;  // client, events, rate
    QPushButton *addButton;
    QPushButton *removeButton;
    QPushButton *upButton;
    QPushButton *downButton;
    QWidget *ruleForm;
    QLineEdit *clientField;
    QLabel *clientReason;
    QLineEdit *filterField;
    QLabel *filterReason;
    QLineEdit *rateField;
    QLineEdit *currencyField;
    QLabel *rateReason;
    QLabel *currencyReason;
    QComboBox *roundingBox;      // none, 1, 5, 6, 10, 15, 30 or 60 minutes
    QComboBox *roundingModeBox;  // up, to the nearest, down
    QSpinBox *minimumBox;        // minutes
    QComboBox *allDayBox;        // its hours as listed, or hours per day
    QDoubleSpinBox *allDayHoursBox;
    QCheckBox *billableBox;
    QLabel *statusLine;  // why Save is disabled, or why saving failed
    QPushButton *saveButton;
    QPushButton *cancelButton;

    // The rules as edited, in their order.
    const QList<RuleEntry> &entries() const { return m_entries; }
    // What Save would keep; nothing while a field has a problem.
    std::optional<BillingSettings> settings() const;

public Q_SLOTS:
    void addRule();
    void removeRule();
    void moveRuleUp();
    void moveRuleDown();
    void save();

private:
    QWidget *buildList();
    QWidget *buildForm();  // rates_window_form.cpp
    void connectForm();
    void fitScreen();
    void showEntry();  // the selected rule in the form
    void takeForm();   // the form's fields into the selected rule
    void showRow(int row);
    void showProblems();
    int currentRow() const;
    void selectRow(int row);
    void moveRule(int by);

    AppState &m_state;
    QString m_path;
    char m_separator;
    QList<RuleEntry> m_entries;
    bool m_showing = false;  // the form is being filled: its changes are not the user's
};

}  // namespace velloran
