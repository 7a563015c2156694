// The audio half of the scheduler's alert, kept in a module of its own that the
// program loads on the first alert: the multimedia libraries and the audio
// system behind them then cost nothing at start-up or to a user who never
// hears an alert.
#include "scheduler/AlertSound.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QSoundEffect>

namespace {

// An mp3 (or any file) goes through the media player, the chime of the resources
// through a sound effect, which reads WAV from anywhere, resources included. The
// players are made on the first play: a window that never alerts never opens the
// audio system.
class MediaAlertSound : public AlertSound {
public:
    explicit MediaAlertSound(QObject *owner) : m_owner(owner) { }

    bool play(const QUrl &source) override
    {
        stop();
        if (QMediaDevices::audioOutputs().isEmpty())
            return false;
        if (source.isLocalFile()) {
            if (!m_player) {
                m_player = new QMediaPlayer(m_owner);
                m_output = new QAudioOutput(m_owner);
                m_player->setAudioOutput(m_output);
            }
            m_player->setSource(source);
            if (m_player->error() != QMediaPlayer::NoError)
                return false;
            m_player->play();
            return true;
        }
        if (!m_effect)
            m_effect = new QSoundEffect(m_owner);
        m_effect->setSource(source);
        m_effect->play();
        return true;
    }

    void stop() override
    {
        if (m_player)
            m_player->stop();
        if (m_effect)
            m_effect->stop();
    }

private:
    QObject *m_owner;
    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_output = nullptr;
    QSoundEffect *m_effect = nullptr;
};

} // namespace

extern "C" Q_DECL_EXPORT AlertSound *tornevoCreateAlertSound(QObject *owner) { return new MediaAlertSound(owner); }
