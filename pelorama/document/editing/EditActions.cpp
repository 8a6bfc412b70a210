/*
 * Carries out copy, cut, delete, paste and duplicate on the selected screenshot of a list, and
 * places screenshots inserted elsewhere. A failed action returns an ActionAlert titled "Error",
 * while success or nothing to act on returns nullopt. Paste and duplicate first build pasteboard
 * dictionaries, then insert them in a child context at fractional orders around baseOrder.
 * Afterwards renumberAndSelect processes pending changes, numbers the list 0, 1, 2, ... again and
 * selects the last screenshot inserted. baseOrder renumbers before it reads, so the fractions are
 * added to whole numbers.
 */
#include "document/editing/EditActions.h"

#include "document/editing/ScreenshotList.h"
#include "document/editing/ScreenshotOrdering.h"
#include "document/pasteboard/PasteInsertion.h"
#include "document/pasteboard/PasteboardSerialization.h"
#include "document/pasteboard/ScreenshotPasteboard.h"
#include "model/context/ContextOperations.h"
#include "model/entities/Screenshot.h"
#include "store/ManagedObjectContext.h"

namespace pelorama::document {

namespace {

const QString screenshotEntity = QStringLiteral("Screenshot");

// The reason goes in parentheses after the phrase, e.g. "Could not copy object." and "x" give
// "Could not copy object. (x)".
ActionAlert errorAlert(const QString& phrase, const QString& reason)
{
    return {QStringLiteral("Error"), phrase + QStringLiteral(" (") + reason + ')'};
}

// Wraps a message as a validation error, so it can fail the child-context block like any other
// store failure.
store::Error pasteError(const QString& message)
{
    return store::Error(store::Error::Code::validation, message);
}

} // namespace

EditActions::EditActions(store::ManagedObjectContext& context, ScreenshotList& list)
    : m_context(context)
    , m_list(list)
{}

std::optional<ActionAlert> EditActions::copy()
{
    return copySelection(QStringLiteral("Could not copy object."), false);
}

std::optional<ActionAlert> EditActions::cut()
{
    return copySelection(QStringLiteral("Could not cut object."), true);
}

// With nothing selected there is no alert. When the copy fails, a cut removes nothing.
std::optional<ActionAlert> EditActions::copySelection(const QString& phrase, bool removing)
{
    model::Screenshot* screenshot = m_list.selectedScreenshot();
    if (!screenshot)
        return std::nullopt;
    if (const auto copied = ScreenshotPasteboard::copy(*screenshot); !copied)
        return errorAlert(phrase, copied.error());
    // Only what reached the clipboard goes.
    if (removing)
        m_list.removeScreenshot(*screenshot);
    return std::nullopt;
}

void EditActions::remove()
{
    if (model::Screenshot* screenshot = m_list.selectedScreenshot())
        m_list.removeScreenshot(*screenshot);
}

std::optional<ActionAlert> EditActions::paste()
{
    return paste(ScreenshotPasteboard::items());
}

// The items come from the caller, and an empty list is a no-op.
std::optional<ActionAlert> EditActions::paste(const QList<QByteArray>& items)
{
    if (items.isEmpty())
        return std::nullopt;
    // Everything is read and checked before anything is inserted, so an item is pasted whole or not at all.
    QList<QVariantMap> screenshots;
    std::optional<QString> problem;
    for (const QByteArray& item : items) {
        const auto dictionary = ScreenshotPasteboard::screenshotDictionary(item);
        // An item that gives no optional at all is passed over without a problem being recorded.
        if (!dictionary)
            continue;
        if (*dictionary)
            screenshots.append(**dictionary);
        else if (!problem)
            problem = dictionary->error();
    }
    const QString phrase = QStringLiteral("Could not paste objects.");
    // The alert comes only when no item gave a screenshot. With three items of which one fails,
    // the other two are pasted and the failure is not reported.
    if (screenshots.isEmpty() && problem)
        return errorAlert(phrase, *problem);

    // In reverse paste order right after the selection (or last), so the first pasted stands last.
    const QList<double> orders = ScreenshotOrdering::pastedOrders(baseOrder(), screenshots.size());
    return insertScreenshots(
        screenshots, [&orders](qsizetype i) { return orders[i]; }, phrase);
}

std::optional<ActionAlert> EditActions::duplicateSelection()
{
    model::Screenshot* source = m_list.selectedScreenshot();
    if (!source)
        return std::nullopt;
    const QString phrase = QStringLiteral("Could not duplicate object.");
    // Read in the document's own context, on its thread; the child context only inserts.
    const auto dictionary = checkedPasteboardDictionary(screenshotEntity, pasteboardDictionary(*source));
    if (!dictionary)
        return errorAlert(phrase, dictionary.error());
    // Only one dictionary is inserted, so every index gets this single order.
    const double order = ScreenshotOrdering::orderAfter(baseOrder());
    return insertScreenshots(
        {*dictionary}, [order](qsizetype) { return order; }, phrase);
}

std::optional<ActionAlert> EditActions::insertScreenshots(const QList<QVariantMap>& dictionaries,
                                                          const std::function<double(qsizetype)>& order,
                                                          const QString& phrase)
{
    // With nothing to insert, the list is still renumbered, and nothing new is selected.
    if (dictionaries.isEmpty()) {
        renumberAndSelect(nullptr);
        return std::nullopt;
    }
    // Only the ID leaves the child block. The screenshot is looked up again by it in m_context
    // once the child work has succeeded.
    std::optional<store::ManagedObjectID> last;
    const store::Result<void> inserted = model::performInChildContext(
        m_context, [&](store::ManagedObjectContext& child) -> store::Result<void> {
            PasteInsertion insertion(child);
            QList<model::Screenshot*> screenshots;
            for (qsizetype i = 0; i < dictionaries.size(); ++i) {
                auto* screenshot = dynamic_cast<model::Screenshot*>(
                    &insertFromPasteboardDictionary(screenshotEntity, dictionaries[i], insertion));
                // A dictionary that makes anything other than a Screenshot fails the whole
                // insertion.
                if (!screenshot)
                    return store::failure(pasteError(QStringLiteral("A screenshot could not be made.")));
                screenshot->setOrder(order(i));
                screenshots.append(screenshot);
            }
            // Names are checked together, so clashes among the pasted screenshots themselves also
            // fail.
            if (store::Result<void> named = model::Screenshot::validateProposedNames(screenshots); !named)
                return named;
            last = screenshots.last()->objectID();
            return {};
        });
    if (!inserted)
        return errorAlert(phrase, inserted.error().message());
    renumberAndSelect(last ? dynamic_cast<model::Screenshot*>(m_context.objectWithID(*last)) : nullptr);
    return std::nullopt;
}

std::optional<ActionAlert> EditActions::insertScreenshot(model::Screenshot& screenshot)
{
    // The list may already hold the new screenshot, or not yet.
    QList<model::Screenshot*> others = m_list.arrangedScreenshots();
    // The others are numbered without the new one. With three others and none selected, the new
    // screenshot gets order 3, the end of the list.
    others.removeAll(&screenshot);
    ScreenshotOrdering::renumber(others);
    model::Screenshot* selected = m_list.selectedScreenshot();
    // When the selection is the new screenshot itself, it counts as no selection, and the new one
    // goes last.
    screenshot.setOrder(selected && selected != &screenshot
                            ? ScreenshotOrdering::orderAfter(selected->order())
                            : double(others.size()));
    // An invalid name removes the new screenshot at once, and the deletion is processed before the
    // alert is returned.
    if (store::Result<void> named = screenshot.validateProposedName(); !named) {
        m_context.deleteObject(&screenshot);
        m_context.processPendingChanges();
        return errorAlert(QStringLiteral("Could not add the screenshot."), named.error().message());
    }
    renumberAndSelect(&screenshot);
    return std::nullopt;
}

// After renumbering, a selected second screenshot gives 1, and no selection among three
// screenshots gives 3.
double EditActions::baseOrder()
{
    renumber();
    if (model::Screenshot* selected = m_list.selectedScreenshot())
        return selected->order();
    return double(m_list.arrangedScreenshots().size());
}

void EditActions::renumber()
{
    ScreenshotOrdering::renumber(m_list.arrangedScreenshots());
}

void EditActions::renumberAndSelect(model::Screenshot* screenshot)
{
    // The list takes the new screenshots in at their fractional orders first, then every screenshot
    // gets its place's number.
    m_context.processPendingChanges();
    renumber();
    if (screenshot)
        m_list.selectScreenshot(*screenshot);
}

} // namespace pelorama::document
