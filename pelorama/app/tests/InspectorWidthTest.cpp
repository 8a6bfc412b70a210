// The inspector at its narrowest: every row of every kind of selection fits inside it.
#include "DocumentWindowFixture.h"
#include "app/window/PaneSplitter.h"
#include "appkit/widgets/SegmentedControl.h"
#include "canvas/CanvasView.h"
#include "document/editing/ScreenshotArrangement.h"
#include "ledgerline/widgets/PropertyRowView.h"
#include "ledgerline/widgets/PropertyTableViewController.h"
#include "model/entities/DeviceImage.h"
#include "model/entities/DrawableMapping.h"
#include "model/entities/Image.h"
#include "model/entities/Screenshot.h"
#include "model/entities/Shadowable.h"
#include "model/entities/TextRect.h"
#include "model/selection/DocumentSelection.h"
#include "templates/Template.h"
#include "templates/TemplateCategory.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <optional>

using namespace pelorama;

namespace {

// The fixture supplies document and window; these helpers find drawables in the built-in
// templates, map them back to their screenshots, and list whatever in the inspector's visible rows
// spills past its width.
class InspectorWidthTest : public DocumentWindowFixture
{
protected:
    // The first drawable of type T of the built-in templates, instantiated into the document.
    template <typename T> T* firstOfTemplates()
    {
        // Each template visited is instantiated into the document's context before its drawables
        // are searched, so every template up to the first match adds a screenshot to the document.
        for (const templates::TemplateCategory& category : templates::TemplateCategory::all()) {
            for (const auto& group : category.templateGroups()) {
                for (const auto& chosen : group.templates()) {
                    model::Screenshot& screenshot =
                        chosen->instantiateScreenshot(*document->managedObjectContext());
                    for (model::DrawableMapping* mapping : screenshot.drawableMappings()) {
                        // dynamic_cast also matches subclasses of T, so the first drawable of any
                        // derived type is returned too.
                        if (auto* drawable = dynamic_cast<T*>(mapping->drawable()))
                            return drawable;
                    }
                }
            }
        }
        // Reached only when no template holds a T; the test asserts all three kinds are found.
        return nullptr;
    }

    // The screenshot whose canvas shows drawable.
    model::Screenshot* screenshotOf(const model::Drawable* drawable) const
    {
        // Only screenshots in the document's arrangement are searched; a drawable mapped to none
        // of them gives nullptr, which the test asserts against before selecting.
        for (model::Screenshot* screenshot : document->arrangement().screenshots()) {
            for (model::DrawableMapping* mapping : screenshot->drawableMappings()) {
                if (mapping->drawable() == drawable)
                    return screenshot;
            }
        }
        return nullptr;
    }

    // What lies outside the inspector's visible width, or looks cut, in the rows shown; empty when all fits.
    QStringList overflows() const
    {
        // The viewport, not the scroll area, is the reference width, so a vertical scroll bar,
        // when shown, narrows what counts as fitting.
        auto* scrollArea = qobject_cast<QAbstractScrollArea*>(window->inspector()->view());
        QWidget* viewport = scrollArea->viewport();
        QStringList found;
        for (ledgerline::PropertyRowView* row : window->inspector()->rowViews()) {
            if (!row->isVisible())
                continue;
            // Rows without label text are named by their editor, so each message still says which
            // row it came from.
            const QString rowName = row->label()->text().isEmpty() ? row->editorName() : row->label()->text();
            // findChildren searches recursively; the row is put first so its own frame is checked
            // as well.
            QList<QWidget*> widgets = row->findChildren<QWidget*>();
            widgets.prepend(row);
            for (QWidget* widget : widgets) {
                // Children hidden inside a visible row are skipped; only what the row actually
                // shows can overflow.
                if (!widget->isVisibleTo(row))
                    continue;
                // QRect::right() is left + width - 1: a 100-pixel widget at x 0 in a 100-pixel
                // viewport ends at 99 and fits, while at x 1 it ends at 100 and is reported.
                const QRect shown(widget->mapTo(viewport, QPoint(0, 0)), widget->size());
                if (shown.left() < 0 || shown.right() >= viewport->width())
                    found.append(QStringLiteral("%1: %2 spans %3 to %4 of %5")
                                     .arg(rowName, QString::fromLatin1(widget->metaObject()->className()))
                                     .arg(shown.left())
                                     .arg(shown.right())
                                     .arg(viewport->width()));
            }
            // Segments show their labels whole, within the control.
            for (const appkit::SegmentedControl* segments : row->findChildren<appkit::SegmentedControl*>()) {
                // The visibility test sits in the loop condition, so a control hidden within the
                // row runs no iterations.
                for (int i = 0; segments->isVisibleTo(row) && i < segments->segmentCount(); ++i) {
                    const QRectF segment = segments->segmentRect(i);
                    // A segment is cut if it ends past the control, or is narrower than its
                    // label's advance: a 60-pixel label in a 55-pixel segment is reported.
                    if (segment.right() > segments->width() ||
                        segment.width() < segments->fontMetrics().horizontalAdvance(segments->label(i)))
                        found.append(
                            QStringLiteral("%1: the segment “%2” is cut").arg(rowName, segments->label(i)));
                }
            }
            // A label shows every word whole, on as many lines as it needs.
            const QLabel* label = row->label();
            if (label->isVisible()) {
                for (const QString& word :
                     label->text().split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)) {
                    // A single word cannot be wrapped, so one wider than the label's contents rect
                    // is always cut.
                    if (label->fontMetrics().horizontalAdvance(word) > label->contentsRect().width())
                        found.append(QStringLiteral("%1: the word “%2” is cut").arg(rowName, word));
                }
                // heightForWidth at the current width is the height the wrapped lines need; a
                // shorter label clips its last lines.
                if (label->wordWrap() && label->height() < label->heightForWidth(label->width()))
                    found.append(QStringLiteral("%1: the label's lines are cut").arg(rowName));
                // Names wrap only where the column is narrower than they are.
                if (label->width() >= row->labelTextWidth() &&
                    label->heightForWidth(label->width()) > label->heightForWidth(QWIDGETSIZE_MAX))
                    found.append(QStringLiteral("%1: the label wraps in a column wide enough").arg(rowName));
            }
        }
        return found;
    }

    // Holds the test picture; QTemporaryDir removes the folder when the fixture is destroyed.
    QTemporaryDir m_folder;
};

TEST_F(InspectorWidthTest, EveryRowOfEverySelectionFitsTheInspectorAtItsNarrowest)
{
    store::ManagedObjectContext& context = *document->managedObjectContext();
    // Each call instantiates templates again, so the three drawables can come from different
    // screenshots.
    model::TextRect* caption = firstOfTemplates<model::TextRect>();
    model::Image* image = firstOfTemplates<model::Image>();
    model::DeviceImage* device = firstOfTemplates<model::DeviceImage>();
    ASSERT_TRUE(caption && image && device);
    // A picture whose size matches no device, so that the device image shows its warning.
    const QString picturePath = m_folder.filePath("screen.png");
    // The size is meant to match no device, which makes the device image show its warning row.
    QImage picture(75, 133, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(picturePath));
    // The drop must succeed, or the warning the test later expects would never appear.
    ASSERT_TRUE(device->processDroppedUrl(QUrl::fromLocalFile(picturePath)).hasValue());
    // Pending changes are processed so that observers see the new picture before the window is
    // shown.
    context.processPendingChanges();

    // The inspector starts at its narrowest, and goes no narrower.
    window->show();
    // Lets show and layout events run, so the inspector's width is the laid-out one.
    QCoreApplication::processEvents();
    QWidget* inspectorView = window->inspector()->view();
    EXPECT_EQ(inspectorView->width(), app::DocumentWindow::inspectorMinimumWidth);
    app::PaneSplitter* splitter = window->splitter();
    // Asking for a zero-width third pane pushes the splitter below the inspector's minimum; the
    // assertion below checks that the minimum still holds.
    splitter->setSizes({200, splitter->width(), 0});
    QCoreApplication::processEvents();
    ASSERT_EQ(inspectorView->width(), app::DocumentWindow::inspectorMinimumWidth);

    struct Selection
    {
        const char* name;
        model::Screenshot* screenshot;
        model::Selectable* drawable; // none: the screenshot itself
        std::function<void()> prepare;
    };
    // Generic so that TextRect, Image and DeviceImage all fit; the shadow type is set only when
    // the selection's prepare runs.
    const auto shadowed = [&](const char* name, auto* drawable, model::ShadowType type) {
        return Selection{name, screenshotOf(drawable), drawable, [drawable, type] {
                             drawable->setShadowType(type);
                         }};
    };
    model::Screenshot* screenshot = screenshotOf(caption);
    ASSERT_NE(screenshot, nullptr);
    // Eleven selections: two screenshot backgrounds, then each of three drawables with each of
    // three shadow types.
    const Selection selections[] = {
        {"a screenshot with a gradient", screenshot, nullptr,
         [screenshot] {
             screenshot->setBackgroundType(model::BackgroundType::gradient);
         }},
        {"a screenshot with a solid colour", screenshot, nullptr,
         [screenshot] {
             screenshot->setBackgroundType(model::BackgroundType::solid);
         }},
        shadowed("a caption without a shadow", caption, model::ShadowType::none),
        shadowed("a caption with a drop shadow", caption, model::ShadowType::drop),
        shadowed("a caption with a directional shadow", caption, model::ShadowType::directional),
        shadowed("an image without a shadow", image, model::ShadowType::none),
        shadowed("an image with a drop shadow", image, model::ShadowType::drop),
        shadowed("an image with a directional shadow", image, model::ShadowType::directional),
        shadowed("a device image without a shadow", device, model::ShadowType::none),
        shadowed("a device image with a drop shadow", device, model::ShadowType::drop),
        shadowed("a device image with a directional shadow", device, model::ShadowType::directional),
    };
    // In a window of the usual height, and in the lowest, where the rows scroll and the scroll bar takes
    // its part of the width.
    bool warningShown = false;
    // The usual height is read before any resize; the second pass uses the lowest height, where
    // rows must scroll.
    for (const int height : {window->height(), window->minimumHeight()}) {
        window->resize(window->width(), height);
        for (const Selection& selection : selections) {
            SCOPED_TRACE(std::string(selection.name) + " in a window " + std::to_string(height) + " high");
            // Each selection's state is prepared and its changes processed before selecting, so
            // the inspector builds rows for the settled model.
            selection.prepare();
            context.processPendingChanges();
            ASSERT_NE(selection.screenshot, nullptr);
            document->selection().setScreenshot(selection.screenshot);
            // A null drawable selects the screenshot itself, as the two background selections do.
            document->selection().setDrawable(selection.drawable);
            QCoreApplication::processEvents();
            // The inspector must show an object, or overflows would find no rows and pass
            // vacuously.
            ASSERT_NE(window->inspector()->object(), nullptr);
            EXPECT_EQ(inspectorView->width(), app::DocumentWindow::inspectorMinimumWidth);
            const QStringList found = overflows();
            EXPECT_TRUE(found.isEmpty()) << found.join("\n").toStdString();
            // warningShown accumulates over every selection at both heights, so one sighting
            // anywhere is enough.
            for (const ledgerline::PropertyRowView* row : window->inspector()->rowViews())
                warningShown |= row->isVisible() && row->editorName() == "WarningPropertyTableCellView";
        }
    }
    EXPECT_TRUE(warningShown) << "the device image's warning, the longest text of a row, was among them";
    // Checked after the loops, so this is the state at the lowest height with the last selection,
    // the device image with a directional shadow.
    EXPECT_TRUE(qobject_cast<QAbstractScrollArea*>(inspectorView)->verticalScrollBar()->isVisible())
        << "the lowest window shows the rows of the last selection in part";
}

} // namespace
