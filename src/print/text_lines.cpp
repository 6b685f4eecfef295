/*
 * Breaks text to a width with QTextLayout, first turning each line break into a line separator so
 * the layout ends a line there, then trimming each line's trailing blanks.
 */
#include "print/text_lines.h"

#include <QTextLayout>
#include <QTextOption>

namespace velloran {

QStringList wrappedLines(const QString &text, const QFont &font, QPaintDevice *device, qreal width)
{
    if (text.isEmpty())
        return {QString()};
    QString laid = text;
    // Pairs go first, or "\r\n" would become two breaks and an extra empty line.
    laid.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    laid.replace(u'\n', QChar::LineSeparator);
    laid.replace(u'\r', QChar::LineSeparator);
    QTextLayout layout(laid, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(false);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        QString part = laid.mid(line.textStart(), line.textLength());
        // The separator ending a line stays in its text range.
        while (!part.isEmpty() && (part.back().isSpace() || part.back() == QChar::LineSeparator))
            part.chop(1);
        lines.append(part);
    }
    layout.endLayout();
    return lines.isEmpty() ? QStringList{QString()} : lines;
}

}  // namespace velloran
