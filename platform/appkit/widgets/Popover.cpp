/*
 * Places, shapes and paints a popover beside an anchor widget, and manages the content view it
 * borrows from a controller. showRelativeTo installs the controller's view and picks the edge,
 * trying the opposite edge when the preferred side would leave the screen. It then slides the
 * window along that edge, records where the arrow tip points and, where needed, cuts the window to
 * its outline. applyMargins, outline and paintEvent all read m_edge and m_arrowTip, so the margins
 * are applied before each adjustSize and the tip is set before shaping or painting. hideEvent
 * undoes what showing set up: the event filters, the borrowed view and, when asked, the popover
 * itself.
 */
#include "appkit/widgets/Popover.h"

#include "appkit/widgets/ViewController.h"
#include "appkit/widgets/WindowTranslucency.h"

#include <QApplication>
#include <QBitmap>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace appkit {
namespace {

constexpr double cornerRadius = 6;

// Used to retry placement on the far side; any value outside the four edges comes back unchanged.
RectEdge opposite(RectEdge edge)
{
    switch (edge) {
    case RectEdge::left:
        return RectEdge::right;
    case RectEdge::right:
        return RectEdge::left;
    case RectEdge::top:
        return RectEdge::bottom;
    case RectEdge::bottom:
        return RectEdge::top;
    }
    return edge;
}

// The popover's top-left corner for a popover of size placed on edge of anchor (global coordinates).
QPoint placement(const QRect& anchor, const QSize& size, RectEdge edge)
{
    // The popover is centred on the anchor along the chosen edge. Right and bottom use right() + 1
    // and bottom() + 1 because a QRect's right and bottom are its last pixel inside: an anchor at
    // x 100 that is 40 wide has right() 139, so edge right puts the popover at x 140.
    const QPoint centre = anchor.center();
    switch (edge) {
    case RectEdge::left:
        return {anchor.left() - size.width(), centre.y() - size.height() / 2};
    case RectEdge::right:
        return {anchor.right() + 1, centre.y() - size.height() / 2};
    case RectEdge::top:
        return {centre.x() - size.width() / 2, anchor.top() - size.height()};
    case RectEdge::bottom:
        return {centre.x() - size.width() / 2, anchor.bottom() + 1};
    }
    return anchor.topLeft();
}

} // namespace

// Starts as a Qt::Popup, which closes on a click outside. The fixed-size layout makes adjustSize
// follow the content view, and applyMargins reserves arrow room on the default bottom edge.
Popover::Popover(QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
{
    // Lets the area outside the drawn outline show what lies beneath, where the platform supports
    // it.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    applyMargins();
}

Popover::~Popover()
{
    // Detaching first hands an unowned controller's view back before Qt deletes the popover's
    // children, so that view is not destroyed with the popover.
    detachContentView();
}

ViewController* Popover::contentViewController() const
{
    return m_controller;
}

void Popover::setContentViewController(ViewController* controller)
{
    // Setting the same controller keeps its view installed. Another controller detaches the old
    // view now, and its own view is installed only at the next showRelativeTo.
    if (m_controller == controller) {
        return;
    }
    detachContentView();
    m_controller = controller;
}

void Popover::setReleasedWhenClosed(bool released)
{
    m_releasedWhenClosed = released;
}

void Popover::setBehavior(Behavior behavior)
{
    m_behavior = behavior;
    if (behavior == Behavior::passive) {
        // Above every window, the popup the message may be about included, and never in the way.
        setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                       Qt::WindowTransparentForInput);
    } else {
        setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    }
    // These attributes match the window flags: a passive popover is not activated when shown, and
    // clicks pass through it to what is under it.
    setAttribute(Qt::WA_ShowWithoutActivating, behavior == Behavior::passive);
    setAttribute(Qt::WA_TransparentForMouseEvents, behavior == Behavior::passive);
}

void Popover::showRelativeTo(const QRect& rect, QWidget* view, RectEdge preferredEdge)
{
    // With no view to anchor on or no controller to show, nothing happens and the popover stays as
    // it was.
    if (!view || !m_controller) {
        return;
    }
    installContentView();
    const QRect local = rect.isEmpty() ? view->rect() : rect;
    const QRect anchor(view->mapToGlobal(local.topLeft()), local.size());

    m_edge = preferredEdge;
    // Margins come before adjustSize because the layout's margins decide the size. Moving the edge
    // moves the arrow's extra margin to another side, which can change the width or height by
    // arrowSize.
    applyMargins();
    adjustSize();
    const QScreen* screen = view->screen() ? view->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    // When the preferred side does not fit in the available screen area, the opposite side is
    // tried. If that does not fit either, the preferred edge is restored, so the preferred side
    // wins when neither fits. With no valid screen area, no check is made.
    if (available.isValid() && !available.contains(QRect(placement(anchor, size(), m_edge), size()))) {
        const RectEdge other = opposite(m_edge);
        m_edge = other;
        applyMargins();
        adjustSize();
        if (!available.contains(QRect(placement(anchor, size(), other), size()))) {
            m_edge = preferredEdge;
            applyMargins();
            adjustSize();
        }
    }
    QPoint origin = placement(anchor, size(), m_edge);
    if (available.isValid()) {
        // Slide along the edge to stay on screen; the arrow keeps pointing at the anchor.
        if (m_edge == RectEdge::left || m_edge == RectEdge::right) {
            // For example, with available top 0, bottom 799 and height 200, an origin y of -30
            // becomes 0 and one of 700 becomes 600. The std::max keeps the range valid when the
            // popover is taller than the screen, pinning it to the top.
            origin.setY(std::clamp(origin.y(), available.top(),
                                   std::max(available.top(), available.bottom() - height() + 1)));
        } else {
            origin.setX(std::clamp(origin.x(), available.left(),
                                   std::max(available.left(), available.right() - width() + 1)));
        }
    }
    // The anchor's centre in the popover's coordinates. The tip lies on the side facing the
    // anchor; edge bottom, for instance, puts it at y 0, and its x follows the anchor's centre
    // even after the slide above.
    const QPoint centre = anchor.center() - origin;
    switch (m_edge) {
    case RectEdge::left:
        m_arrowTip = {width(), centre.y()};
        break;
    case RectEdge::right:
        m_arrowTip = {0, centre.y()};
        break;
    case RectEdge::top:
        m_arrowTip = {centre.x(), height()};
        break;
    case RectEdge::bottom:
        m_arrowTip = {centre.x(), 0};
        break;
    }
    move(origin);
    // Shaping comes after the size, edge and arrow tip are final, because the mask is built from
    // all three.
    shapeWindow();
    // A passive popover watches its anchor's window for Hide and the whole application for mouse
    // presses (see eventFilter). A previous anchor window loses its filter first, so showing again
    // at a new anchor leaves the old window unwatched.
    if (m_behavior == Behavior::passive) {
        if (m_anchorWindow)
            m_anchorWindow->removeEventFilter(this);
        m_anchorWindow = view->window();
        m_anchorWindow->installEventFilter(this);
        qApp->installEventFilter(this);
        show();
        raise();
        return;
    }
    show();
    raise();
    // A transient popover is activated so that it takes the keyboard, which Escape in
    // keyPressEvent needs.
    activateWindow();
}

// The side facing the anchor gets frameWidth + arrowSize (9) and the others get frameWidth (1).
// Arguments run left, top, right, bottom, so edge right widens the left margin: a popover on the
// anchor's right points left.
void Popover::applyMargins()
{
    const int plain = frameWidth;
    const int withArrow = frameWidth + arrowSize;
    layout()->setContentsMargins(
        m_edge == RectEdge::right ? withArrow : plain, m_edge == RectEdge::bottom ? withArrow : plain,
        m_edge == RectEdge::left ? withArrow : plain, m_edge == RectEdge::top ? withArrow : plain);
}

void Popover::installContentView()
{
    QWidget* view = m_controller->view();
    // Nothing is done when the controller's view already sits here. Otherwise any earlier view is
    // detached first, so only the current view stays in the layout.
    if (m_contentView == view && view->parentWidget() == this) {
        return;
    }
    detachContentView();
    m_contentView = view;
    layout()->addWidget(view);
    view->show();
}

void Popover::detachContentView()
{
    if (!m_contentView) {
        return;
    }
    QWidget* view = m_contentView;
    m_contentView = nullptr;
    // removeWidget takes the view out of the layout but leaves it a child of the popover; a view
    // whose controller is the popover's child stays so.
    layout()->removeWidget(view);
    // A controller the popover does not own keeps its view for the next time it is shown.
    if (m_controller && m_controller->parent() != this && view->parentWidget() == this) {
        view->hide();
        view->setParent(nullptr);
    }
}

QPainterPath Popover::outline() const
{
    // The body is the widget rect minus only the arrow's extra margin (each margin less
    // frameWidth), and the half-point inset centres a one-point pen on pixels. For example, a
    // 200×100 popover on edge bottom has margins 1, 9, 1, 1, so the body spans x 0.5 to 199.5 and
    // y 8.5 to 99.5.
    const QMargins margins = layout()->contentsMargins();
    const QRectF body =
        QRectF(rect())
            .marginsRemoved(QMarginsF(margins.left() - frameWidth, margins.top() - frameWidth,
                                      margins.right() - frameWidth, margins.bottom() - frameWidth))
            .adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(body, cornerRadius, cornerRadius);
    QPainterPath arrow;
    const QPointF tip(m_arrowTip);
    // The arrow's base is twice arrowSize wide and its height is arrowSize, the extra margin
    // reserved for it.
    const double half = arrowSize;
    switch (m_edge) {
    case RectEdge::left:
    case RectEdge::right: {
        const double baseX = m_edge == RectEdge::right ? body.left() : body.right();
        // The base is kept off the rounded corners: on a body from y 0.5 to 99.5 its centre may
        // range from 14.5 to 85.5, so an anchor near a corner moves the arrow to the nearest
        // allowed place.
        const double y =
            std::clamp(tip.y(), body.top() + cornerRadius + half, body.bottom() - cornerRadius - half);
        arrow.moveTo(baseX, y - half);
        arrow.lineTo(m_edge == RectEdge::right ? 0.5 : width() - 0.5, y);
        arrow.lineTo(baseX, y + half);
        break;
    }
    case RectEdge::top:
    case RectEdge::bottom: {
        const double baseY = m_edge == RectEdge::bottom ? body.top() : body.bottom();
        const double x =
            std::clamp(tip.x(), body.left() + cornerRadius + half, body.right() - cornerRadius - half);
        arrow.moveTo(x - half, baseY);
        arrow.lineTo(x, m_edge == RectEdge::bottom ? 0.5 : height() - 0.5);
        arrow.lineTo(x + half, baseY);
        break;
    }
    }
    arrow.closeSubpath();
    // The union gives a single outline, so stroking it draws no line across the arrow's base.
    return shape.united(arrow);
}

void Popover::shapeWindow()
{
    // Where windows cannot be see-through, what lies outside the outline would show black: the window is
    // cut to the outline instead, and drawn without the soft edge that only blends over what is beneath.
    m_cutToShape = !WindowTranslucency::available(this);
    if (!m_cutToShape) {
        clearMask();
        return;
    }
    // In the 1-bit mask, color1 keeps pixels and color0 cuts them away. Stroking with a frameWidth
    // pen as well as filling keeps the painted frame line inside the mask.
    QBitmap shape(size());
    shape.fill(Qt::color0);
    QPainter painter(&shape);
    painter.setPen(QPen(Qt::color1, frameWidth));
    painter.setBrush(Qt::color1);
    painter.drawPath(outline());
    painter.end();
    setMask(shape);
}

void Popover::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, !m_cutToShape);
    painter.setPen(QPen(palette().color(QPalette::Mid), frameWidth));
    painter.setBrush(palette().color(QPalette::Window));
    painter.drawPath(outline());
}

void Popover::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the popover, which ends in hideEvent's cleanup; other keys go on to QWidget.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool Popover::eventFilter(QObject* watched, QEvent* event)
{
    // Neither event is taken: the press goes on to whatever it was meant for.
    const bool pressed = event->type() == QEvent::MouseButtonPress ||
                         event->type() == QEvent::MouseButtonDblClick ||
                         event->type() == QEvent::NonClientAreaMouseButtonPress;
    // These filters are installed only by a passive showRelativeTo, on the application and the
    // anchor window. The behavior and visibility checks ignore events that arrive after the
    // popover has hidden or become transient.
    const bool anchorGone = watched == m_anchorWindow && event->type() == QEvent::Hide;
    if (m_behavior == Behavior::passive && isVisible() && (pressed || anchorGone)) {
        close();
    }
    return QWidget::eventFilter(watched, event);
}

void Popover::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system, not from close() or hide(). It leaves the
    // filters, the view and the popover itself in place.
    if (event->spontaneous()) {
        return;
    }
    if (m_behavior == Behavior::passive) {
        qApp->removeEventFilter(this);
        if (m_anchorWindow)
            m_anchorWindow->removeEventFilter(this);
    }
    detachContentView();
    emit didClose();
    // deleteLater rather than delete, because the popover is still inside its own event handling
    // here.
    if (m_releasedWhenClosed) {
        deleteLater();
    }
}

} // namespace appkit
