#pragma once

#include <QComboBox>

// A drop-down box whose text can only be chosen from its list: Enter is reported
// (the editor moves on), Backspace and Delete empty the box, the left and right
// arrows pass, every other key is dropped. On leaving, a text that is not one of
// the items (one loaded from a damaged record) is cleared. When the box is about
// to get the focus its selected item is forgotten; its text stays.
class ChoiceBox : public QComboBox {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChoiceBox)

public:
    explicit ChoiceBox(const QStringList &items, QWidget *parent = nullptr);

    void setText(const QString &text);
    // Editors that mark the focused field otherwise keep the resting colours.
    void setFocusColouring(bool on);
    QString text() const { return currentText(); }

signals:
    void enterPressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool handleKey(class QKeyEvent *event);
    void applyColours(bool focused);

    bool m_focusColouring = true;
};
