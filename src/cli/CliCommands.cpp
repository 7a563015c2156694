#include "CliCommands.h"

#include "Cli.h"

#include "deadlines/Deadlines.h"
#include "fleet/VehicleSearch.h"
#include "framework/Clock.h"
#include "framework/ExcelExport.h"
#include "framework/ListLine.h"
#include "framework/ProgramFolder.h"
#include "framework/RecordFile.h"
#include "framework/ScanTally.h"
#include "framework/Text.h"
#include "validators/CardCheck.h"
#include "validators/FiscalCodeCheck.h"
#include "validators/IbanCheck.h"
#include "validators/VatNumberCheck.h"

#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace Cli {

QString plainText(const QString &text)
{
    QString out = text;
    out.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(u'\r', u'\n');
    return out;
}

void Output::unreadable(const ScanTally &tally) const
{
    if (!tally.clean())
        err(plainText(tally.message()) + u'\n');
}

void Output::error(const QString &text) const { err(QStringLiteral("tornevo-cli: %1\n").arg(text)); }

namespace {

QString archiveError(const QString &fileName)
{
    return QStringLiteral("impossibile leggere l'archivio %1 nella cartella %2.").arg(fileName, ProgramFolder::path());
}

QDate referenceDay(const Arguments &args)
{
    if (!args.has(QStringLiteral("--oggi")))
        return Clock::today();
    const auto day = Text::parseDate(args.value(QStringLiteral("--oggi")));
    if (!day)
        throw UsageError { QStringLiteral("la data \"%1\" non è valida: scriverla come gg/mm/aaaa.")
                               .arg(args.value(QStringLiteral("--oggi"))) };
    return *day;
}

// ---- scadenze ------------------------------------------------------------------

int dueDates(const Arguments &args, const Output &output)
{
    if (!args.positional.isEmpty())
        throw UsageError { QStringLiteral("argomento inatteso \"%1\".").arg(args.positional.first()) };
    int days = 7;
    if (args.has(QStringLiteral("--giorni"))) {
        bool ok = false;
        days = args.value(QStringLiteral("--giorni")).toInt(&ok);
        if (!ok || days < 0 || days > 9999)
            throw UsageError { QStringLiteral("il numero di giorni \"%1\" non è valido: indicare un numero da 0 a 9999.")
                                   .arg(args.value(QStringLiteral("--giorni"))) };
    }
    const QDate today = referenceDay(args);

    struct Row {
        QDate date;
        QStringList cells;
    };
    QList<Row> rows;
    ScanTally tally;
    try {
        for (const Deadlines::DueItem &item : Deadlines::dueItems(today, days, tally)) {
            const QString state = item.date < today ? QStringLiteral("scaduta") : QStringLiteral("in scadenza");
            rows.append({ item.date,
                { Text::formatDate(item.date), Deadlines::info(item.kind).buttonText, item.plate, item.vehicle,
                    state } });
        }
    } catch (const FileError &) {
        output.error(archiveError(QStringLiteral("Parco_Automezzi.pro")));
        return Unreadable;
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.date < b.date; });

    Table table;
    table.header = QStringList { QStringLiteral("Data"), QStringLiteral("Scadenza"), QStringLiteral("Targa"),
        QStringLiteral("Veicolo"), QStringLiteral("Stato") };
    for (const Row &row : rows)
        table.rows.append(row.cells);
    if (rows.isEmpty())
        table.footer.append(QStringLiteral("Nessuna scadenza entro %1 giorni dal %2.").arg(days).arg(Text::formatDate(today)));
    output.out(render(table, args.format));
    output.unreadable(tally);
    return rows.isEmpty() ? Done : Found;
}

// ---- verifica ------------------------------------------------------------------

int check(const Arguments &args, const Output &output)
{
    if (args.positional.size() != 2)
        throw UsageError { QStringLiteral("indicare il tipo di verifica e il valore da verificare.") };
    const QString kind = args.positional.at(0);
    const QString value = args.positional.at(1);
    Verdict verdict;
    if (kind == QLatin1String("codice-fiscale"))
        verdict = FiscalCode::verdict(FiscalCode::check(value));
    else if (kind == QLatin1String("partita-iva"))
        verdict = VatNumber::verdict(VatNumber::check(value));
    else if (kind == QLatin1String("carta"))
        verdict = PaymentCard::verdict(PaymentCard::check(value));
    else if (kind == QLatin1String("iban"))
        verdict = Iban::verdict(Iban::check(value));
    else
        throw UsageError { QStringLiteral("verifica \"%1\" non prevista: usare codice-fiscale, partita-iva, carta o iban.")
                               .arg(kind) };
    output.out(plainText(verdict.text) + u'\n');
    return verdict.kind == Verdict::Kind::Information ? Done : Found;
}

// ---- esporta -------------------------------------------------------------------

struct ExportSource {
    QString name; // as typed after "esporta"
    std::function<const ExportSetup &()> setup;
};

const QList<ExportSource> &exportSources()
{
    static const QList<ExportSource> value {
        { QStringLiteral("veicoli"), [] { return std::cref(VehicleExport::setup()); } },
    };
    return value;
}

void writeAside(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw FileError(file.errorString().toStdString());
}

int exportArchive(const Arguments &args, const Output &output)
{
    if (args.positional.size() != 1)
        throw UsageError { QStringLiteral("indicare l'archivio da esportare.") };
    const auto source = std::find_if(exportSources().cbegin(), exportSources().cend(),
        [&](const ExportSource &s) { return s.name == args.positional.first(); });
    if (source == exportSources().cend()) {
        QStringList names;
        for (const ExportSource &s : exportSources())
            names.append(s.name);
        throw UsageError { QStringLiteral("archivio \"%1\" non previsto: usare %2.")
                               .arg(args.positional.first(), names.join(QStringLiteral(", "))) };
    }
    const QString target = args.value(QStringLiteral("-o"));
    if (target.isEmpty())
        throw UsageError { QStringLiteral("indicare il file da scrivere con -o FILE.") };

    const ExportSetup &setup = source->setup();
    QList<QStringList> rows;
    ScanTally tally;
    try {
        RecordFile file(ProgramFolder::file(setup.archiveName), layoutBytes(setup.layout));
        tally = ExcelExport::collectRows(file, setup, rows);
    } catch (const FileError &) {
        output.error(archiveError(setup.archiveName));
        return Unreadable;
    }
    // The first grid column is the row number, which the files leave out.
    try {
        if (target.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive)) {
            ExcelExport::write(target, setup.sheetName, setup.header, int(rows.size()),
                [&rows](int row, int column) { return rows.at(row).value(column + 1); });
        } else {
            Table table;
            for (const HeaderCell &cell : setup.header)
                table.header.append(cell.caption);
            for (const QStringList &row : rows)
                table.rows.append(row.mid(1));
            writeAside(target, render(table, Format::Csv).toUtf8());
        }
    } catch (const FileError &) {
        output.error(QStringLiteral("impossibile scrivere il file \"%1\".").arg(target));
        return Unreadable;
    }
    output.unreadable(tally);
    output.out(QStringLiteral("Esportate %1 schede in %2.\n").arg(rows.size()).arg(QFileInfo(target).absoluteFilePath()));
    return Done;
}

} // namespace

const QList<OptionSpec> &commonOptions()
{
    static const QList<OptionSpec> value { { QStringLiteral("--formato") }, { QStringLiteral("--cartella") } };
    return value;
}

const QList<Command> &commands()
{
    static const QList<Command> value {
        { QStringLiteral("scadenze"), QStringLiteral("scadenze [--giorni N] [--oggi gg/mm/aaaa]"),
            QStringLiteral("Scadenze di revisione, tagliando, assicurazione e bollo entro N giorni o già passate."),
            QStringLiteral("  --giorni N            giorni di preavviso (predefinito: 7)\n"
                           "  --oggi gg/mm/aaaa     giorno di riferimento (predefinito: oggi)\n"
                           "Esce con 1 quando trova almeno una scadenza, con 0 quando non ne trova."),
            { { QStringLiteral("--giorni") }, { QStringLiteral("--oggi") } }, dueDates },
        { QStringLiteral("esporta"), QStringLiteral("esporta veicoli -o FILE"),
            QStringLiteral("Esporta un archivio in CSV (separatore \";\", virgola decimale, UTF-8) o in .xls."),
            QStringLiteral("  -o FILE               file da scrivere; con estensione .xls il foglio di Excel del "
                           "programma, altrimenti CSV"),
            { { QStringLiteral("-o") }, { QStringLiteral("--anno") } }, exportArchive },
        { QStringLiteral("verifica"), QStringLiteral("verifica codice-fiscale|partita-iva|carta|iban VALORE"),
            QStringLiteral("Verifica un codice fiscale, una partita IVA, una carta di pagamento o un IBAN."),
            QStringLiteral("Esce con 0 quando il valore è valido, con 1 quando non lo è."), {}, check },
    };
    return value;
}

} // namespace Cli
