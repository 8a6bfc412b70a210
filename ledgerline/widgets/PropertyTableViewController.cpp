/*
 * Builds and keeps up the inspector's widgets for the current PropertyCollection. setObject swaps
 * the collection, and once the view exists reloadRows rebuilds the layout: a header per group and
 * a row per property. Rows left over from the last object are reused by editor name, and those
 * that no property takes are deleted. Each row's cell signals are forwarded to the controller's
 * own signals when the row is created. hiddenChanged drives section visibility, and resizes of the
 * scroll area's viewport, caught by an event filter, drive the shared name-column width.
 */
#include "ledgerline/widgets/PropertyTableViewController.h"

#include "ledgerline/core/Property.h"
#include "ledgerline/core/PropertyEditable.h"
#include "ledgerline/widgets/PropertyEditorRegistry.h"
#include "ledgerline/widgets/PropertyRowView.h"
#include "ledgerline/widgets/PropertyTableCellView.h"
#include "tessaline/Tessaline/InspectorSectionView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

namespace ledgerline {
namespace {

// sectionTitles reads the title back through findChild<QLabel*>, so the title is expected to be
// the header's label.
QWidget* makeSectionHeader(const QString& title, QWidget* parent)
{
    auto* header = new tessaline::InspectorSectionView(parent);
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(0, 10, 0, 5);
    auto* label = new QLabel(title, header);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    layout->addWidget(label);
    return header;
}

} // namespace

// Delegates to the other constructor with a default-constructed registry.
PropertyTableViewController::PropertyTableViewController(QObject* parent)
    : PropertyTableViewController(std::make_shared<const PropertyEditorRegistry>(), parent)
{}

PropertyTableViewController::PropertyTableViewController(
    std::shared_ptr<const PropertyEditorRegistry> editors, QObject* parent)
    : appkit::ViewController(parent)
    , m_editors(std::move(editors))
{}

PropertyTableViewController::~PropertyTableViewController()
{
    // Disconnecting first keeps the destroyed handler from calling setObject on a controller that
    // is being torn down.
    disconnect(m_objectDestroyed);
    // The rows let go of their properties before the collection goes.
    releaseRows();
}

void PropertyTableViewController::setObject(PropertyEditable* object)
{
    // The link to the previous object is dropped, so its later destruction does not empty a table
    // that now shows another object.
    disconnect(m_objectDestroyed);
    m_object = object;
    // dynamic_cast gives nullptr for an object that is not a QObject. Such an object has no
    // destroyed signal to follow, so the table keeps showing it until it is given another.
    m_objectLifetime = dynamic_cast<QObject*>(object);
    if (m_objectLifetime) {
        m_objectDestroyed =
            connect(m_objectLifetime, &QObject::destroyed, this, [this] { setObject(nullptr); });
    }
    // The new collection is made first, but it replaces m_collection only after releaseRows. That
    // way no row still shows a property of the old collection when the old collection is
    // destroyed.
    auto collection = object ? object->makePropertyCollection() : nullptr;
    releaseRows();
    m_collection = std::move(collection);
    // Before the view loads, the collection is only stored; viewDidLoad builds the rows from it
    // later.
    if (isViewLoaded()) {
        reloadRows();
    }
}

QStringList PropertyTableViewController::sectionTitles() const
{
    QStringList titles;
    // There is one title per header, so one per group, in layout order, including headers hidden
    // because all their rows are hidden.
    for (const QWidget* header : m_headers) {
        titles.append(header->findChild<QLabel*>()->text());
    }
    return titles;
}

PropertyRowView* PropertyTableViewController::rowView(const Property* property) const
{
    // A linear search. It returns nullptr for a property that no row currently shows, including a
    // released one.
    for (PropertyRowView* row : m_rows) {
        if (row->objectValue() == property) {
            return row;
        }
    }
    return nullptr;
}

void PropertyTableViewController::commitEditing()
{
    // What one row writes may make whoever shows the table show another object, and the rows go.
    const std::vector<QPointer<PropertyRowView>> rows(m_rows.begin(), m_rows.end());
    // QPointer turns a row deleted during an earlier commit into null, so that row is skipped
    // instead of dereferenced.
    for (const QPointer<PropertyRowView>& row : rows) {
        if (row && row->objectValue()) {
            row->cellView()->commitEditing();
        }
    }
}

void PropertyTableViewController::releaseRows()
{
    if (!m_content) {
        // The rows went with the view.
        m_rows.clear();
        m_headers.clear();
    }
    // The rows are kept, not deleted, so that reloadRows can reuse them. Clearing a row's property
    // also makes its cell commit pending typing and drop its observers.
    for (PropertyRowView* row : m_rows) {
        row->setObjectValue(nullptr);
    }
}

void PropertyTableViewController::updateSectionVisibility()
{
    // Headers are matched to groups by index, so nothing is changed unless the two correspond one
    // to one.
    if (!m_collection || m_headers.size() != m_collection->groups().size()) {
        return;
    }
    for (std::size_t index = 0; index < m_headers.size(); ++index) {
        const auto& properties = m_collection->groups()[index]->properties();
        // For example, a group whose three properties are all hidden gets its header hidden. When
        // one of them is shown again, hiddenChanged brings the header back.
        const bool anyShown = std::any_of(properties.begin(), properties.end(),
                                          [](const auto& property) { return !property->isHidden(); });
        m_headers[index]->setHidden(!anyShown);
    }
}

void PropertyTableViewController::loadView()
{
    // The lists start empty, so reloadRows in viewDidLoad builds every row anew.
    m_rows.clear();
    m_headers.clear();
    auto* scrollArea = new QScrollArea;
    scrollArea->setWidgetResizable(true);
    // There is no horizontal scroll bar: the name column narrows and wraps instead, so the rows
    // fit the viewport's width.
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setFrameShape(QFrame::NoFrame);
    m_content = new QWidget;
    m_layout = new QVBoxLayout(m_content);
    m_layout->setContentsMargins(12, 0, 12, 12);
    m_layout->setSpacing(0);
    scrollArea->setWidget(m_content);
    // The name column follows the width the rows are shown in, which a scroll bar coming or going
    // changes too.
    scrollArea->viewport()->installEventFilter(this);
    setView(scrollArea);
}

bool PropertyTableViewController::eventFilter(QObject* watched, QEvent* event)
{
    // Only resizes of the viewport, which is the content widget's parent, matter. The event is
    // always passed on.
    if (event->type() == QEvent::Resize && m_content && watched == m_content->parentWidget()) {
        updateLabelWidths();
    }
    return appkit::ViewController::eventFilter(watched, event);
}

void PropertyTableViewController::updateLabelWidths()
{
    // Before loadView there is no viewport and so nothing to fit.
    QWidget* viewport = m_content ? m_content->parentWidget() : nullptr;
    if (!viewport) {
        return;
    }
    // Hidden rows count too, so that the column stays put when rows come and go.
    int longest = 0;
    int longestWord = 0;
    int widestEditor = 0;
    for (PropertyRowView* row : m_rows) {
        // Unnamed rows show no label, so they neither widen the name column nor limit it.
        if (row->objectValue()->name().isEmpty()) {
            continue;
        }
        longest = std::max(longest, row->labelTextWidth());
        longestWord = std::max(longestWord, row->labelWordWidth());
        widestEditor = std::max(widestEditor, row->editorMinimumWidth());
    }
    const QMargins margins = m_layout->contentsMargins();
    const int rowWidth = viewport->width() - margins.left() - margins.right();
    // Example: a viewport of 400 with margins of 12 and 12 leaves rowWidth 376. With widestEditor
    // 208, that leaves 168. With longest 220 and longestWord 90, the result is min(220, max(90,
    // 168)) = 168. At a viewport of 250 the space left is 18, so the column stops at the longest
    // word, 90.
    const int labelWidth = std::min(longest, std::max(longestWord, rowWidth - widestEditor));
    // Every row, named or not, gets the same width; an unnamed row's label is hidden anyway.
    for (PropertyRowView* row : m_rows) {
        row->setLabelWidth(labelWidth);
    }
}

void PropertyTableViewController::viewDidLoad()
{
    reloadRows();
}

void PropertyTableViewController::reloadRows()
{
    // Without the content widget there is nothing to lay out; viewDidLoad calls this again once
    // the widget exists.
    if (!m_content) {
        return;
    }
    // Rows of the last object wait here to show properties with the same editor.
    releaseRows();
    // The old connections are dropped so that properties of the previous collection no longer
    // trigger updateSectionVisibility.
    for (const QMetaObject::Connection& connection : m_hiddenConnections) {
        disconnect(connection);
    }
    m_hiddenConnections.clear();
    // A multimap, since several rows may share one editor name; find takes any one of them.
    std::multimap<QString, PropertyRowView*> reusable;
    for (PropertyRowView* row : m_rows) {
        reusable.emplace(row->editorName(), row);
    }
    m_rows.clear();
    // Only the layout items are deleted; the row widgets they held stay alive in reusable. Headers
    // are never reused, so they are deleted next.
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        delete item;
    }
    for (QWidget* header : m_headers) {
        delete header;
    }
    m_headers.clear();

    if (m_collection) {
        for (const auto& group : m_collection->groups()) {
            QWidget* header = makeSectionHeader(group->name(), m_content);
            m_headers.push_back(header);
            m_layout->addWidget(header);
            for (const auto& property : group->properties()) {
                const QString editorName = m_editors->resolvedEditorName(*property);
                PropertyRowView* row = nullptr;
                if (const auto found = reusable.find(editorName); found != reusable.end()) {
                    row = found->second;
                    reusable.erase(found);
                } else {
                    // Signals are connected only for new rows. A reused row keeps the connections
                    // made when it was created, and connecting it again would forward each signal
                    // twice.
                    row = new PropertyRowView(editorName, m_editors->makeCellView(*property), m_content);
                    connect(row->cellView(), &PropertyTableCellView::gestureStarted, this,
                            &PropertyTableViewController::gestureStarted);
                    connect(row->cellView(), &PropertyTableCellView::gestureFinished, this,
                            &PropertyTableViewController::gestureFinished);
                    connect(row->cellView(), &PropertyTableCellView::valueRefused, this,
                            &PropertyTableViewController::valueRefused);
                }
                m_layout->addWidget(row);
                m_rows.push_back(row);
                row->setObjectValue(property.get());
                m_hiddenConnections.push_back(connect(property.get(), &Property::hiddenChanged, this,
                                                      &PropertyTableViewController::updateSectionVisibility));
            }
        }
    }
    // The trailing stretch keeps the rows packed at the top when the table is taller than they
    // are.
    m_layout->addStretch(1);
    updateSectionVisibility();
    // These are rows whose editor name nothing in the new collection asked for. They were already
    // released and show nothing.
    for (const auto& [name, row] : reusable) {
        delete row;
    }

    // The column is refitted to the new names here, since no viewport resize may follow.
    updateLabelWidths();
}

} // namespace ledgerline
