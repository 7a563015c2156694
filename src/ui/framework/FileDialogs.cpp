#include "FileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace FileDialogs {

namespace {

Chooser &chooser()
{
    static Chooser value;
    return value;
}

QString run(QWidget *parent, const Request &request)
{
    if (chooser())
        return chooser()(request);
    QFileDialog dialog(parent, request.title);
    dialog.setNameFilters(nameFilters(request.filter));
    // Shows each description as written; the patterns Qt needs are appended to it.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (request.kind == Request::Kind::Open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.selectFile(request.proposedName);
        // The dialog adds the extension itself, so it asks about the file that
        // will really be overwritten.
        dialog.setDefaultSuffix(filterSuffix(request.filter, 0));
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &request](const QString &chosen) {
            dialog.setDefaultSuffix(filterSuffix(request.filter, int(dialog.nameFilters().indexOf(chosen))));
        });
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    if (request.kind == Request::Kind::Save)
        return withFilterSuffix(dialog.selectedFiles().constFirst(), request.filter,
            int(dialog.nameFilters().indexOf(dialog.selectedNameFilter())));
    return dialog.selectedFiles().constFirst();
}

} // namespace

QStringList nameFilters(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(u';', Qt::SkipEmptyParts);
        for (QString &p : patterns) {
            p = p.trimmed();
            // "All files" means every file, also those without an extension,
            // which "*.*" misses outside Windows; the caption keeps "*.*".
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*");
        }
        out << parts.at(i) + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return out;
}

QString filterSuffix(const QString &filter, int entry)
{
    const QStringList parts = filter.split(u'|');
    const qsizetype at = 2 * qsizetype(std::max(entry, 0)) + 1;
    if (at >= parts.size())
        return {};
    const QString pattern = parts.at(at).split(u';').constFirst().trimmed();
    const QString suffix = pattern.mid(pattern.lastIndexOf(u'.') + 1);
    if (!pattern.startsWith(QStringLiteral("*.")) || suffix.isEmpty() || suffix.contains(u'*')
        || suffix.contains(u'?'))
        return {};
    return suffix;
}

QString withFilterSuffix(const QString &path, const QString &filter, int entry)
{
    const QString suffix = filterSuffix(filter, entry);
    if (path.isEmpty() || suffix.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    // "Foto." is a name without an extension too.
    return (path.endsWith(u'.') ? path : path + u'.') + suffix;
}

QString openFile(QWidget *parent, const QString &title, const QString &filter)
{
    return run(parent, { Request::Kind::Open, title, filter, {} });
}

QString saveFile(QWidget *parent, const QString &title, const QString &filter, const QString &proposedName)
{
    const QString chosen = run(parent, { Request::Kind::Save, title, filter, proposedName });
    // A chooser standing in for the dialog answers with what the user typed.
    return chooser() ? withFilterSuffix(chosen, filter, 0) : chosen;
}

void setChooser(Chooser value) { chooser() = std::move(value); }

} // namespace FileDialogs
