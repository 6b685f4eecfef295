/*
 * Builds the data window's filter line: a placeholder, a tooltip with the filter's syntax and its
 * column names, and a clear button that is shown only while there is text. Escape with no
 * modifiers clears a filter that has text. Gaining focus is announced only after the base class
 * has handled it.
 */
#include "ui/filter_field.h"

#include "calendar/table/row_filter.h"

#include <QAction>
#include <QKeyEvent>
#include <QStyle>

namespace velloran {

FilterField::FilterField(QWidget *parent) : QLineEdit(parent)
{
    setPlaceholderText(QStringLiteral("Filter"));
    setToolTip(QStringLiteral("Lists the events that hold every word typed, letter case and "
                              "accents aside (Ctrl+F; Escape clears it).\n"
                              "\"a phrase\" is one word; -word leaves events out;\n"
                              "column:word looks in one column, such as summary:acme.\n"
                              "Columns: %1.")
                   .arg(filterColumnNames()));
    // A clear button of our own: the built-in one fades in and out with animations that can
    // outlive the window.
    QAction *clearAction = addAction(style()->standardIcon(QStyle::SP_LineEditClearButton),
                                     QLineEdit::TrailingPosition);
    clearAction->setObjectName(QStringLiteral("clearFilter"));
    clearAction->setToolTip(QStringLiteral("Clear the filter"));
    // The line starts empty, so the button starts hidden; the textChanged connection below shows
    // it once text appears.
    clearAction->setVisible(false);
    connect(clearAction, &QAction::triggered, this, &QLineEdit::clear);
    connect(this, &QLineEdit::textChanged, clearAction,
            [clearAction](const QString &text) { clearAction->setVisible(!text.isEmpty()); });
}

void FilterField::keyPressEvent(QKeyEvent *event)
{
    // With an empty line or any modifier held, Escape is not consumed here and goes to QLineEdit
    // as usual.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier &&
        !text().isEmpty()) {
        clear();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void FilterField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    Q_EMIT focusReceived();
}

}  // namespace velloran
