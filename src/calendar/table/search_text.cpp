#include "calendar/table/search_text.h"

#include <string>
#include <unordered_map>

namespace velloran {

QString foldForSearch(QStringView text)
{
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (!c.isMark())
            folded.append(c);
    }
    return folded.toCaseFolded();
}

namespace {

// The length of the UTF-8 sequence at the start of `text`, 0 when it is not a valid one.
size_t sequenceLength(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || length > text.size())
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

// The folded form of one character, worked out once per character: a cell's characters fold
// one by one, since a letter's accents are marks that folding drops wherever they stand.
const std::string &foldedCharacter(std::string_view character)
{
    thread_local std::unordered_map<std::string, std::string> folded;
    const std::string key(character);
    auto found = folded.find(key);
    if (found == folded.end()) {
        const QByteArray utf8 =
            foldForSearch(QString::fromUtf8(character.data(), qsizetype(character.size())))
                .toUtf8();
        found = folded.emplace(key, std::string(utf8.constData(), size_t(utf8.size()))).first;
    }
    return found->second;
}

}  // namespace

void appendFoldedUtf8(std::string_view utf8, std::string &out)
{
    out.reserve(out.size() + utf8.size());
    for (size_t at = 0; at < utf8.size();) {
        const char c = utf8[at];
        if (static_cast<unsigned char>(c) < 0x80) {
            out.push_back(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
            ++at;
            continue;
        }
        const size_t length = sequenceLength(utf8.substr(at));
        if (length == 0) {
            out.push_back(c);  // not UTF-8: kept as it is, found only as typed
            ++at;
            continue;
        }
        out.append(foldedCharacter(utf8.substr(at, length)));
        at += length;
    }
}

}  // namespace velloran
