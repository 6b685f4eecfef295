/*
 * Turns the billing options into a BillingTaken. It holds either one rule built from --rate,
 * --round and --minimum, the rules of the file named by --rules, or those of the program's own
 * settings file. takeBilling first refuses options that do not go together and then hands off to
 * fromOptions or fromRulesFile. A wrong value or combination comes back as usageError, an
 * unreadable or unusable file as fileError, and an empty rules list means nothing is billed.
 */
#include "cli/billing_options.h"

#include "billing/billing_settings.h"
#include "billing/money.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace velloran {

namespace {

// A result that holds only the message, with no rules and no name.
BillingTaken usage(const QString &error)
{
    BillingTaken taken;
    taken.usageError = error;
    return taken;
}

// The rules of a settings file; `named` when the user named it, so that it must hold some.
BillingTaken fromRulesFile(const QString &path, bool named)
{
    BillingTaken taken;
    const QString shown = QDir::toNativeSeparators(path);
    // A missing own settings file just leaves billing off. A named file that is missing fails the
    // test below instead and gets a message.
    if (!named && !QFileInfo::exists(path))
        return taken;
    // The QFile is opened only to test that it can be read and is closed again at once, so an
    // unreadable file gets its own message rather than rule problems.
    if (!QFileInfo(path).isFile() || !QFile(path).open(QIODevice::ReadOnly)) {
        taken.fileError = QStringLiteral("Could not read the rules from %1").arg(shown);
        return taken;
    }
    const BillingSettingsRead read = readBillingSettings(path);
    // Problems take precedence over the no-rules message, with each problem on its own line. An
    // own file with no rules gives no error and leaves billing off.
    if (!read.problems.isEmpty())
        taken.fileError = QStringLiteral("Rules in %1 that cannot be used:\n").arg(shown) +
                          read.problems.join(u'\n');
    else if (named && read.settings.rules.isEmpty())
        taken.fileError = QStringLiteral("%1 holds no billing rules").arg(shown);
    // Rules and name are filled in even when fileError is set; parseCliArguments stops on that
    // error before it uses them.
    taken.rules = read.settings.rules;
    taken.yourName = read.settings.yourName;
    return taken;
}

// One rule over every listed row: --rate with --round and --minimum.
BillingTaken fromOptions(const QCommandLineParser &parser)
{
    BillingRule rule;
    // The one rule covers every client under the name "All", in the ISO currency code of the
    // user's locale.
    rule.client = QStringLiteral("All");
    rule.currency = QLocale().currencySymbol(QLocale::CurrencyIsoCode);
    const QString rate = parser.value(u"rate"_s);
    const auto minor = parseMinorUnits(rate, rule.currency);
    // Text that parseMinorUnits refuses for that currency is a usage error that quotes the text.
    if (!minor)
        return usage(QStringLiteral("Not an amount (such as 85 or 85.50): %1").arg(rate));
    rule.rate = *minor;
    if (parser.isSet(u"round"_s)) {
        const QString text = parser.value(u"round"_s);
        const auto rounding = parseRounding(text);
        if (!rounding)
            return usage(QStringLiteral("Rounding is 1, 5, 6, 10, 15, 30 or 60 minutes, with "
                                        ":up, :nearest or :down: %1")
                             .arg(text));
        rule.rounding = *rounding;
    }
    if (parser.isSet(u"minimum"_s)) {
        bool ok = false;
        rule.minimumMinutes = parser.value(u"minimum"_s).toInt(&ok);
        // The bound is 24 * 60 = 1440 minutes, and text that is not a whole number fails too.
        if (!ok || rule.minimumMinutes < 0 || rule.minimumMinutes > 24 * 60)
            return usage(QStringLiteral("The minimum is 0 to 1440 minutes: %1")
                             .arg(parser.value(u"minimum"_s)));
    }
    BillingTaken taken;
    taken.rules = {rule};
    return taken;
}

}  // namespace

QList<QCommandLineOption> billingOptionList()
{
    return {
        QCommandLineOption(u"rate"_s,
                           u"Bill every listed row at AMOUNT an hour (in the currency of the "
                           "user's locale), in place of the rules of velloran.ini."_s,
                           u"AMOUNT"_s),
        QCommandLineOption(u"round"_s,
                           u"With --rate: round each event's minutes to MINUTES (1, 5, 6, 10, 15, "
                           "30 or 60), MODE up (the default), nearest or down: 15 or "
                           "15:nearest."_s,
                           u"MINUTES[:MODE]"_s),
        QCommandLineOption(u"minimum"_s, u"With --rate: bill each event at least MINUTES."_s,
                           u"MINUTES"_s),
        QCommandLineOption(u"rules"_s,
                           u"Bill by the rules of the settings file PATH instead of velloran.ini "
                           "(only read)."_s,
                           u"PATH"_s),
    };
}

BillingTaken takeBilling(const QCommandLineParser &parser, const QString &ownSettings, bool billing)
{
    const bool rate = parser.isSet(u"rate"_s);
    // The first option found without --rate is the one reported, --round before --minimum.
    for (const QString &name : {u"round"_s, u"minimum"_s}) {
        if (parser.isSet(name) && !rate)
            return usage(QStringLiteral("--%1 needs --rate.").arg(name));
    }
    if (rate && parser.isSet(u"rules"_s))
        return usage(QStringLiteral("--rate and --rules exclude each other."));
    if (rate) {
        // The own settings file is read only for its name, only when billing and only if it
        // exists; its rules and problems are ignored here.
        BillingTaken taken = fromOptions(parser);
        // The rules are the options', the name still the user's own.
        if (taken.usageError.isEmpty() && billing && QFileInfo::exists(ownSettings))
            taken.yourName = readBillingSettings(ownSettings).settings.yourName;
        return taken;
    }
    if (parser.isSet(u"rules"_s))
        return fromRulesFile(parser.value(u"rules"_s), true);
    // Without billing no settings file is read and the empty result leaves billing off, while
    // --rules is read whether or not billing is set.
    return billing ? fromRulesFile(ownSettings, false) : BillingTaken();
}

}  // namespace velloran
