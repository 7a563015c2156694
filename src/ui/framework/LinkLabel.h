#pragma once

#include <QLabel>

// The underlined links of the small windows: dark blue, orange while the mouse
// button is held down on the link (or on the icon beside it, which the window
// wires to setPressedLook), dark blue again on release.
class LinkLabel : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LinkLabel)

public:
    LinkLabel(const QString &text, const QString &name, QWidget *parent);

    void setPressedLook(bool pressed);
    QColor textColor() const;

    static const QColor kRestColor;
    static const QColor kPressedColor;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_down = false;
};
