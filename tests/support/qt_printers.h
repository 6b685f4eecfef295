#pragma once

// Readable failure messages for the Qt values the tests compare: texts in quotes, lists in
// brackets, dates in ISO form.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <ostream>

QT_BEGIN_NAMESPACE
void PrintTo(const QString &text, std::ostream *os);
void PrintTo(const QByteArray &bytes, std::ostream *os);
void PrintTo(const QDateTime &dt, std::ostream *os);
void PrintTo(const QDate &date, std::ostream *os);
void PrintTo(const QStringList &list, std::ostream *os);
void PrintTo(const QList<int> &list, std::ostream *os);
QT_END_NAMESPACE
