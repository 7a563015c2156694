#pragma once

#include <QString>

#include <optional>

// The attachments folder Documenti_Allegati under the program folder: one flat
// folder for the attached documents of every archive. A card stores only the
// bare name of each file, so everything here keeps to bare names: a stored name
// with a folder in it (a hand-edited archive) never reaches outside the folder.
namespace Attachments {

// The widest name a card can store.
inline constexpr int kMaxName = 250;

QString folder();

// Why a chosen file's bare name cannot be stored as it is (an empty text when it
// can): too long for the card, or holding characters the archive would turn into
// something else ("?" for what Windows-1252 lacks, blanks stripped at the ends),
// or a colon, which Windows reads as a drive.
QString refusal(const QString &bareName);

// The file's path in the folder, or nothing when `name` is not a bare file name
// (empty, "." or "..", or holding a path separator or a drive colon).
std::optional<QString> pathOf(const QString &name);

// Whether the folder already holds a file of that name.
bool exists(const QString &name);

// Copies `source` into the folder under `name`, creating the folder when
// missing. Only a regular file is copied, and it is read to its end; the copy is
// written aside and renamed over any file of that name only when complete and
// as long as the source, so a failed copy leaves the old file as it was.
enum class Copy {
    Done,
    NotAFile, // a device, a pipe, a folder: refused before it is read
    Short, // the source gave fewer bytes than its size
    Failed, // folder not made, source unreadable, disk full
};
Copy copyIn(const QString &source, const QString &name);

inline const QString kCopyFailed = QStringLiteral(
    "Attenzione: non \u00e8 stato possibile copiare il file nella cartella dei documenti allegati.\n\r\n\r"
    "Verificare che il file sia leggibile, che il disco non sia pieno e di possedere i privilegi di scrittura "
    "nella cartella di installazione del programma. Il file allegato non \u00e8 stato modificato.");
inline const QString kShortCopy = QStringLiteral(
    "Attenzione: il file scelto \u00e8 stato letto solo in parte e non \u00e8 stato allegato.\n\r\n\r"
    "Il file potrebbe essere in uso da un altro programma o trovarsi su un disco non raggiungibile: "
    "ripetere l'operazione. Il file allegato non \u00e8 stato modificato.");
inline const QString kNameTooLong = QStringLiteral(
    "Attenzione: il nome del file scelto supera i 250 caratteri e non pu\u00f2 essere registrato nella scheda.\n\r\n\r"
    "Rinominare il file con un nome pi\u00f9 breve e ripetere l'operazione.");
inline const QString kNameNotStorable = QStringLiteral(
    "Attenzione: il nome del file scelto contiene caratteri che non possono essere registrati nella scheda.\n\r\n\r"
    "Rinominare il file usando lettere, cifre e segni comuni, senza spazi all'inizio o alla fine, e ripetere "
    "l'operazione.");
// "%1" is the file's name.
inline const QString kMissingFile = QStringLiteral(
    "Attenzione: il file \"%1\" non \u00e8 presente nella cartella dei documenti allegati.\n\r\n\r"
    "Il file potrebbe essere stato spostato o cancellato: allegarlo nuovamente con il pulsante Sfoglia.");
inline const QString kNotABareName = QStringLiteral(
    "Attenzione: il nome del file allegato non \u00e8 valido e non indica un file della cartella dei documenti "
    "allegati.\n\r\n\rAllegare nuovamente il file con il pulsante Sfoglia.");

} // namespace Attachments
