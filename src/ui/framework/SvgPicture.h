#pragma once

#include <QWidget>

class QSvgRenderer;

// A picture drawn from an SVG resource, stretched to the widget's size (the
// pictures are drawn for the sizes they are shown at). A clickable picture shows
// the hand cursor and reports the press, the release and the click.
class SvgPicture : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SvgPicture)

public:
    SvgPicture(const QString &resource, const QString &name, QWidget *parent);

    void setClickable(bool clickable);
    QString resource() const { return m_resource; }

signals:
    void pressed();
    void released();
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_resource;
    QSvgRenderer *m_renderer = nullptr;
    bool m_clickable = false;
    bool m_down = false;
};
