#include "ui/colon_refusal.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTextCursor>
#include <QToolTip>
#include <QValidator>

namespace velloran {

namespace {

void sayWhy(QWidget *field)
{
    QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), kColonRefused, field);
}

// Refuses any text with a colon, so the line edit keeps the text it had before the edit.
class ColonValidator : public QValidator {
public:
    explicit ColonValidator(QWidget *field) : QValidator(field), m_field(field) {}

    State validate(QString &input, int &) const override
    {
        if (!input.contains(u':'))
            return Acceptable;
        // Only an edit by the user is answered; the window filling the field is not.
        if (m_field->hasFocus())
            sayWhy(m_field);
        return Invalid;
    }

private:
    QWidget *m_field;
};

}  // namespace

void refuseColons(QLineEdit *edit)
{
    edit->setValidator(new ColonValidator(edit));
}

void refuseColons(QPlainTextEdit *area)
{
    // The text as it was before the edit, to go back to when an edit brings a colon.
    auto *accepted = new QObject(area);
    accepted->setProperty("text", area->toPlainText());
    QObject::connect(area, &QPlainTextEdit::textChanged, accepted, [area, accepted] {
        const QString text = area->toPlainText();
        const QString before = accepted->property("text").toString();
        if (!text.contains(u':')) {
            accepted->setProperty("text", text);
            return;
        }
        const int cursor = area->textCursor().position() - int(text.size() - before.size());
        {
            const QSignalBlocker quiet(area);
            area->setPlainText(before);
        }
        QTextCursor restored = area->textCursor();
        restored.setPosition(std::clamp(cursor, 0, int(before.size())));
        area->setTextCursor(restored);
        sayWhy(area);
    });
}

void disableRowsWithColons(QComboBox *box)
{
    auto *rows = qobject_cast<QStandardItemModel *>(box->model());
    for (int row = 0; rows && row < rows->rowCount(); ++row) {
        QStandardItem *item = rows->item(row);
        if (item && item->text().contains(u':')) {
            item->setEnabled(false);
            item->setToolTip(kColonColumnRefused);
        }
    }
}

}  // namespace velloran
