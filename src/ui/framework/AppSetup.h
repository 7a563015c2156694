#pragma once

class QApplication;

namespace AppSetup {

// Italian for Qt's own buttons and dialogs ("Annulla", "Sì", the print dialog),
// and an Italian locale so that Qt's own controls agree with our dates and numbers.
void installItalian(QApplication &app);

}  // namespace AppSetup
