#pragma once

class QFrame;
class QHBoxLayout;
class QWidget;

namespace Toolbar {

// The sky-blue strip along the top of the editors and list windows; the groups
// of picture buttons go into the returned layout.
QHBoxLayout *makeStrip(QWidget *parent, QFrame **strip = nullptr);

}  // namespace Toolbar
