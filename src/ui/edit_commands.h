#pragma once

class QWidget;

namespace velloran {

// The Edit menu's standard commands.
enum class EditCommand { Undo, Cut, Copy, Paste, Clear, SelectAll };

// Carries out an Edit command on a control, as the focused one: a text field undoes, cuts,
// copies, pastes, deletes the selection or selects all (a read-only one only copies and
// selects); the list box copies its selected rows with the headings and selects all rows; a
// label whose text can be selected copies and selects it; any other control, or none, is left
// alone. The command is called, never sent as a key
// press, which the menu's own shortcut would catch again.
void runEditCommand(EditCommand command, QWidget *focus);

// Whether the command would do something on that control now: undo with something to undo,
// cut and delete with a selection in an editable text, copy with a selection, paste into an
// editable text with text on the clipboard, select all with something to select.
bool editCommandAvailable(EditCommand command, const QWidget *focus);

}  // namespace velloran
