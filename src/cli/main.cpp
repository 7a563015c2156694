#include "Cli.h"

#include "framework/ProcessMemory.h"
#include "framework/ProgramFolder.h"
#include "framework/RecordFile.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    ProcessMemory::keepFreedForReuse();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tornevo-cli"));
    // The words as the system gave them: a folder or file named in bytes that
    // are not UTF-8 must still name that folder or file.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(ProgramFolder::fromNative(QByteArray(argv[i])));
    const auto folder = ProgramFolder::executableFolder();
    if (folder) {
        ProgramFolder::set(*folder);
    } else if (!arguments.contains(QStringLiteral("--cartella"))) {
        const QByteArray text = QStringLiteral("tornevo-cli: impossibile trovare la cartella del programma: "
                                               "indicarla con --cartella.\n")
                                    .toUtf8();
        std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
        return 3;
    }
    // Every command only reads the archives: a missing one reads as empty and
    // the folder is left as it was.
    RecordFile::setReadsCreateMissing(false);
    auto write = [](std::FILE *stream) {
        return [stream](const QString &text) {
            const QByteArray bytes = text.toUtf8();
            std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
        };
    };
    const int status = Cli::run(arguments, write(stdout), write(stderr));
    std::fflush(stdout);
    return status;
}
