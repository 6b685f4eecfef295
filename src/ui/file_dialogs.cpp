#include "ui/file_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace velloran::FileDialogs {

namespace {

std::optional<QString> &presetAnswer()
{
    static std::optional<QString> answer;
    return answer;
}

struct LastDialog {
    QString title;
    QString start;
};

LastDialog &lastDialog()
{
    static LastDialog last;
    return last;
}

std::optional<QString> takePreset(const QString &title, const QString &start)
{
    lastDialog() = {title, start};
    return std::exchange(presetAnswer(), std::nullopt);
}

}  // namespace

QString openFile(QWidget *parent, const QString &title, const QString &folder)
{
    if (auto preset = takePreset(title, folder))
        return *preset;
    return QFileDialog::getOpenFileName(parent, title, folder);
}

QString saveFile(QWidget *parent, const QString &title, const QString &suggestedPath,
                 const QString &filter, const QString &defaultSuffix)
{
    QString chosen;
    if (auto preset = takePreset(title, suggestedPath)) {
        chosen = *preset;
    } else {
        QFileDialog dialog(parent, title, suggestedPath, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The dialog adds it before it asks whether to replace a file of that name.
        dialog.setDefaultSuffix(defaultSuffix);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().constFirst();
    }
    // A platform dialog may leave the suffix to us.
    return chosen.isEmpty() ? chosen : withDefaultSuffix(chosen, defaultSuffix);
}

QString withDefaultSuffix(const QString &path, const QString &suffix)
{
    // A file chosen as it is (a device, a pipe, a file named so) keeps its name.
    const QFileInfo file(path);
    if (suffix.isEmpty() || !file.suffix().isEmpty() || file.exists())
        return path;
    return path + u'.' + suffix;
}

void presetNextAnswer(const QString &answer)
{
    presetAnswer() = answer;
}

QString lastStart()
{
    return lastDialog().start;
}

QString lastTitle()
{
    return lastDialog().title;
}

}  // namespace velloran::FileDialogs
