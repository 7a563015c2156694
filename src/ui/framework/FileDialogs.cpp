#include "FileDialogs.h"

#include <QFileDialog>
#include <QStringList>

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
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

QStringList nameFilters(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(u';', Qt::SkipEmptyParts);
        for (QString &p : patterns)
            p = p.trimmed();
        out << parts.at(i) + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return out;
}

QString openFile(QWidget *parent, const QString &title, const QString &filter)
{
    return run(parent, { Request::Kind::Open, title, filter, {} });
}

QString saveFile(QWidget *parent, const QString &title, const QString &filter, const QString &proposedName)
{
    return run(parent, { Request::Kind::Save, title, filter, proposedName });
}

void setChooser(Chooser value) { chooser() = std::move(value); }

} // namespace FileDialogs
