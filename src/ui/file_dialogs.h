#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace velloran {

// The open and save dialogs. A test presets the next answer (a path, or an empty text for
// cancel) and no dialog is shown.
namespace FileDialogs {

QString openFile(QWidget *parent, const QString &title, const QString &folder);
// With a filter ("CSV files (*.csv)") the dialog offers it, and a new file's name given without
// an extension gets the default suffix ("csv").
QString saveFile(QWidget *parent, const QString &title, const QString &suggestedPath,
                 const QString &filter = {}, const QString &defaultSuffix = {});
// The path with ".suffix" added when its file name has no extension and no such file exists.
QString withDefaultSuffix(const QString &path, const QString &suffix);

void presetNextAnswer(const QString &answer);
// The folder or path the last dialog was opened with, and its title.
QString lastStart();
QString lastTitle();

}  // namespace FileDialogs

}  // namespace velloran
