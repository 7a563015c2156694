#pragma once

#include <QString>

// Who makes the program and where the user finds them: the launcher's footer,
// the information and maker's windows and the guide all show these.
namespace Maker {

inline const QString kName = QStringLiteral("Studio Tornevo");
inline const QString kWebSite = QStringLiteral("https://www.tornevo.it");
inline const QString kSupportEmail = QStringLiteral("assistenza@tornevo.it");

}  // namespace Maker
