#pragma once

#include "Table.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class ScanTally;

namespace Cli {

struct Arguments {
    QStringList positional;
    QMap<QString, QString> values; // option name -> value ("" for a switch)
    Format format = Format::Text;

    QString value(const QString &option) const { return values.value(option); }
    bool has(const QString &option) const { return values.contains(option); }
};

struct Output {
    std::function<void(const QString &)> out;
    std::function<void(const QString &)> err;

    // Says once on stderr how many records of `archive` the scan skipped.
    void unreadable(const ScanTally &tally, const QString &archive) const;
    // "tornevo-cli: <text>" on stderr.
    void error(const QString &text) const;
};

// Bad words on the command line; the runner prints it with the hint to --help.
struct UsageError {
    QString text;
};

struct OptionSpec {
    QString name; // "--giorni"
    bool takesValue = true;
};

struct Command {
    QString name;
    QString usage; // after "tornevo-cli "
    QString summary;
    QString details;
    QList<OptionSpec> options;
    std::function<int(const Arguments &, const Output &)> handler;
};

const QList<Command> &commands();
const QList<OptionSpec> &commonOptions();

// A message text as a terminal shows it: the archive's "\n\r" and "\r\n" pairs
// and lone carriage returns become line feeds.
QString plainText(const QString &text);

} // namespace Cli
