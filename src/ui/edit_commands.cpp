/*
 * Maps the Edit menu's commands onto the control holding focus. Both entry points first swap a
 * combo box for its line edit, then test the control's type in turn. The three text controls share
 * templates that read their state into a TextState or call their same-named slots. A
 * CopyingTableView gets only Copy and Select All, and in runEditCommand so does a selectable
 * label.
 */
#include "ui/edit_commands.h"

#include "ui/copying_table_view.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>

namespace velloran {

namespace {

// QLineEdit, QPlainTextEdit and QTextEdit share the names of these slots, not a base class.
template <typename Text>
void runOnText(EditCommand command, Text *text, bool readOnly)
{
    // Copy and Select All change no text, so they run before the read-only check and work on
    // read-only controls too.
    switch (command) {
    case EditCommand::Copy:
        return text->copy();
    case EditCommand::SelectAll:
        return text->selectAll();
    default:
        break;
    }
    // Undo, Cut and Paste change the text, so a read-only control stops here.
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

// QLineEdit::del() with no selection deletes the character after the cursor, so it is called only
// when text is selected.
void clearSelection(QLineEdit *line)
{
    if (!line->isReadOnly() && line->hasSelectedText())
        line->del();
}

template <typename Text>
void clearSelection(Text *text)
{
    // textCursor() returns a copy that still edits the same document; with no selection,
    // removeSelectedText does nothing.
    if (!text->isReadOnly())
        text->textCursor().removeSelectedText();
}

template <typename Text>
void runOnTextControl(EditCommand command, Text *text)
{
    // No text control has a Clear slot, so Clear goes to clearSelection. Every other command goes
    // to runOnText with the control's own read-only state.
    if (command == EditCommand::Clear)
        clearSelection(text);
    else
        runOnText(command, text, text->isReadOnly());
}

// What the availability test needs from a text control, read once so one switch serves all three
// kinds.
struct TextState {
    bool editable = false;
    bool canUndo = false;
    bool hasSelection = false;
    bool hasText = false;
};

bool clipboardHasText()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // A null mimeData counts as no text on the clipboard.
    return data && data->hasText();
}

bool available(EditCommand command, const TextState &text)
{
    switch (command) {
    case EditCommand::Undo:
        return text.editable && text.canUndo;
    case EditCommand::Cut:
    case EditCommand::Clear:
        return text.editable && text.hasSelection;
    case EditCommand::Copy:
        return text.hasSelection;
    case EditCommand::Paste:
        return text.editable && clipboardHasText();
    case EditCommand::SelectAll:
        return text.hasText;
    }
    // Reached only for a value outside the enumerators, such as a number cast to EditCommand.
    return false;
}

template <typename Text>
TextState textState(const Text *text)
{
    // QPlainTextEdit and QTextEdit keep undo history and emptiness on their document, so those are
    // read there.
    return {!text->isReadOnly(), text->document()->isUndoAvailable(),
            text->textCursor().hasSelection(), !text->document()->isEmpty()};
}

TextState textState(const QLineEdit *line)
{
    // A password field gives nothing away.
    const bool shown = line->echoMode() == QLineEdit::Normal;
    // In any echo mode but Normal, a selection is reported as none, so Cut, Copy and Clear are not
    // offered, while Undo, Paste and Select All still can be.
    return {!line->isReadOnly(), line->isUndoAvailable(), shown && line->hasSelectedText(),
            !line->text().isEmpty()};
}

}  // namespace

bool editCommandAvailable(EditCommand command, const QWidget *focus)
{
    // A non-editable combo box has no line edit, so focus becomes null and matches none of the
    // kinds below.
    if (const auto *box = qobject_cast<const QComboBox *>(focus))
        focus = box->lineEdit();
    if (const auto *line = qobject_cast<const QLineEdit *>(focus))
        return available(command, textState(line));
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(focus))
        return available(command, textState(plain));
    if (const auto *rich = qobject_cast<const QTextEdit *>(focus))
        return available(command, textState(rich));
    // Only Copy and Select All can be available on the table; every other command falls through to
    // false.
    if (const auto *table = qobject_cast<const CopyingTableView *>(focus)) {
        // The table is read only: it copies its selected rows and selects them all.
        if (command == EditCommand::Copy)
            return table->selectionModel() && table->selectionModel()->hasSelection();
        if (command == EditCommand::SelectAll)
            return table->model() && table->model()->rowCount() > 0;
    }
    return false;
}

void runEditCommand(EditCommand command, QWidget *focus)
{
    if (auto *box = qobject_cast<QComboBox *>(focus))
        focus = box->lineEdit();
    // Stops both for a null focus passed in and for a non-editable combo box.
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
        // Select All selects the label's whole text, and Copy copies only a selection already
        // made; other commands do nothing on a label.
        if (command == EditCommand::SelectAll)
            label->setSelection(0, int(label->text().size()));
        else if (command == EditCommand::Copy && label->hasSelectedText())
            QGuiApplication::clipboard()->setText(label->selectedText());
        return;
    }
    // Any other kind of control, or a table asked for another command, is left alone.
    if (auto *table = qobject_cast<CopyingTableView *>(focus)) {
        if (command == EditCommand::Copy)
            table->copySelectedRows();
        else if (command == EditCommand::SelectAll)
            table->selectAll();
    }
}

}  // namespace velloran
