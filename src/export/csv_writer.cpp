#include "export/csv_writer.h"

namespace velloran {

namespace {

constexpr qsizetype kFlushSize = 1 << 16;

// A damaged calendar's cells may hold bytes that are not UTF-8, or NUL bytes: they become U+FFFD,
// and NULs are left out. Checked once per piece written rather than per cell; the quotes,
// separators and line ends are ASCII and stay where they are.
void makeValidUtf8(std::string &buffer)
{
    const QByteArrayView text(buffer.data(), qsizetype(buffer.size()));
    if (!text.contains('\0') && text.isValidUtf8())
        return;
    const QByteArray repaired = QString::fromUtf8(text).remove(QChar(u'\0')).toUtf8();
    buffer.assign(repaired.constData(), size_t(repaired.size()));
}

bool flush(std::string &buffer, QIODevice &device, QString *error)
{
    makeValidUtf8(buffer);
    // A pipe may take part of it; the rest is written again, and a write that fails then says
    // why (a partial write carries no error).
    for (qint64 done = 0; done < qint64(buffer.size());) {
        const qint64 written = device.write(buffer.data() + done, qint64(buffer.size()) - done);
        if (written <= 0) {
            if (error)
                *error = device.errorString();
            return false;
        }
        done += written;
    }
    buffer.clear();
    return true;
}

// Each cell written straight into the line as a field; a cell with quotes is written again from
// its first quote on, with each doubled.
class CsvFraming final : public CellFraming {
public:
    void open(std::string &out) override { out.push_back('"'); }
    void close(std::string &out, size_t textStart) override
    {
        if (const size_t quote = out.find('"', textStart); quote != std::string::npos) {
            const std::string rest = out.substr(quote);
            out.resize(quote);
            for (const char c : rest) {
                out.push_back(c);
                if (c == '"')
                    out.push_back('"');
            }
        }
        out.append("\";");
    }
};

}  // namespace

void appendCsvField(std::string &line, QByteArrayView utf8)
{
    line.push_back('"');
    for (qsizetype quote; (quote = utf8.indexOf('"')) >= 0; utf8 = utf8.sliced(quote + 1)) {
        line.append(utf8.data(), size_t(quote + 1));
        line.push_back('"');
    }
    line.append(utf8.data(), size_t(utf8.size()));
    line.append("\";");
}

bool writeCsv(const ShownTable &table, QIODevice &device, QString *error)
{
    std::string buffer;
    buffer.reserve(kFlushSize + 4096);
    for (int column = 0; column < table.columnCount(); ++column)
        appendCsvField(buffer, table.heading(column).toUtf8());
    buffer.push_back('\n');
    CsvFraming framing;
    for (int row = 0; row < table.rowCount(); ++row) {
        table.appendRowUtf8(row, buffer, framing);
        buffer.push_back('\n');
        if (qsizetype(buffer.size()) >= kFlushSize && !flush(buffer, device, error))
            return false;
    }
    return flush(buffer, device, error);
}

}  // namespace velloran
