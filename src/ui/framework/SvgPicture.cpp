/*
 * An SVG picture widget: it registers the shell's resources once, keeps a renderer for the given
 * resource and draws it stretched over the whole widget. When clickable, a left press emits
 * pressed, the matching release emits released, and clicked follows only when that release happens
 * inside the widget.
 */
#include "SvgPicture.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

// The shell's pictures live in a static library: nothing would pull their
// resource object into the program unless it is named once.
static void initShellPictures()
{
    // The static local runs the lambda only on the first call, so the resource is registered once
    // however many pictures are built.
    static const bool done = [] {
        Q_INIT_RESOURCE(shell);
        return true;
    }();
    Q_UNUSED(done);
}

SvgPicture::SvgPicture(const QString &resource, const QString &name, QWidget *parent)
    : QWidget(parent), m_resource(resource)
{
    initShellPictures();
    // Parented to the widget, the renderer is deleted along with it.
    m_renderer = new QSvgRenderer(resource, this);
    setObjectName(name);
    setAttribute(Qt::WA_TranslucentBackground);
}

void SvgPicture::setClickable(bool clickable)
{
    m_clickable = clickable;
    if (clickable)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void SvgPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_renderer->render(&painter, QRectF(rect()));
}

void SvgPicture::mousePressEvent(QMouseEvent *event)
{
    // Presses on a picture that is not clickable, and any button other than the left one, go to
    // the base class and emit nothing.
    if (!m_clickable || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_down = true;
    emit pressed();
}

void SvgPicture::mouseReleaseEvent(QMouseEvent *event)
{
    // A release counts only after this widget's own left press, so a press that began elsewhere
    // never emits released or clicked.
    if (!m_clickable || event->button() != Qt::LeftButton || !m_down) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_down = false;
    emit released();
    // Dragging off the picture before letting go still emits released, but not clicked.
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}
