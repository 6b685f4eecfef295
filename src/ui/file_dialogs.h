#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace velloran {

// The open and save dialogs. A test presets the next answer (a path, or an empty text for
// cancel) and no dialog is shown.
namespace FileDialogs {

QString openFile(QWidget *parent, const QString &title, const QString &folder);
QString saveFile(QWidget *parent, const QString &title, const QString &suggestedPath);

void presetNextAnswer(const QString &answer);
// The folder or path the last dialog was opened with, and its title.
QString lastStart();
QString lastTitle();

}  // namespace FileDialogs

}  // namespace velloran
