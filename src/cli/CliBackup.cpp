/*
 * Runs the backup and restore commands on top of Backup. The functions check the arguments first:
 * a misused command or a refused target becomes a UsageError, which run reports as BadUsage. A
 * failure that Backup reports becomes an Unreadable exit, with its message reshaped by asError for
 * the terminal.
 */
#include "CliBackup.h"

#include "Cli.h"

#include "framework/Backup.h"
#include "framework/Text.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace Cli {

namespace {

// A message of the program's boxes as a command-line error: without its
// "Attenzione: " opening, with the terminal's line breaks.
QString asError(const QString &text)
{
    // For example, "Attenzione: disco pieno" becomes "disco pieno"; text without the opening is
    // kept as it is.
    const QString opening = QStringLiteral("Attenzione: ");
    return plainText(text.startsWith(opening) ? text.mid(opening.size()) : text);
}

QString megabytes(qint64 bytes)
{
    // Binary megabytes with one decimal: for example, 1572864 bytes gives 1.5.
    return Text::fixedText(double(bytes) / (1024.0 * 1024.0), 1);
}

} // namespace

int backupFolder(const Arguments &args, const Output &output)
{
    // The target is taken only from -o, so any positional word is a usage error.
    if (!args.positional.isEmpty())
        throw UsageError { QStringLiteral("\"%1\" non previsto: indicare il file della copia con -o FILE.zip.")
                               .arg(args.positional.first()) };
    const QString target = args.value(QStringLiteral("-o"));
    if (target.isEmpty())
        throw UsageError { QStringLiteral("indicare il file della copia con -o FILE.zip.") };
    // The refusal is checked before anything is written, so a forbidden target ends as BadUsage
    // rather than Unreadable.
    if (const auto refused = Backup::targetRefusal(target))
        throw UsageError { *refused };
    const Backup::Outcome made = Backup::create(QFileInfo(target).absoluteFilePath());
    if (!made.ok) {
        output.error(asError(made.error));
        return Unreadable;
    }
    output.out(QStringLiteral("Copia di sicurezza scritta in \"%1\": %2 file, %3 MB di dati.\n")
                   .arg(QDir::toNativeSeparators(made.path))
                   .arg(made.files)
                   .arg(megabytes(made.bytes)));
    return Done;
}

int restoreBackup(const Arguments &args, const Output &output)
{
    if (args.positional.size() != 1)
        throw UsageError { QStringLiteral("indicare il file della copia da ripristinare.") };
    const QString zip = args.positional.first();
    // A missing zip is reported as Unreadable (exit 3), not as a usage error.
    if (!QFileInfo::exists(zip)) {
        output.error(QStringLiteral("il file \"%1\" non esiste.").arg(zip));
        return Unreadable;
    }
    const Backup::Restored restored = Backup::restore(QFileInfo(zip).absoluteFilePath());
    if (!restored.ok) {
        output.error(asError(restored.error));
        return Unreadable;
    }
    output.out(plainText(restored.summary()) + u'\n');
    return Done;
}

} // namespace Cli
