#pragma once

#include "ui/tabbed_dialog.h"

#include <QStringList>

#include <optional>
#include <utility>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace velloran {

class App;
class MySqlConnection;

// The extra-data window: before a MySQL export, the user picks one value for each of the three
// extra fields from a menu filled with the field's fixed text or its query's rows. A later
// field's query can use the earlier choices ("%F1%", "%F2%"), so changing a choice refills the
// menus after it. "Export to MySQL" stores the choices into App's mapping and exports.
class wMySQL : public TabbedDialog {
    Q_OBJECT

public:
    explicit wMySQL(App &app, QWidget *parent = nullptr);

    // TabPanel1, btnPrefCancel and btnPrefCancel_Action() are TabbedDialog's.
    QLabel *Label9;
    QLabel *Label8;
    QFrame *Separator1;
    QLabel *MySQLExtraF1;
    QComboBox *MySQLExtraPopup1;
    QLabel *MySQLExtraF2;
    QComboBox *MySQLExtraPopup2;
    QLabel *MySQLExtraF3;
    QComboBox *MySQLExtraPopup3;
    QPushButton *btnExportMySQL;

    // The text of the row a menu has selected; empty when it has none.
    static QString selectedRowText(const QComboBox *popup);

public Q_SLOTS:
    void Event_Open();
    void setPopup2();
    void setPopup3();
    void MySQLExtraPopup1_Change();
    void MySQLExtraPopup2_Change();
    void Label9_Open();
    void Label8_Open();
    void btnExportMySQL_Action();

private:
    struct ExtraControls {
        QLabel *label;
        QComboBox *popup;
    };

    std::pair<QLabel *, QComboBox *> buildExtraField(QWidget *page, int index,
                                                     const char *labelName, const char *popupName);
    void fill(int index);
    // Sets the label from the entry and clears the menu; the rows to offer, if any.
    std::optional<QStringList> describeAndFetch(int index, MySqlConnection &connection,
                                                QString &message);
    std::optional<QStringList> queryRows(int index, const QString &query,
                                         MySqlConnection &connection, QString &message) const;
    static void offer(QComboBox *popup, const QStringList &rows);
    ExtraControls extraField(int index) const;

    App &app_;
};

}  // namespace velloran
