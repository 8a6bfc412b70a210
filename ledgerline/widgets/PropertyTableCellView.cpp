/*
 * Keeps the state a cell holds for one property at a time. Observers from follow and bindings from
 * keepBinding are stored in two vectors that setObjectValue empties before the next property is
 * shown. setInGesture turns changes of a single flag into gestureStarted and gestureFinished
 * signals.
 */
#include "ledgerline/widgets/PropertyTableCellView.h"

#include "ledgerline/core/Property.h"
#include "tessaline/Shared/Binding.h"
#include "tessaline/Shared/Observer.h"

namespace ledgerline {

PropertyTableCellView::PropertyTableCellView(QWidget* parent)
    : QWidget(parent)
{}

PropertyTableCellView::~PropertyTableCellView()
{
    // setInGesture emits only on a change, so a cell destroyed outside a gesture emits nothing
    // here.
    setInGesture(false);
}

void PropertyTableCellView::setObjectValue(Property* property)
{
    // commitEditing reads objectValue(), so it must run before m_objectValue is reassigned. A cell
    // that showed no property has nothing to commit.
    setInGesture(false);
    if (m_objectValue) {
        commitEditing();
    }
    m_observers.clear();
    m_bindings.clear();
    m_objectValue = property;
    objectValueChanged(property);
}

void PropertyTableCellView::objectValueChanged(Property*) {}

void PropertyTableCellView::follow(QObject* object, const QString& keyPath,
                                   std::function<void(const QVariant& value)> callback)
{
    m_observers.push_back(std::make_unique<tessaline::Observer>(object, keyPath, std::move(callback)));
}

void PropertyTableCellView::keepBinding(std::unique_ptr<tessaline::Binding> binding)
{
    m_bindings.push_back(std::move(binding));
}

bool PropertyTableCellView::offerValue(const QVariant& value)
{
    Property* property = objectValue();
    if (!property) {
        return false;
    }
    if (const std::optional<QString> refusal = property->validate(value)) {
        // Every store notifies, an equal one too, so the editor shows the kept value before the reason
        // is told; the bound object already holds it and hears nothing.
        property->setValue(property->value());
        emit valueRefused(*refusal);
        return false;
    }
    property->setValue(value);
    return true;
}

void PropertyTableCellView::setInGesture(bool inGesture)
{
    // Comparing first lets every step of a held arrow set true again without emitting a second
    // gestureStarted.
    if (m_inGesture == inGesture) {
        return;
    }
    m_inGesture = inGesture;
    if (inGesture) {
        emit gestureStarted();
    } else {
        emit gestureFinished();
    }
}

} // namespace ledgerline
