#pragma once

#include <QColor>
#include <QLineEdit>

// A record field's edit box: light blue-white with a sky-blue border, yellow
// while it has the focus. Enter (Return or the keypad's Enter) is reported
// instead of handled, so the editor can move along its field chain. A date field
// is read-only: Backspace and Delete empty it, and any other key asks for the
// date picker.
class FieldEdit : public QLineEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FieldEdit)

public:
    static constexpr QColor kBackground { 0xF0, 0xF8, 0xFF };
    static constexpr QColor kFocusBackground { 0xFF, 0xFF, 0x00 };
    static constexpr QColor kBorder { 0x87, 0xCE, 0xEB };

    explicit FieldEdit(QWidget *parent = nullptr);

    void setDateField(bool date);
    // Editors that mark the focused field otherwise keep the resting colours.
    void setFocusColouring(bool on);
    bool isDateField() const { return m_date; }
    // The background the field shows now.
    QColor background() const { return m_background; }

signals:
    void enterPressed();
    void pickerRequested();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyColours(bool focused);

    bool m_date = false;
    bool m_focusColouring = true;
    QColor m_background;
};
