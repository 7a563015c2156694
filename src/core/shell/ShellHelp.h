#pragma once

#include "framework/HelpTopic.h"

#include <QString>

namespace ShellHelp {

// The word that opens the program the first time: the store shipped with the
// program holds its cipher (in capitals, as every password is stored).
inline const QString kFirstPassword = QStringLiteral("tornevo");

// The launcher's guide: what the whole program does, app by app.
HelpTopic launcherOverview();

}  // namespace ShellHelp
