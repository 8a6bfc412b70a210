/*
 * The pane that lists a document's screenshots: a QListView over ScreenshotListModel that draws
 * thumbnails through ScreenshotListDelegate, mirrors the document's selection both ways and
 * reorders screenshots by dragging them within the list. Two requests, m_wantThumbnails and
 * m_revealSelection, gather row, scroll, resize and selection changes: one tells the thumbnail
 * cache which rows to render, shown rows first, the other scrolls the document's selected
 * screenshot into view once the rows are laid out. Selection flows from DocumentSelection into the
 * view under m_showingDocumentSelection, so the resulting selectionChanged is not sent back. While
 * dragging, the view draws its own two-pixel gap line at the row a drop would land on.
 */
#include "app/list/ScreenshotListView.h"

#include "app/list/ScreenshotListDelegate.h"
#include "app/list/ScreenshotListModel.h"
#include "model/entities/Screenshot.h"
#include "model/selection/DocumentSelection.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <utility>

namespace pelorama::app {

ScreenshotListView::ScreenshotListView(ScreenshotListModel& model, model::DocumentSelection& selection,
                                       model::RenderResources& resources, QWidget* parent)
    : QListView(parent)
    , m_model(&model)
    , m_selection(&selection)
    , m_thumbnails(resources)
    , m_wantThumbnails([this] { wantThumbnails(); })
    , m_revealSelection([this] { revealSelection(); })
{
    setObjectName(QStringLiteral("screenshotList"));
    // Static movement turns dragging off, and the viewport's drops with it: it must come first.
    setMovement(QListView::Static);
    // Extended selection lets several rows be dragged at once; internal move with a move action
    // keeps drops to reordering within this list.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setDropIndicatorShown(false); // the view draws its own gap
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Uniform sizes let Qt lay out the rows without asking the delegate for each one.
    setUniformItemSizes(true);
    // Rows, and the thumbnails in them, follow the width of the pane.
    setResizeMode(QListView::Adjust);
    setFrameShape(QFrame::NoFrame);
    setMinimumWidth(170);
    // The delegate is parented to the view and draws the pictures that m_thumbnails holds.
    setItemDelegate(new ScreenshotListDelegate(m_thumbnails, this));
    setModel(&model);

    const auto want = [this] {
        m_wantThumbnails.request();
    };
    // Rows that come, go or move take the selected one along, or out of view.
    const auto rowsChanged = [this] {
        m_wantThumbnails.request();
        m_revealSelection.request();
    };
    connect(&model, &QAbstractItemModel::rowsInserted, this, rowsChanged);
    connect(&model, &QAbstractItemModel::rowsRemoved, this, rowsChanged);
    connect(&model, &QAbstractItemModel::rowsMoved, this, rowsChanged);
    connect(&model, &QAbstractItemModel::modelReset, this, rowsChanged);
    connect(&model, &QAbstractItemModel::layoutChanged, this, rowsChanged);
    // Data changes go to rowsDidChange, which hands new revisions to the thumbnails.
    connect(&model, &QAbstractItemModel::dataChanged, this, &ScreenshotListView::rowsDidChange);
    // Scrolling changes which rows are shown, and with them the order in which thumbnails are
    // wanted.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, want);
    connect(&m_thumbnails, &canvas::ScreenshotThumbnails::pictureChanged, this,
            &ScreenshotListView::showPicture);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ScreenshotListView::viewSelectionDidChange);
    connect(&selection, &model::DocumentSelection::screenshotsChanged, this,
            &ScreenshotListView::showDocumentSelection);
    // The rows on screen are rendered in the new language first, in the background.
    connect(&selection, &model::DocumentSelection::languageChanged, this, [this] {
        if (m_selection)
            m_thumbnails.setLanguage(m_selection->language());
    });
    // Set before the first request, so the first thumbnails are already rendered in the
    // selection's language.
    m_thumbnails.setLanguage(selection.language());
    showDocumentSelection();
    m_wantThumbnails.request();
}

ScreenshotListView::~ScreenshotListView() = default;

std::pair<int, int> ScreenshotListView::shownRows() const
{
    const int count = m_model ? m_model->rowCount() : 0;
    if (count == 0)
        return {0, -1};
    // Probes the viewport's top and bottom pixel; a bottom probe past the last row gives count -
    // 1. Example: five rows that end halfway down the pane give {0, 4}. An empty list gives {0,
    // -1}, so loops over first..last run zero times.
    const QModelIndex first = indexAt(QPoint(1, 0));
    const QModelIndex last = indexAt(QPoint(1, std::max(0, viewport()->height() - 1)));
    return {first.isValid() ? first.row() : 0, last.isValid() ? last.row() : count - 1};
}

bool ScreenshotListView::showsCurrentThumbnails() const
{
    // A pending request means the cache may not yet know the rows on screen, so they count as not
    // current.
    if (!m_model || m_wantThumbnails.isPending())
        return false;
    const auto [first, last] = shownRows();
    for (int row = first; row <= last; ++row) {
        const model::Screenshot* screenshot = m_model->screenshotAt(row);
        // Each shown row is compared with the revision the model reports now, so a revised
        // screenshot counts as stale until re-rendered.
        const quint64 revision = m_model->index(row).data(ScreenshotListModel::revisionRole).toULongLong();
        if (!screenshot || !m_thumbnails.shows(*screenshot, revision))
            return false;
    }
    return true;
}

void ScreenshotListView::rowsDidChange(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                       const QList<int>& roles)
{
    // An empty roles list means every role changed, so it counts as a revision change too.
    if (!m_model || (!roles.isEmpty() && !roles.contains(ScreenshotListModel::revisionRole)))
        return;
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        if (const model::Screenshot* screenshot = m_model->screenshotAt(row))
            m_thumbnails.screenshotDidChange(
                *screenshot, m_model->index(row).data(ScreenshotListModel::revisionRole).toULongLong());
    }
}

void ScreenshotListView::wantThumbnails()
{
    // Asked for again by the first paint.
    if (!m_model || (!m_painted && isVisible()))
        return;
    // The rows on screen in order, then the others nearest first, alternating below and above.
    const int count = m_model->rowCount();
    const auto [first, last] = shownRows();
    std::vector<canvas::ScreenshotThumbnails::Wanted> wanted;
    wanted.reserve(std::size_t(count));
    const auto add = [&](int row) {
        const QModelIndex index = m_model->index(row);
        wanted.push_back(
            {m_model->screenshotAt(row), index.data(ScreenshotListModel::revisionRole).toULongLong()});
    };
    for (int row = first; row <= last; ++row)
        add(row);
    const std::size_t shown = wanted.size();
    // Example: ten rows with rows 3 to 5 shown want 3, 4, 5, then 6, 2, 7, 1, 8, 0, 9; shown is 3,
    // the count of leading entries that are on screen.
    for (int distance = 1; first - distance >= 0 || last + distance < count; ++distance) {
        if (last + distance < count)
            add(last + distance);
        if (first - distance >= 0)
            add(first - distance);
    }
    m_thumbnails.want(wanted, shown);
}

void ScreenshotListView::showPicture(model::Screenshot* screenshot)
{
    // Repaints only that row's rectangle; a screenshot not in the list is ignored.
    if (const int row = m_model ? m_model->rowOf(screenshot) : -1; row >= 0)
        viewport()->update(visualRect(m_model->index(row)));
}

void ScreenshotListView::showDocumentSelection()
{
    if (!m_model || !m_selection)
        return;
    // Makes viewSelectionDidChange ignore the selectionChanged raised below, which would otherwise
    // write the same selection back to the document.
    m_showingDocumentSelection = true;
    QItemSelection rows;
    for (model::Screenshot* screenshot : m_selection->screenshots()) {
        if (const int row = m_model->rowOf(screenshot); row >= 0)
            rows.select(m_model->index(row), m_model->index(row));
    }
    // Replaces the view's selection; selected screenshots with no row here are left out.
    selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
    if (const int first = m_model->rowOf(m_selection->screenshot()); first >= 0) {
        // Moves the current index without touching the selection just made.
        selectionModel()->setCurrentIndex(m_model->index(first), QItemSelectionModel::NoUpdate);
        scrollTo(m_model->index(first));
    }
    m_showingDocumentSelection = false;
    // Rows that came in this pass are laid out only later; until then the list cannot scroll to them.
    m_revealSelection.request();
}

void ScreenshotListView::revealSelection()
{
    if (!m_model || !m_selection)
        return;
    if (const int first = m_model->rowOf(m_selection->screenshot()); first >= 0)
        scrollTo(m_model->index(first));
}

void ScreenshotListView::viewSelectionDidChange()
{
    // While the model rearranges, removed rows drop out of the view's selection; sending that on
    // would drop screenshots from the document's selection.
    if (m_showingDocumentSelection || !m_model || !m_selection || m_model->isRearranging())
        return;
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.append(index.row());
    // selectedRows comes in no set order; sorting keeps the document's selection in list order.
    std::sort(rows.begin(), rows.end());
    QList<model::Screenshot*> screenshots;
    for (int row : rows)
        screenshots.append(m_model->screenshotAt(row));
    m_selection->setScreenshots(screenshots);
}

int ScreenshotListView::dropRow(const QPoint& position) const
{
    const int count = model() ? model()->rowCount() : 0;
    const QModelIndex index = indexAt(position);
    if (!index.isValid())
        return count;
    const QRect row = visualRect(index);
    // The lowest quarter of a row, at least one pixel, drops after it, the rest before it; outside
    // any row the drop goes after the last. Example: a row spanning y 100 to 139 has a quarter of
    // 10, so y 130 to 139 gives the next row.
    const int quarter = std::max(1, row.height() / 4);
    if (position.y() > row.bottom() - quarter)
        return index.row() + 1;
    return index.row();
}

void ScreenshotListView::startDrag(Qt::DropActions)
{
    QModelIndexList indexes = selectedIndexes();
    if (indexes.isEmpty() || !model())
        return;
    // Sorted so the first index is the topmost row, whose picture goes with the drag.
    std::sort(indexes.begin(), indexes.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QMimeData* data = model()->mimeData(indexes);
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // Only the visible part of the top dragged row is grabbed, scaled to at most 120 pixels wide;
    // a row scrolled out of view gives the drag no picture.
    const QRect row = visualRect(indexes.first()).intersected(viewport()->rect());
    if (!row.isEmpty())
        drag->setPixmap(
            viewport()->grab(row).scaledToWidth(std::min(row.width(), 120), Qt::SmoothTransformation));
    // The model moves the rows at the drop, so nothing is left to remove here afterwards.
    drag->exec(Qt::MoveAction, Qt::MoveAction);
    // exec returns only when the drag has ended; the flag tells the mouse release that follows.
    m_dragEnded = true;
}

void ScreenshotListView::mousePressEvent(QMouseEvent* event)
{
    m_dragEnded = false;
    QListView::mousePressEvent(event);
}

void ScreenshotListView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!std::exchange(m_dragEnded, false)) {
        QListView::mouseReleaseEvent(event);
        return;
    }
    // The release that ended a drag comes back here, where the base would select the row under the
    // pointer, or none below the last: the rows dragged stay selected.
    m_showingDocumentSelection = true;
    QListView::mouseReleaseEvent(event);
    m_showingDocumentSelection = false;
    showDocumentSelection();
}

bool ScreenshotListView::acceptsDrop(const QDropEvent* event) const
{
    // Only drags that start in this view and carry the model's MIME type are accepted; no row is
    // checked here.
    return event->source() == this && model() &&
           model()->canDropMimeData(event->mimeData(), Qt::MoveAction, -1, -1, {});
}

void ScreenshotListView::dragEnterEvent(QDragEnterEvent* event)
{
    QListView::dragEnterEvent(event);
    // Running the move handling on entry shows the gap at once, before the pointer moves.
    dragMoveEvent(event);
}

void ScreenshotListView::dragMoveEvent(QDragMoveEvent* event)
{
    // The base scrolls the list near its edges.
    QListView::dragMoveEvent(event);
    if (!acceptsDrop(event)) {
        m_gapRow = -1;
        event->ignore();
    } else {
        m_gapRow = dropRow(event->position().toPoint());
        event->setDropAction(Qt::MoveAction);
        event->accept();
    }
    // The whole viewport is repainted, since the old gap line may lie in any row.
    viewport()->update();
}

void ScreenshotListView::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_gapRow = -1;
    QListView::dragLeaveEvent(event);
}

void ScreenshotListView::dropEvent(QDropEvent* event)
{
    // The gap is cleared and the drag's auto-scroll and state are ended here, since the base drop
    // handler is not called.
    m_gapRow = -1;
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
    // The invalid parent makes the model take dropRow's row as the target.
    if (!acceptsDrop(event) || !model()->dropMimeData(event->mimeData(), Qt::MoveAction,
                                                      dropRow(event->position().toPoint()), 0, {})) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void ScreenshotListView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // A new width or height changes which rows are shown.
    m_wantThumbnails.request();
}

void ScreenshotListView::showEvent(QShowEvent* event)
{
    QListView::showEvent(event);
    m_wantThumbnails.request();
}

void ScreenshotListView::paintEvent(QPaintEvent* event)
{
    // The first paint is the first point where rows are laid out, so thumbnails held back by
    // wantThumbnails are asked for here.
    if (!m_painted) {
        m_painted = true;
        m_wantThumbnails.request();
    }
    QListView::paintEvent(event);
    if (m_gapRow < 0 || !model())
        return;
    const int count = model()->rowCount();
    int y = 0;
    // The gap lies at the top of m_gapRow, or at the bottom of the last row for a drop after it;
    // an empty list draws it at the top.
    if (m_gapRow < count)
        y = visualRect(model()->index(m_gapRow, 0)).top();
    else if (count > 0)
        y = visualRect(model()->index(count - 1, 0)).bottom();
    // The line is two pixels thick: at the top and bottom of the list it stays whole.
    y = std::clamp(y, 1, std::max(1, viewport()->height() - 1));
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().highlight().color(), 2));
    // The line is inset four pixels from each side of the viewport.
    painter.drawLine(QPointF(4, y), QPointF(viewport()->width() - 4, y));
}

} // namespace pelorama::app
