/*
 * Sorts a location into web address or file by the scheme before "://", turns a typed web address
 * into the URL to fetch, and cuts addresses down for messages and titles. isWebAddress() is the
 * test that calendarAddress() and calendarTitle() rely on; both shownAddress() overloads end in
 * the same scheme-host-port form, and withoutAddresses() applies the string one to each address it
 * finds in a text.
 */
#include "net/calendar_address.h"

#include "calendar/reading/calendar_lines.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <iterator>

namespace velloran {

namespace {

constexpr QStringView kWebSchemes[] = {u"http", u"https", u"webcal", u"webcals"};

QString schemeOf(const QString &location)
{
    const qsizetype colon = location.indexOf(u"://");
    return colon > 0 ? location.first(colon).toLower() : QString();
}

}  // namespace

bool isWebAddress(const QString &location)
{
    const QString scheme = schemeOf(location.trimmed());
    return std::find(std::begin(kWebSchemes), std::end(kWebSchemes), scheme) !=
           std::end(kWebSchemes);
}

QUrl calendarAddress(const QString &typed)
{
    const QString text = typed.trimmed();
    if (!isWebAddress(text))
        return {};
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    // Calendar programs hand out webcal links for subscriptions; the calendar behind them is
    // served over HTTPS.
    if (url.scheme() == u"webcal" || url.scheme() == u"webcals")
        url.setScheme(QStringLiteral("https"));
    return url;
}

QString shownAddress(const QUrl &address)
{
    QString shown = address.scheme() + QStringLiteral("://") + address.host(QUrl::FullyEncoded);
    const int defaultPort = address.scheme() == u"http" ? 80 : 443;
    if (address.port() >= 0 && address.port() != defaultPort)
        shown += u':' + QString::number(address.port());
    return shown + QStringLiteral("/\u2026");
}

QString shownAddress(const QString &location)
{
    const QUrl url(location.trimmed());
    if (url.host().isEmpty())
        return QStringLiteral("\u2026");
    return shownAddress(url);
}

QString withoutAddresses(QString text)
{
    static const QRegularExpression address(QStringLiteral("[A-Za-z][A-Za-z0-9+.-]*://\\S+"));
    QRegularExpressionMatch match;
    for (qsizetype from = 0; (match = address.match(text, from)).hasMatch();) {
        const QString shown = shownAddress(match.captured());
        text.replace(match.capturedStart(), match.capturedLength(), shown);
        // The shown form still holds "://" and matches the pattern again, so the search resumes
        // after it rather than at the match's start, which would replace it forever.
        from = match.capturedStart() + shown.size();
    }
    return text;
}

QString calendarTitle(const QString &location, const CalendarLines &lines)
{
    if (!isWebAddress(location))
        return QFileInfo(location).fileName();
    if (QString name = lines.name(); !name.isEmpty())
        return name;
    const QUrl url(location.trimmed());
    const QString last = url.fileName();
    // "/cal/basic.ics" gives "basic.ics"; "/cal/abc123" gives the host.
    return last.contains(u'.') ? last : url.host();
}

}  // namespace velloran
