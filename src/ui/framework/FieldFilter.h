#pragma once

#include <QObject>
#include <QString>

class QKeyEvent;
class QLineEdit;

// Keeps a box to the characters its field takes (a card or VAT number, litres,
// an amount, an odometer reading). A typed character it does not take never
// gets in; every other key goes on as usual, so the box still answers Home,
// End, Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+Z and the window's own keys. Pasted or
// dropped text keeps only the characters the field takes.
class FieldFilter : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FieldFilter)

public:
    enum class Accepts { Digits, DigitsAndComma };

    // Filters `edit` for as long as it lives.
    static FieldFilter *install(QLineEdit *edit, Accepts accepts);

    // `text` with only the characters the field takes.
    static QString kept(const QString &text, Accepts accepts);
    static bool takes(QChar c, Accepts accepts);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FieldFilter(QLineEdit *edit, Accepts accepts);
    bool keyPress(const QKeyEvent *key);
    void tidyEdited(const QString &text);

    QLineEdit *m_edit;
    Accepts m_accepts;
};
