/*
 * Reads and writes the billing rules and the name kept in an INI settings file. Reading walks the
 * "billing_rules" array and keeps each rule that both reads and passes ruleProblem. Every other
 * rule becomes a problem line that names it. Writing refuses settings with any rule problem and
 * calls ensureOwnerOnlyFile before it touches the file. It then replaces the whole array and
 * reports a failed sync.
 */
#include "billing/billing_settings.h"

#include "base/owner_only_file.h"

#include <QFileInfo>
#include <QSettings>

using namespace Qt::Literals::StringLiterals;

namespace velloran {

namespace {

const QString kRules = u"billing_rules"_s;
const QString kYourName = u"billing/yourName"_s;

// Rules are numbered from 1 for people: index 0 with no client gives "Rule 1".
QString ruleName(int index, const BillingRule &rule)
{
    return rule.client.trimmed().isEmpty()
               ? QStringLiteral("Rule %1").arg(index + 1)
               : QStringLiteral("Rule %1 (%2)").arg(QString::number(index + 1), rule.client);
}

// The rule at the settings' array index; what cannot be read as a number, a rounding or a
// yes/no goes into `problem`.
BillingRule readRule(const QSettings &settings, QString &problem)
{
    // An empty or missing value takes the fallback. A text that is no number sets the problem and
    // yields the 0 toLongLong returns on failure, and that problem later drops the whole rule.
    const auto number = [&](const QString &key, qint64 fallback) {
        const QString text = settings.value(key).toString();
        if (text.isEmpty())
            return fallback;
        bool ok = false;
        const qint64 value = text.toLongLong(&ok);
        if (!ok)
            problem = QStringLiteral("%1 is not a whole number: %2").arg(key, text);
        return value;
    };
    BillingRule rule;
    rule.client = settings.value(u"client"_s).toString();
    rule.filter = settings.value(u"filter"_s).toString();
    rule.rate = number(u"rate"_s, 0);
    rule.currency = settings.value(u"currency"_s).toString();
    // A missing rounding reads as "none"; a text parseRounding refuses leaves the default rounding
    // and sets a problem.
    const QString rounding = settings.value(u"rounding"_s, u"none"_s).toString();
    if (const auto read = parseRounding(rounding))
        rule.rounding = *read;
    else
        problem = QStringLiteral("Not a rounding: %1").arg(rounding);
    rule.minimumMinutes = int(number(u"minimumMinutes"_s, 0));
    // An empty value means the rule sets no minutes per day, which is how writeRule stores an
    // unset one.
    if (!settings.value(u"allDayMinutes"_s).toString().isEmpty())
        rule.allDayMinutes = int(number(u"allDayMinutes"_s, 0));
    // A rule without the key is billable.
    rule.billable = settings.value(u"billable"_s, true).toBool();
    return rule;
}

void writeRule(QSettings &settings, const BillingRule &rule)
{
    settings.setValue(u"client"_s, rule.client);
    settings.setValue(u"filter"_s, rule.filter);
    // Numbers are stored as text, so readRule puts them through the same whole-number check.
    settings.setValue(u"rate"_s, QString::number(rule.rate));
    settings.setValue(u"currency"_s, rule.currency);
    settings.setValue(u"rounding"_s, roundingText(rule.rounding));
    settings.setValue(u"minimumMinutes"_s, QString::number(rule.minimumMinutes));
    settings.setValue(u"allDayMinutes"_s,
                      rule.allDayMinutes ? QString::number(*rule.allDayMinutes) : QString());
    settings.setValue(u"billable"_s, rule.billable);
}

}  // namespace

BillingSettingsRead readBillingSettings(const QString &path)
{
    BillingSettingsRead read;
    // A missing file gives empty settings and no problems.
    if (!QFileInfo::exists(path))
        return read;
    QSettings settings(path, QSettings::IniFormat);
    read.settings.yourName = settings.value(kYourName).toString();
    // beginReadArray gives 0 when the array is absent, so the loop reads nothing.
    const int count = settings.beginReadArray(kRules);
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        QString problem;
        const BillingRule rule = readRule(settings, problem);
        // ruleProblem runs only when reading succeeded, so each rule reports one problem, a
        // reading problem first.
        if (problem.isEmpty())
            problem = ruleProblem(rule);
        if (problem.isEmpty())
            read.settings.rules.append(rule);
        else
            read.problems.append(ruleName(i, rule) + u": "_s + problem);
    }
    settings.endArray();
    return read;
}

QString billingSettingsProblem(const BillingSettings &settings)
{
    for (int i = 0; i < settings.rules.size(); ++i) {
        if (const QString problem = ruleProblem(settings.rules.at(i)); !problem.isEmpty())
            return ruleName(i, settings.rules.at(i)) + u": "_s + problem;
    }
    return {};
}

QString writeBillingSettings(const QString &path, const BillingSettings &settings)
{
    if (const QString problem = billingSettingsProblem(settings); !problem.isEmpty())
        return problem;
    if (const QString error = ensureOwnerOnlyFile(path); !error.isEmpty())
        return error;
    QSettings file(path, QSettings::IniFormat);
    file.setValue(kYourName, settings.yourName);
    // Removing the array first drops entries beyond the new count, which beginWriteArray alone
    // would leave in the file.
    file.remove(kRules);
    file.beginWriteArray(kRules, int(settings.rules.size()));
    for (int i = 0; i < settings.rules.size(); ++i) {
        file.setArrayIndex(i);
        writeRule(file, settings.rules.at(i));
    }
    file.endArray();
    // sync writes now, so status shows a failed write before success is returned.
    file.sync();
    if (file.status() != QSettings::NoError)
        return QStringLiteral("The settings file \u201C%1\u201D cannot be written.").arg(path);
    return {};
}

}  // namespace velloran
