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
// before overwriting an existing file.
QString openFile(QWidget *parent, const QString &title, const QString &filter);
QString saveFile(QWidget *parent, const QString &title, const QString &filter, const QString &proposedName);

using Chooser = std::function<QString(const Request &)>;
void setChooser(Chooser chooser);

// The filter in Qt's form; each entry keeps its description as shown.
QStringList nameFilters(const QString &filter);

} // namespace FileDialogs
