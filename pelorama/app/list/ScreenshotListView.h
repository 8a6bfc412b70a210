#pragma once

#include "app/list/ScreenshotListModel.h"
#include "canvas/ScreenshotThumbnails.h"
#include "foundation/CoalescedPerform.h"
#include "model/selection/DocumentSelection.h"

#include <QListView>
#include <QPointer>

namespace pelorama::app {

// The left pane of a document window: one row per screenshot of the document's list model, each showing
// its thumbnail (ScreenshotListDelegate). Thumbnails are rendered off the main thread (ScreenshotThumbnails)
// once their row is wanted: the rows on screen first, in order, then the others by their distance from
// the screen, again whenever the list scrolls, changes size or its rows or their screenshots change. A
// row's picture is rendered again only when the revision of its screenshot rises. The rows selected
// are the document's selected screenshots, both ways: a click selects in the document, and a selection made
// elsewhere shows here, scrolled into view, as it stays after rows come, go or move (a paste, an undo).
// Emptying the selection in the list (a Ctrl+click on the only row selected) leaves the document with no
// screenshot selected.
//
// Rows are reordered by dragging them within the list (Qt's internal move); the model moves them. While
// a drag is over the list, a line in the highlight colour marks the gap the rows would go into; a drop
// on the middle of a row goes above it; the rows dragged stay selected. Drags from anywhere else are
// refused.
class ScreenshotListView : public QListView
{
    Q_OBJECT

public:
    // The thumbnails draw from resources, which outlive the view.
    ScreenshotListView(ScreenshotListModel& model, model::DocumentSelection& selection,
                       model::RenderResources& resources, QWidget* parent = nullptr);
    ~ScreenshotListView() override;

    ScreenshotListModel* screenshotModel() const { return m_model; }
    canvas::ScreenshotThumbnails& thumbnails() { return m_thumbnails; }
    // The rows on screen, first to last; empty without rows.
    std::pair<int, int> shownRows() const;
    // Whether every row on screen shows a picture of its screenshot at its revision.
    bool showsCurrentThumbnails() const;

    // The gap a drop at position (viewport coordinates) goes into, as the row the dropped rows go
    // above (the row count: below the last). The upper or lower quarter of a row is the gap above or
    // below it; its middle, the gap above it.
    int dropRow(const QPoint& position) const;

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool acceptsDrop(const QDropEvent* event) const;
    void wantThumbnails();
    void rowsDidChange(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);
    void showPicture(model::Screenshot* screenshot);
    void showDocumentSelection();
    // Scrolls the first selected row into view.
    void revealSelection();
    void viewSelectionDidChange();

    QPointer<ScreenshotListModel> m_model;
    QPointer<model::DocumentSelection> m_selection;
    canvas::ScreenshotThumbnails m_thumbnails;
    foundation::CoalescedPerform m_wantThumbnails;
    foundation::CoalescedPerform m_revealSelection;
    bool m_showingDocumentSelection = false;
    // Whether the list has painted: until then a shown list's thumbnails wait, so that the window's first
    // frame goes out before their renders take the processor.
    bool m_painted = false;
    // A drag ran since the last press: the release that ended it has yet to come back.
    bool m_dragEnded = false;
    int m_gapRow = -1; // the gap a drop would go into, while a drag is over the list
};

} // namespace pelorama::app
