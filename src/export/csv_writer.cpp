#include "export/csv_writer.h"

namespace velloran {

namespace {

constexpr qsizetype kFlushSize = 1 << 16;

bool flush(QByteArray &buffer, QIODevice &device, QString *error)
{
    if (!buffer.isEmpty() && device.write(buffer) != buffer.size()) {
        if (error)
            *error = device.errorString();
        return false;
    }
    buffer.clear();
    return true;
}

}  // namespace

void appendCsvField(QByteArray &line, QByteArrayView utf8)
{
    line.append('"');
    for (qsizetype quote; (quote = utf8.indexOf('"')) >= 0; utf8 = utf8.sliced(quote + 1)) {
        line.append(utf8.first(quote + 1));
        line.append('"');
    }
    line.append(utf8);
    line.append("\";");
}

bool writeCsv(const ShownTable &table, QIODevice &device, QString *error)
{
    QByteArray buffer;
    buffer.reserve(kFlushSize + 4096);
    for (int column = 0; column < table.columnCount(); ++column)
        appendCsvField(buffer, table.heading(column).toUtf8());
    buffer.append('\n');
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int column = 0; column < table.columnCount(); ++column)
            appendCsvField(buffer, table.cellUtf8(row, column));
        buffer.append('\n');
        if (buffer.size() >= kFlushSize && !flush(buffer, device, error))
            return false;
    }
    return flush(buffer, device, error);
}

}  // namespace velloran
