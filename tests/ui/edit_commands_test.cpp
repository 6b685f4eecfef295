// The Edit commands act on the control handed to them: text fields as their own keys would,
// read-only ones and selectable labels only copy and select, the list box copies its rows;
// anything else is left alone, and nothing is ever sent back as a key press.

#include "ui/edit_commands.h"
#include "ui/copying_table_view.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <string>
#include <utility>

using velloran::EditCommand;
using velloran::editCommandAvailable;
using velloran::runEditCommand;

namespace {

// The application's clipboard is shared by every test in the process, so each test puts a known
// text there before checking what a command left.
void setClipboard(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString clipboard()
{
    return QGuiApplication::clipboard()->text();
}

TEST(EditCommands, EditableTextFieldsCutCopyPasteUndoDeleteAndSelectAll)
{
    QLineEdit line(QStringLiteral("Support 09:30"));
    QPlainTextEdit area(QStringLiteral("SELECT 1"));
    // Both kinds of field run the same steps; text() reads whichever is under test.
    for (QWidget *field : {static_cast<QWidget *>(&line), static_cast<QWidget *>(&area)}) {
        SCOPED_TRACE(field->metaObject()->className());
        auto text = [&] { return field == &line ? line.text() : area.toPlainText(); };
        const QString original = text();
        runEditCommand(EditCommand::SelectAll, field);
        runEditCommand(EditCommand::Copy, field);
        EXPECT_EQ(clipboard(), original);
        // Coming after SelectAll and Copy, Cut empties the field, and Undo must bring back the
        // whole text.
        runEditCommand(EditCommand::Cut, field);
        EXPECT_EQ(text(), QString());
        runEditCommand(EditCommand::Undo, field);
        EXPECT_EQ(text(), original);
        runEditCommand(EditCommand::SelectAll, field);
        // Clear deletes the selection, so the text is selected again first.
        runEditCommand(EditCommand::Clear, field);
        EXPECT_EQ(text(), QString());
        setClipboard(QStringLiteral("pasted"));
        runEditCommand(EditCommand::Paste, field);
        EXPECT_EQ(text(), QStringLiteral("pasted"));
    }
}

TEST(EditCommands, ReadOnlyFieldOnlyCopiesAndSelects)
{
    QLineEdit date(QStringLiteral("1 Jan 1904"));
    date.setReadOnly(true);
    setClipboard(QStringLiteral("elsewhere"));
    // SelectAll is among these and the others change neither text nor clipboard, so the whole text
    // is still selected for the Copy below.
    for (EditCommand command : {EditCommand::SelectAll, EditCommand::Cut, EditCommand::Paste,
                                EditCommand::Clear, EditCommand::Undo})
        runEditCommand(command, &date);
    EXPECT_EQ(date.text(), QStringLiteral("1 Jan 1904"));
    EXPECT_EQ(clipboard(), QStringLiteral("elsewhere"));
    runEditCommand(EditCommand::Copy, &date);
    EXPECT_EQ(clipboard(), QStringLiteral("1 Jan 1904"));
}

TEST(EditCommands, EditableComboBoxEditsItsText)
{
    QComboBox box;
    box.setEditable(true);
    // The commands act on the combo box's edit text.
    box.setEditText(QStringLiteral("hours"));
    runEditCommand(EditCommand::SelectAll, &box);
    runEditCommand(EditCommand::Copy, &box);
    EXPECT_EQ(clipboard(), QStringLiteral("hours"));
}

TEST(EditCommands, ListBoxCopiesSelectedRowsWithHeadingsAndSelectsAll)
{
    // Three rows of two cells: "event N" and "N,00".
    QStandardItemModel model(3, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("Summary"), QStringLiteral("Hours")});
    for (int row = 0; row < 3; ++row) {
        model.setItem(row, 0, new QStandardItem(QStringLiteral("event %1").arg(row)));
        model.setItem(row, 1, new QStandardItem(QStringLiteral("%1,00").arg(row)));
    }
    velloran::CopyingTableView view;
    view.setModel(&model);
    setClipboard(QStringLiteral("untouched"));
    runEditCommand(EditCommand::Copy, &view);
    EXPECT_EQ(clipboard(), QStringLiteral("untouched"));  // nothing selected
    view.selectRow(1);
    runEditCommand(EditCommand::Copy, &view);
    // A heading line, then each selected row; cells split by a tab and every line ended by a
    // newline.
    EXPECT_EQ(clipboard(), QStringLiteral("Summary\tHours\nevent 1\t1,00\n"));
    for (EditCommand command :
         {EditCommand::Cut, EditCommand::Paste, EditCommand::Clear, EditCommand::Undo})
        runEditCommand(command, &view);
    // None of these removes a row.
    EXPECT_EQ(model.rowCount(), 3);
    runEditCommand(EditCommand::SelectAll, &view);
    runEditCommand(EditCommand::Copy, &view);
    // With all selected: the heading line and three rows, four newlines.
    EXPECT_EQ(clipboard().count(u'\n'), 4);
}

TEST(EditCommands, ALabelWhoseTextCanBeSelectedCopiesAndSelectsIt)
{
    QLabel line(QStringLiteral("2 of 5 events selected \u00B7 2,75 hours"));
    line.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setClipboard(QStringLiteral("kept"));
    // A selectable label with no selection copies nothing; after SelectAll the editing commands
    // still leave its text and the clipboard alone, and Copy then takes the whole text.
    runEditCommand(EditCommand::Copy, &line);  // nothing selected yet
    EXPECT_EQ(clipboard(), QStringLiteral("kept"));
    runEditCommand(EditCommand::SelectAll, &line);
    for (EditCommand command :
         {EditCommand::Cut, EditCommand::Paste, EditCommand::Clear, EditCommand::Undo})
        runEditCommand(command, &line);
    EXPECT_EQ(line.text(), QStringLiteral("2 of 5 events selected \u00B7 2,75 hours"));
    EXPECT_EQ(clipboard(), QStringLiteral("kept"));
    runEditCommand(EditCommand::Copy, &line);
    EXPECT_EQ(clipboard(), line.text());
}

TEST(EditCommands, OtherControlsAndNoFocusAreLeftAlone)
{
    QCheckBox box(QStringLiteral("Line No"));
    QLabel label(QStringLiteral("Show entries from date"));
    setClipboard(QStringLiteral("kept"));
    for (EditCommand command : {EditCommand::Undo, EditCommand::Cut, EditCommand::Copy,
                                EditCommand::Paste, EditCommand::Clear, EditCommand::SelectAll}) {
        runEditCommand(command, &box);
        runEditCommand(command, &label);
        runEditCommand(command, nullptr);
    }
    // No command toggled the check box.
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(clipboard(), QStringLiteral("kept"));
}

// The commands that would do something, in menu order: Undo, Cut, Copy, Paste, Delete, Select
// All, each as its letter or "-".
std::string availableCommands(const QWidget *focus)
{
    // Cut is T and Delete, the Clear command, is D, since C is taken by Copy.
    const std::pair<EditCommand, char> commands[] = {
        {EditCommand::Undo, 'U'},  {EditCommand::Cut, 'T'},   {EditCommand::Copy, 'C'},
        {EditCommand::Paste, 'P'}, {EditCommand::Clear, 'D'}, {EditCommand::SelectAll, 'A'},
    };
    std::string letters;
    for (const auto &[command, letter] : commands)
        letters += editCommandAvailable(command, focus) ? letter : '-';
    return letters;
}

TEST(EditCommands, AreAvailableOnlyWhereTheyWouldDoSomething)
{
    // Paste is offered only while the clipboard holds text; the empty field below offers nothing
    // once it is cleared.
    setClipboard(QStringLiteral("on the clipboard"));
    QLineEdit empty;
    EXPECT_EQ(availableCommands(&empty), "---P--");

    QLineEdit typed;
    // insert() counts as an edit, so Undo is offered; Cut, Copy and Delete wait for a selection,
    // Select All only for some text.
    typed.insert(QStringLiteral("acme"));  // as typed: there is something to undo
    EXPECT_EQ(availableCommands(&typed), "U--P-A");
    typed.selectAll();
    EXPECT_EQ(availableCommands(&typed), "UTCPDA");

    QLineEdit readOnly(QStringLiteral("1 Jan 1904"));
    readOnly.setReadOnly(true);
    // Read-only: never Undo, Cut, Paste or Delete; Copy only once something is selected.
    EXPECT_EQ(availableCommands(&readOnly), "-----A");
    readOnly.selectAll();
    EXPECT_EQ(availableCommands(&readOnly), "--C--A");

    QLineEdit password(QStringLiteral("secret"));
    password.setEchoMode(QLineEdit::Password);
    password.selectAll();
    // A password field offers no Cut, Copy or Delete even with everything selected.
    EXPECT_EQ(availableCommands(&password), "---P-A");

    QPlainTextEdit area(QStringLiteral("SELECT 1"));
    // Text given at construction leaves nothing to undo.
    EXPECT_EQ(availableCommands(&area), "---P-A");
    area.selectAll();
    EXPECT_EQ(availableCommands(&area), "-TCPDA");

    // With the clipboard empty, the empty field offers nothing.
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(availableCommands(&empty), "------");

    QStandardItemModel model(2, 1);
    velloran::CopyingTableView view;
    view.setModel(&model);
    // The list box offers Select All while it has rows, and Copy once a row is selected.
    EXPECT_EQ(availableCommands(&view), "-----A");
    view.selectRow(0);
    EXPECT_EQ(availableCommands(&view), "--C--A");
    QStandardItemModel noRows(0, 1);
    view.setModel(&noRows);
    // A model with no rows leaves nothing to select, so nothing is offered.
    EXPECT_EQ(availableCommands(&view), "------");

    QCheckBox box(QStringLiteral("Line No"));
    EXPECT_EQ(availableCommands(&box), "------");
    // Other controls, and no focus at all, offer nothing.
    EXPECT_EQ(availableCommands(nullptr), "------");
}

}  // namespace
