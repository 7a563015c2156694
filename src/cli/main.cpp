#include "Cli.h"

#include "framework/ProgramFolder.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tornevo-cli"));
    ProgramFolder::set(QCoreApplication::applicationDirPath());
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
