/*
 * Turns one command line into a call to a command's handler. run looks the first word up in the
 * command table, then reads the remaining words in order, sorting options (the command's own, then
 * the common ones) from positional words. It checks --formato and --cartella before calling the
 * handler with an Output that wraps `out` and `err`. A usage error found here, or thrown by a
 * handler as UsageError, goes to `err` with a pointer to the help and ends with BadUsage.
 * --cartella switches ProgramFolder before the handler runs, so the handler reads the chosen
 * folder.
 */
#include "Cli.h"

#include "CliCommands.h"

#include "framework/ProgramFolder.h"

#include <QDir>

namespace Cli {

namespace {

// The %1 slot is filled by run with one line per command: its name padded to ten characters, then
// its summary.
const QString kGeneralHelp = QStringLiteral(
    "Uso: tornevo-cli COMANDO [OPZIONI]\n"
    "\n"
    "Legge gli archivi di Tornevo senza aprire il programma.\n"
    "\n"
    "Comandi:\n"
    "%1"
    "\n"
    "Opzioni comuni:\n"
    "  --formato testo|csv|json  formato degli elenchi (predefinito: testo)\n"
    "  --cartella CARTELLA       cartella del programma da leggere (predefinita: quella dell'eseguibile)\n"
    "  --help                    mostra l'aiuto del comando\n"
    "\n"
    "Stato di uscita: 0 eseguito, 1 scadenze trovate (o valore non valido per verifica, file rifiutato per\n"
    "importa),\n"
    "2 uso errato, 3 archivio non leggibile.\n");

const Command *findCommand(const QString &name)
{
    for (const Command &command : commands())
        if (command.name == name)
            return &command;
    return nullptr;
}

// The command's own options are searched first, so one of them shadows a common option with the
// same name.
const OptionSpec *findOption(const Command &command, const QString &name)
{
    for (const OptionSpec &option : command.options)
        if (option.name == name)
            return &option;
    for (const OptionSpec &option : commonOptions())
        if (option.name == name)
            return &option;
    return nullptr;
}

// The details paragraph and its blank line are added only when the command has details.
QString commandHelp(const Command &command)
{
    QString text = QStringLiteral("Uso: tornevo-cli %1\n\n%2\n").arg(command.usage, command.summary);
    if (!command.details.isEmpty())
        text += u'\n' + command.details + u'\n';
    return text;
}

} // namespace

int run(const QStringList &arguments, const std::function<void(const QString &)> &out,
    const std::function<void(const QString &)> &err)
{
    // `helpFor` is empty or the command name plus a blank, so the hint reads "tornevo-cli --help"
    // or "tornevo-cli esporta --help".
    auto usageError = [&](const QString &text, const QString &helpFor) {
        err(QStringLiteral("tornevo-cli: %1\n").arg(text));
        err(QStringLiteral("Usare \"tornevo-cli %1--help\" per l'aiuto.\n").arg(helpFor));
        return BadUsage;
    };
    if (arguments.isEmpty() || arguments.first() == QLatin1String("--help")
        || arguments.first() == QLatin1String("-h")) {
        QString list;
        for (const Command &command : commands())
            list += QStringLiteral("  %1 %2\n").arg(command.name.leftJustified(10), command.summary);
        out(kGeneralHelp.arg(list));
        // An empty command line prints the general help but still exits with BadUsage; asking for
        // help explicitly exits with Done.
        return arguments.isEmpty() ? BadUsage : Done;
    }
    const Command *command = findCommand(arguments.first());
    if (!command)
        return usageError(QStringLiteral("comando sconosciuto \"%1\".").arg(arguments.first()), QString());
    const QString helpFor = command->name + u' ';

    Arguments args;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &word = arguments.at(i);
        // Words are handled in order, so a bad option or missing value before --help is reported
        // instead of the help.
        if (word == QLatin1String("--help") || word == QLatin1String("-h")) {
            out(commandHelp(*command));
            return Done;
        }
        // A lone "-" counts as a positional word.
        if (word.startsWith(u'-') && word.size() > 1) {
            const OptionSpec *option = findOption(*command, word);
            if (!option)
                return usageError(QStringLiteral("opzione sconosciuta \"%1\".").arg(word), helpFor);
            if (!option->takesValue) {
                args.values.insert(option->name, QString());
                continue;
            }
            // The word after a value-taking option is always consumed as its value, even when it
            // starts with '-'.
            if (i + 1 >= arguments.size())
                return usageError(QStringLiteral("manca il valore dell'opzione \"%1\".").arg(word), helpFor);
            args.values.insert(option->name, arguments.at(++i));
            continue;
        }
        args.positional.append(word);
    }

    // With no --formato the text format applies.
    const QString formatName = args.values.value(QStringLiteral("--formato"), QStringLiteral("testo"));
    const auto format = formatFromName(formatName);
    if (!format)
        return usageError(
            QStringLiteral("formato \"%1\" non previsto: usare testo, csv o json.").arg(formatName), helpFor);
    args.format = *format;
    if (args.values.contains(QStringLiteral("--cartella"))) {
        const QString folder = args.values.value(QStringLiteral("--cartella"));
        // An empty name would mean the working directory: never a guess here.
        if (folder.isEmpty())
            return usageError(QStringLiteral("il nome della cartella indicata con --cartella è vuoto."), helpFor);
        if (!QDir(folder).exists()) {
            err(QStringLiteral("tornevo-cli: la cartella \"%1\" non esiste.\n").arg(folder));
            return Unreadable;
        }
        // The folder is stored as an absolute path, resolved against the current working
        // directory.
        ProgramFolder::set(QDir(folder).absolutePath());
    }

    Output output { out, err };
    // Only UsageError is caught here; any other exception thrown by the handler leaves run.
    try {
        return command->handler(args, output);
    } catch (const UsageError &error) {
        return usageError(error.text, helpFor);
    }
}

} // namespace Cli
