#pragma once

#include "settings/column_mapping.h"
#include "ui/tabbed_dialog.h"

#include <QHash>
#include <QList>
#include <QRect>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace velloran {

class App;

// The preferences window: the start-up date range, the MySQL connection, the mapping of the
// table's columns to MySQL columns and the three extra fields. It edits copies in its controls;
// only "OK" stores them into App and saves the file ("Test connection" stores the mapping too,
// and puts the connection settings back). Event_Open fills it from App.
class wPrefs : public TabbedDialog {
    Q_OBJECT

public:
    explicit wPrefs(App &app, QWidget *parent = nullptr);

    // TabPanel1, btnPrefCancel and btnPrefCancel_Action() are TabbedDialog's.
    QPushButton *btnPrefOk;

    // Dates
    QLabel *Label26;
    QComboBox *prefDateRangePopup;

    // MySQL Connection
    QLabel *Label1;
    QLineEdit *prefMySQLserver;
    QLabel *Label2;
    QLineEdit *prefMySQLport;
    QLabel *Label3;
    QLineEdit *prefMySQLuser;
    QLabel *Label4;
    QLineEdit *prefMySQLpass;
    QLabel *Label5;
    QLineEdit *prefMySQLdb;
    QLabel *Label6;
    QLineEdit *prefMySQLtable;
    QPushButton *btnMySQLtest;
    QLabel *infoMySQLerror;

    // Database Field Mapping
    QLabel *Label7;
    QLabel *Label8;
    QFrame *Separator1;
    QLabel *Label9;
    QLabel *Label11;
    QLabel *Label13;
    QLabel *Label14;
    QLabel *Label16;
    QLabel *Label15;
    QLabel *Label17;
    QLabel *Label18;
    QLabel *Label19;
    QLabel *Label20;
    QComboBox *prefPopup0;
    QComboBox *prefPopup2;
    QComboBox *prefPopup4;
    QComboBox *prefPopup5;
    QComboBox *prefPopup6;
    QComboBox *prefPopup7;
    QComboBox *prefPopup8;
    QComboBox *prefPopup9;
    QComboBox *prefPopup10;
    QComboBox *prefPopup11;
    QComboBox *prefUnit;
    QCheckBox *prefCheckID;

    // Extra Database Fields
    QLabel *Label22;
    QLabel *Label21;
    QFrame *Separator2;
    QLineEdit *prefExtraF1;
    QLineEdit *prefExtraF2;
    QLineEdit *prefExtraF3;
    QComboBox *prefExtraPopup1;
    QComboBox *prefExtraPopup2;
    QComboBox *prefExtraPopup3;
    QLabel *Label23;
    QLabel *Label24;
    QLabel *Label25;
    QPlainTextEdit *prefExtraData1;
    QPlainTextEdit *prefExtraData2;
    QPlainTextEdit *prefExtraData3;
    QPushButton *prefExtraB1;
    QPushButton *prefExtraB2;
    QPushButton *prefExtraB3;

public Q_SLOTS:
    void btnPrefOk_Action();
    void btnMySQLtest_Action();
    void Label7_Open();
    void Label8_Open();
    void Label21_Open();
    void Label22_Open();
    void prefExtraData1_LostFocus();
    void prefExtraData2_LostFocus();
    void prefExtraData3_LostFocus();
    void prefExtraB1_Action();
    void prefExtraB2_Action();
    void prefExtraB3_Action();
    void Event_Open();

public:
    // "S" stores the window into App; any other mode loads the connection fields from it.
    void setgetMySQL(const QString &mode);
    // Selects the stored preset and fills the mapping and extra-field controls.
    void setPopupMenus();
    // Tries a query with the stored connection settings and reports the outcome.
    void execSQL(const QString &query);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // One column chooser with the MySQLmatch entry it edits.
    struct Chooser {
        QComboBox *box;
        int entry;
    };
    // What filling left in a chooser: while the user has not touched it, storing keeps the
    // stored row even when the list is too short to select it.
    struct Filled {
        int row;
        int index;
        QString text;
    };
    struct ExtraControls {
        QComboBox *box;
        QLineEdit *description;
        QPlainTextEdit *data;
        QPushButton *test;
    };

    void buildDatesTab(QWidget *page);
    void buildConnectionTab(QWidget *page);
    void buildMappingTab(QWidget *page);
    void buildExtraTab(QWidget *page);
    QComboBox *chooser(QWidget *page, const char *name, QRect rect);
    QLineEdit *field(QWidget *page, const char *name, QRect rect);

    void fillChooser(QComboBox *box, int entry);
    int storedRow(QComboBox *box) const;
    // The choice a chooser stores: its row and its text, untrimmed.
    ColumnChoice choiceIn(QComboBox *box) const;
    void showTest(const ExtraControls &extra, bool shown);
    void recogniseQuery(const ExtraControls &extra);

    App &app_;
    QList<Chooser> choosers_;
    QList<ExtraControls> extras_;
    QHash<const QComboBox *, Filled> filled_;
};

}  // namespace velloran
