/*
 * A hint that stands over a table's rows while the table is disabled, with a button that reopens
 * the calendar opened last. The hint is a sibling of the table, not a child. Filters on the table
 * and on its viewport move and resize the hint, and show or hide it, on each change. The button
 * reports the stored location through latestChosen.
 */
#include "ui/table_invitation.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velloran {

// The hint's parent is the table's parent, so the hint is a sibling that raise() can lift above
// the table.
TableInvitation::TableInvitation(QAbstractScrollArea *table)
    : QWidget(table->parentWidget()),
      text(new QLabel(
          QStringLiteral("Open a calendar with File > Open... (Ctrl+O), or drop an .ics file on "
                         "this window."),
          this)),
      btnOpenLatest(new QPushButton(this)),
      m_table(table)
{
    setObjectName(QStringLiteral("tableInvitation"));
    text->setObjectName(QStringLiteral("invitationText"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    // Quieter than the data will be, in the palette's own colour for such hints.
    text->setForegroundRole(QPalette::PlaceholderText);
    btnOpenLatest->setObjectName(QStringLiteral("btnOpenLatest"));
    btnOpenLatest->setAutoDefault(false);
    btnOpenLatest->hide();
    // m_latest is read when the button is clicked, so a later setLatest() takes effect without
    // reconnecting.
    connect(btnOpenLatest, &QPushButton::clicked, this, [this] { Q_EMIT latestChosen(m_latest); });

    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(text);
    layout->addWidget(btnOpenLatest, 0, Qt::AlignHCenter);
    layout->addStretch();

    m_table->installEventFilter(this);
    // The viewport is watched as well, because it can move or resize inside the table while the
    // table itself stays still.
    m_table->viewport()->installEventFilter(this);
    // Sets the first geometry and visibility before any watched event arrives.
    follow();
}

void TableInvitation::setLatest(const std::optional<RecentCalendar> &latest)
{
    m_latest = latest ? latest->location : QString();
    if (latest) {
        const QFontMetrics metrics(btnOpenLatest->font());
        const QString name =
            metrics.elidedText(latest->title, Qt::ElideMiddle, 40 * metrics.averageCharWidth());
        btnOpenLatest->setText(QStringLiteral("Open \u201C%1\u201D (Ctrl+1)")
                                   .arg(name)
                                   .replace(u'&', QStringLiteral("&&")));
    }
    btnOpenLatest->setVisible(latest.has_value());
}

bool TableInvitation::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::EnabledChange:
    case QEvent::Show:
    case QEvent::Hide:
        follow();
        break;
    default:
        break;
    }
    // The event is never consumed, so the table still handles it.
    return QWidget::eventFilter(watched, event);
}

// Over the table's rows, below its headings, while the table has nothing to show.
void TableInvitation::follow()
{
    const QWidget *rows = m_table->viewport();
    // The viewport's top-left corner is mapped into the shared parent's coordinates, so the hint
    // covers only the rows area.
    setGeometry(QRect(rows->mapTo(parentWidget(), QPoint(0, 0)), rows->size()));
    setVisible(!m_table->isEnabled() && m_table->isVisible());
    // Raised on each call, so that the table does not cover the hint after a change.
    raise();
}

}  // namespace velloran
