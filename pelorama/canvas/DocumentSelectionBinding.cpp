/*
 * Keeps a canvas view and a document selection in step both ways. The selection's screenshot
 * becomes the view's canvas, its drawable the view's selection and its language the view's
 * language. A selection made in the view is written back into the document selection. The binding
 * is a QObject child of the view, so it goes away with the view.
 */
#include "canvas/DocumentSelectionBinding.h"

#include "canvas/CanvasView.h"
#include "model/entities/Canvas.h"
#include "model/entities/Screenshot.h"
#include "model/selection/DocumentSelection.h"

namespace pelorama::canvas {

DocumentSelectionBinding::DocumentSelectionBinding(CanvasView& view, model::DocumentSelection& selection)
    : QObject(&view)
    , m_view(view)
    , m_selection(&selection)
{
    // Signals report only later changes. The two calls at the end of the constructor push the
    // selection's present language and screenshot into the view once.
    connect(&selection, &model::DocumentSelection::screenshotsChanged, this,
            &DocumentSelectionBinding::showSelectedScreenshot);
    connect(&selection, &model::DocumentSelection::drawableChanged, this,
            &DocumentSelectionBinding::showSelectedDrawable);
    connect(&selection, &model::DocumentSelection::languageChanged, this, [this] {
        if (m_selection)
            m_view.setLanguage(m_selection->language());
    });
    connect(&view, &CanvasView::selectionChanged, this, [this] {
        if (m_selection)
            m_selection->setDrawable(m_view.selection());
    });
    view.setLanguage(selection.language());
    showSelectedScreenshot();
}

void DocumentSelectionBinding::showSelectedScreenshot()
{
    model::Screenshot* screenshot = m_selection ? m_selection->screenshot() : nullptr;
    // Each change of screenshot builds a fresh canvas from it and hands it to the view as a shared
    // const canvas; without a screenshot the view gets none.
    m_view.setCanvas(screenshot ? std::make_shared<const model::Canvas>(screenshot->makeCanvas()) : nullptr);
}

void DocumentSelectionBinding::showSelectedDrawable()
{
    // The comparison ends the round trip: a selection the view made, written back through
    // selectionChanged, returns here equal and is not set on the view again.
    if (m_selection && m_selection->drawable() != m_view.selection())
        m_view.setSelection(m_selection->drawable());
}

} // namespace pelorama::canvas
