#include "Attachments.h"

#include "Cp1252.h"
#include "ProgramFolder.h"
#include "Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace Attachments {

QString folder() { return ProgramFolder::file(QStringLiteral("Documenti_Allegati")); }

QString refusal(const QString &bareName)
{
    if (bareName.size() > kMaxName)
        return kNameTooLong;
    if (Cp1252::decode(Cp1252::encode(bareName)) != bareName || Text::trimmed(bareName) != bareName
        || !pathOf(bareName))
        return kNameNotStorable;
    return {};
}

std::optional<QString> pathOf(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return std::nullopt;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() == 0)
            return std::nullopt;
    return folder() + u'/' + name;
}

bool exists(const QString &name)
{
    const auto path = pathOf(name);
    return path && QFileInfo(*path).isFile();
}

bool copyIn(const QString &source, const QString &name)
{
    const auto target = pathOf(name);
    if (!target || !QDir().mkpath(folder()))
        return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(*target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QByteArray block;
    while (!in.atEnd()) {
        block = in.read(1 << 20);
        if (block.isEmpty() && in.error() != QFileDevice::NoError)
            break;
        if (out.write(block) != block.size()) {
            out.cancelWriting();
            break;
        }
    }
    if (in.error() != QFileDevice::NoError) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

} // namespace Attachments
