#include "AlertSound.h"

#include "framework/ProgramFolder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

static void initSchedulerPictures() { Q_INIT_RESOURCE(scheduler); }

namespace {

AlertSound::Factory &factory()
{
    static AlertSound::Factory value;
    return value;
}

// Loads the audio module beside the program on the first play. Without it
// (or without its libraries) the alert stays silent, as on a machine without
// an audio device.
class ModuleAlertSound : public AlertSound {
public:
    explicit ModuleAlertSound(QObject *owner) : m_owner(owner) { }

    bool play(const QUrl &source) override
    {
        if (!m_sound) {
            using Create = AlertSound *(*)(QObject *);
            // Loaded once for the whole run and never unloaded: the sounds it
            // makes live as long as their windows.
            static const auto create = reinterpret_cast<Create>(QLibrary::resolve(
                QCoreApplication::applicationDirPath() + QStringLiteral("/tornevo_sound"), AlertSound::kModuleEntry));
            if (!create)
                return false;
            m_sound.reset(create(m_owner));
        }
        return m_sound->play(source);
    }

    void stop() override
    {
        if (m_sound)
            m_sound->stop();
    }

private:
    QObject *m_owner;
    std::unique_ptr<AlertSound> m_sound;
};

} // namespace

QUrl AlertSound::alertSource()
{
    const QString own = ProgramFolder::file(QStringLiteral("Avviso.mp3"));
    if (QFileInfo(own).isFile())
        return QUrl::fromLocalFile(own);
    initSchedulerPictures();
    return QUrl(QStringLiteral("qrc:/scheduler/avviso.wav"));
}

void AlertSound::setFactory(Factory value) { factory() = std::move(value); }

std::unique_ptr<AlertSound> AlertSound::create(QObject *owner)
{
    if (factory())
        return factory()(owner);
    return std::make_unique<ModuleAlertSound>(owner);
}
