#include "ui/edit_commands.h"

#include "ui/copying_table_view.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace velloran {

namespace {

// QLineEdit, QPlainTextEdit and QTextEdit share the names of these slots, not a base class.
template <typename Text>
void runOnText(EditCommand command, Text *text, bool readOnly)
{
    switch (command) {
    case EditCommand::Copy:
        return text->copy();
    case EditCommand::SelectAll:
        return text->selectAll();
    default:
        break;
    }
    if (readOnly)
        return;
    switch (command) {
    case EditCommand::Undo:
        return text->undo();
    case EditCommand::Cut:
        return text->cut();
    case EditCommand::Paste:
        return text->paste();
    default:
        return;
    }
}

void clearSelection(QLineEdit *line)
{
    if (!line->isReadOnly() && line->hasSelectedText())
        line->del();
}

template <typename Text>
void clearSelection(Text *text)
{
    if (!text->isReadOnly())
        text->textCursor().removeSelectedText();
}

template <typename Text>
void runOnTextControl(EditCommand command, Text *text)
{
    if (command == EditCommand::Clear)
        clearSelection(text);
    else
        runOnText(command, text, text->isReadOnly());
}

}  // namespace

void runEditCommand(EditCommand command, QWidget *focus)
{
    if (auto *box = qobject_cast<QComboBox *>(focus))
        focus = box->lineEdit();
    if (!focus)
        return;
    if (auto *line = qobject_cast<QLineEdit *>(focus))
        return runOnTextControl(command, line);
    if (auto *plain = qobject_cast<QPlainTextEdit *>(focus))
        return runOnTextControl(command, plain);
    if (auto *rich = qobject_cast<QTextEdit *>(focus))
        return runOnTextControl(command, rich);
    // A label whose text can be selected (the data window's status line) copies and selects.
    if (auto *label = qobject_cast<QLabel *>(focus);
        label && label->textInteractionFlags().testFlag(Qt::TextSelectableByMouse)) {
        if (command == EditCommand::SelectAll)
            label->setSelection(0, int(label->text().size()));
        else if (command == EditCommand::Copy && label->hasSelectedText())
            QGuiApplication::clipboard()->setText(label->selectedText());
        return;
    }
    if (auto *table = qobject_cast<CopyingTableView *>(focus)) {
        if (command == EditCommand::Copy)
            table->copySelectedRows();
        else if (command == EditCommand::SelectAll)
            table->selectAll();
    }
}

}  // namespace velloran
