/*
 * Carries out the import command. The first word picks an archive's import spec and the second
 * names the spreadsheet file. The sheet is read and checked against the archive, and every finding
 * of the check is printed before anything is written: unreadable records, ignored columns,
 * refusal, duplicates and notes. A refused check or the --prova option ends the command before
 * SheetImport::write, so only the last step can change the archive. Failures to read or write
 * become a message and an exit status instead of leaving as exceptions.
 */
#include "CliImport.h"

#include "Cli.h"

#include "drivers/DriverImport.h"
#include "fleet/VehicleImport.h"
#include "framework/ProgramFolder.h"
#include "framework/RecordFile.h"
#include "framework/SheetFile.h"
#include "framework/SheetImport.h"
#include "trips/TripImport.h"

#include <QFileInfo>

namespace Cli {

namespace {

// Pairs an archive word with the function that returns its import spec; the spec is fetched only
// after a word matches.
struct Target {
    QString name; // as typed after "importa"
    const SheetImport::Spec &(*spec)();
};

// The accepted archives, built on the first call and shared after that; the usage messages below
// name the same three words.
const QList<Target> &targets()
{
    static const QList<Target> value {
        { QStringLiteral("veicoli"), &VehicleImport::spec },
        { QStringLiteral("conducenti"), &DriverImport::spec },
        { QStringLiteral("viaggi"), &TripImport::spec },
    };
    return value;
}

} // namespace

int importSheet(const Arguments &args, const Output &output)
{
    // Exactly two words are required, so an extra word is a usage error and is never silently
    // dropped.
    if (args.positional.size() != 2)
        throw UsageError { QStringLiteral(
            "indicare l'archivio (veicoli, conducenti o viaggi) e il file da importare.") };
    // The comparison is exact and case-sensitive: "Veicoli" matches no target and ends in the
    // usage error below.
    const auto target = std::find_if(
        targets().cbegin(), targets().cend(), [&](const Target &t) { return t.name == args.positional.first(); });
    if (target == targets().cend())
        throw UsageError { QStringLiteral("archivio \"%1\" non previsto: usare veicoli, conducenti o viaggi.")
                               .arg(args.positional.first()) };
    const QString path = args.positional.at(1);
    const SheetImport::Spec &spec = target->spec();
    const bool trial = args.has(QStringLiteral("--prova"));

    SheetFile::Sheet sheet;
    // A sheet that cannot be read ends the command before the archive is opened, and the message
    // carries the reader's own reason.
    try {
        sheet = SheetFile::read(path);
    } catch (const SheetFile::ReadError &error) {
        output.error(QStringLiteral("impossibile leggere il file \"%1\": %2.").arg(path, error.text()));
        return Unreadable;
    }
    const RecordFile archive(ProgramFolder::file(spec.archiveName), layoutBytes(spec.layout));
    SheetImport::Check check;
    try {
        // With --anche-doppi the check marks duplicate rows to be added; without it they are
        // listed but left out of the count.
        check = SheetImport::check(spec, sheet, archive, args.has(QStringLiteral("--anche-doppi")));
    } catch (const FileError &) {
        output.error(QStringLiteral("impossibile leggere l'archivio %1 nella cartella %2.")
                         .arg(spec.archiveName, ProgramFolder::path()));
        return Unreadable;
    }
    // The tally of unreadable archive records is printed first, even when the import is then
    // refused.
    output.unreadable(check.tally, spec.archiveName);
    if (!check.unknownColumns.isEmpty())
        output.out(QStringLiteral("Colonne ignorate: %1.\n").arg(check.unknownColumns.join(QStringLiteral(", "))));
    // A refusal returns Found rather than Unreadable: the files were read, but the sheet's
    // contents stopped the import.
    if (check.refused()) {
        output.err(check.refusalText() + u'\n');
        output.error(QStringLiteral("importazione rifiutata: nessuna scheda è stata scritta."));
        return Found;
    }
    // The heading tells whether the listed duplicates are in the count (check.addDuplicates), and
    // names the option that would add them when they are not.
    if (!check.duplicates.isEmpty()) {
        output.out(check.addDuplicates ? QStringLiteral("Schede doppie, importate comunque:\n")
                                       : QStringLiteral("Schede doppie, non importate (usare --anche-doppi per "
                                                        "importarle):\n"));
        for (const QString &line : std::as_const(check.duplicates))
            output.out(QStringLiteral("  %1\n").arg(line));
    }
    if (!check.notes.isEmpty()) {
        output.out(QStringLiteral("Avvisi:\n"));
        for (const QString &line : std::as_const(check.notes))
            output.out(QStringLiteral("  %1\n").arg(line));
    }
    // The count is taken from the check before writing, so a trial run and a real import report
    // the same number.
    const qsizetype count = check.toWrite();
    // A trial run stops only after every check and message, so its output matches a real run up to
    // the write.
    if (trial) {
        output.out(QStringLiteral("Prova: il file è corretto; %1 schede verrebbero importate in %2.\n")
                       .arg(count)
                       .arg(spec.archiveName));
        return Done;
    }
    qint64 first = 0;
    try {
        // The write returns the number of the first record it added, and that number is shown to
        // the user.
        first = SheetImport::write(archive, check);
    } catch (const FileError &) {
        output.error(QStringLiteral("impossibile scrivere l'archivio %1 nella cartella %2: l'archivio è rimasto "
                                    "com'era.")
                         .arg(spec.archiveName, ProgramFolder::path()));
        return Unreadable;
    }
    // A first number of zero is reported as nothing to import. Otherwise the message gives the
    // count and the starting record, e.g. 12 records from record no. 341.
    if (first == 0)
        output.out(QStringLiteral("Nessuna scheda da importare in %1.\n").arg(spec.archiveName));
    else
        output.out(QStringLiteral("Importate %1 schede in %2, dalla scheda n. %3.\n")
                       .arg(count)
                       .arg(spec.archiveName)
                       .arg(first));
    return Done;
}

} // namespace Cli
