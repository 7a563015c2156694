#pragma once

class QFrame;
class QHBoxLayout;
class QLabel;
class QString;
class QWidget;

namespace Toolbar {

// The sky-blue strip along the top of the editors and export windows; the groups
// of picture buttons go into the returned layout.
QHBoxLayout *makeStrip(QWidget *parent, QFrame **strip = nullptr);

// The hint bar `panInfo` along the bottom: white text on the navy strip.
QLabel *makeHintBar(QWidget *parent, const QString &text);

}  // namespace Toolbar
