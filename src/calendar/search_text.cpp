/*
 * Folds text for matching that ignores case and accents: NFKD splits letters from their marks, the
 * marks are dropped, then case folding. appendFoldedUtf8 lowers pure ASCII in place and sends
 * anything else through foldForSearch.
 */
#include "calendar/search_text.h"

#include <algorithm>

namespace velloran {

QString foldForSearch(QStringView text)
{
    // Decomposing first lets "é" become "e" plus a mark, so it folds to "e".
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (!c.isMark())
            folded.append(c);
    }
    return folded.toCaseFolded();
}

void appendFoldedUtf8(std::string_view utf8, std::string &out)
{
    const bool ascii = std::all_of(utf8.begin(), utf8.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {
        const QByteArray folded =
            foldForSearch(QString::fromUtf8(utf8.data(), qsizetype(utf8.size()))).toUtf8();
        out.append(folded.constData(), size_t(folded.size()));
        return;
    }
    // Only the appended bytes are lowered; whatever out already held stays unchanged.
    const size_t start = out.size();
    out.append(utf8);
    std::transform(out.begin() + std::ptrdiff_t(start), out.end(),
                   out.begin() + std::ptrdiff_t(start),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
}

}  // namespace velloran
