#pragma once

#include <QUrl>

#include <functional>
#include <memory>

class QObject;

// The scheduler's alert: plays a sound once without blocking, and stops it. The
// sound is "Avviso.mp3" of the program folder when there is one, else the short
// chime that comes with the program, so a fresh install is heard too. A machine
// without an audio device stays silent. The audio itself lives in a module
// beside the program, loaded on the first play. Tests put a recorder in its place.
class AlertSound {
public:
    virtual ~AlertSound() = default;

    // Starts playing `source`; false when it could not be loaded or no device
    // can play it.
    virtual bool play(const QUrl &source) = 0;
    virtual void stop() = 0;

    // Avviso.mp3 of the program folder, or the chime of the resources.
    static QUrl alertSource();

    // The sound a window uses, owned by the window; a test factory replaces the
    // media player (an empty factory brings it back).
    using Factory = std::function<std::unique_ptr<AlertSound>(QObject *owner)>;
    static void setFactory(Factory factory);
    static std::unique_ptr<AlertSound> create(QObject *owner);

    // What the audio module exports: AlertSound *(QObject *owner).
    static constexpr char kModuleEntry[] = "tornevoCreateAlertSound";
};
