#pragma once

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

namespace velloran {

// Texts as the filter compares them: letter case and accents do not count, so "Zürich",
// "ZURICH" and "zurich" are the same. Both the typed words and the table's cells are folded.
QString foldForSearch(QStringView text);

// Appends the folded form of a UTF-8 text in UTF-8, the same as foldForSearch gives, but each
// character other than ASCII is folded only the first time it is met.
void appendFoldedUtf8(std::string_view utf8, std::string &out);

}  // namespace velloran
