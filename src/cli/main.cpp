#include "Cli.h"

#include "framework/ProgramFolder.h"
#include "framework/RecordFile.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tornevo-cli"));
    ProgramFolder::set(QCoreApplication::applicationDirPath());
    // Every command only reads the archives: a missing one reads as empty and
    // the folder is left as it was.
    RecordFile::setReadsCreateMissing(false);
    auto write = [](std::FILE *stream) {
        return [stream](const QString &text) {
            const QByteArray bytes = text.toUtf8();
            std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
        };
    };
    const int status = Cli::run(QCoreApplication::arguments().mid(1), write(stdout), write(stderr));
    std::fflush(stdout);
    return status;
}
