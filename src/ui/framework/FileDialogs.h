#pragma once

#include <QString>

#include <functional>

class QWidget;

// The open and save file dialogs of the program. Filters are written as the
// windows document them: "Description|patterns|Description|patterns" with
// patterns separated by ";". Tests install a chooser that answers instead of a
// dialog.
namespace FileDialogs {

struct Request {
    enum class Kind { Open, Save };
    Kind kind;
    QString title;
    QString filter;
    QString proposedName; // save dialogs only
};

// The chosen path, or an empty text when the user cancels. The save dialog asks
// before overwriting an existing file, and a name typed without an extension
// gets the one of the chosen filter (its first pattern).
QString openFile(QWidget *parent, const QString &title, const QString &filter);
QString saveFile(QWidget *parent, const QString &title, const QString &filter, const QString &proposedName);

using Chooser = std::function<QString(const Request &)>;
void setChooser(Chooser chooser);

// The filter in Qt's form; each entry keeps its description as shown.
QStringList nameFilters(const QString &filter);

// The extension of entry `entry` of the filter, from its first pattern ("jpg"
// for "*.jpg"); empty when the pattern names none ("*.*").
QString filterSuffix(const QString &filter, int entry);
// `path` with that extension added when its file name has none.
QString withFilterSuffix(const QString &path, const QString &filter, int entry);

} // namespace FileDialogs
