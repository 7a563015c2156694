#pragma once

#include <QMap>
#include <QString>

// What the clerk sets (the notice period of the due dates, the folder of the last
// backup, ...): a small "key=value" text file in the program folder, read afresh
// on every call and written aside, then renamed. It is never the password store
// and never goes through QSettings, whose process cache would hide another copy's
// change.
class Settings
{
public:
    static constexpr char kFileName[] = "Impostazioni.ini";

    // The settings of the program folder.
    Settings();
    explicit Settings(const QString &path);

    QString path() const { return m_path; }

    // The value of `key`, or `fallback` when the file or the key is missing or the
    // file cannot be read.
    QString value(const QString &key, const QString &fallback = {}) const;
    // A whole number in [min, max]; `fallback` when missing or out of range.
    int intValue(const QString &key, int fallback, int min, int max) const;
    // Sets one key, keeping every other line of the file; false (with `error` set
    // to an Italian sentence) when the file could not be written.
    bool setValue(const QString &key, const QString &value, QString *error = nullptr) const;

    // The keys and values in `bytes`: one "key=value" a line, blanks around both
    // trimmed, lines without "=" and lines starting with ";" or "#" ignored; the
    // first line of a key counts.
    static QMap<QString, QString> parse(const QByteArray &bytes);

    // Keys the program uses.
    static constexpr char kNoticeDays[] = "GiorniPreavviso"; // due dates: notice period in days
    static constexpr char kBackupFolder[] = "CartellaCopie"; // folder of the last backup
    static constexpr char kLastBackup[] = "UltimaCopia"; // when: "yyyy-MM-ddTHH:mm:ss"
    static constexpr char kRemovalBackupDay[] = "CopiaEliminazioni"; // day of the backup before removals: "yyyy-MM-dd"

    // The notice period of the due dates (1-365 days, 7 when not set).
    int noticeDays() const;

private:
    QString m_path;
};
