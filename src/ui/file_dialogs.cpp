#include "ui/file_dialogs.h"

#include <QFileDialog>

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

QString saveFile(QWidget *parent, const QString &title, const QString &suggestedPath)
{
    if (auto preset = takePreset(title, suggestedPath))
        return *preset;
    return QFileDialog::getSaveFileName(parent, title, suggestedPath);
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
