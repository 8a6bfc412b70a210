/*
 * Builds a canvas that keeps, beside each drawable, a guarded QObject pointer to it, so a drawable
 * destroyed as a QObject drops out of the list while the canvas lives.
 */
#include "model/entities/Canvas.h"

#include "model/entities/Drawable.h"

namespace pelorama::model {

Canvas::Canvas(graphics::Size size, const std::vector<Drawable*>& drawables)
    : m_size(size)
{
    m_entries.reserve(drawables.size());
    for (Drawable* drawable : drawables) {
        // A drawable that is not a QObject gets a null pointer and isObject false, and always
        // counts as alive.
        QObject* object = dynamic_cast<QObject*>(drawable);
        m_entries.push_back({drawable, object, object != nullptr});
    }
}

std::vector<Drawable*> Canvas::drawables() const
{
    std::vector<Drawable*> alive;
    alive.reserve(m_entries.size());
    for (const Entry& entry : m_entries) {
        // Kept when it never was a QObject, or when its QPointer has not been cleared by
        // destruction.
        if (!entry.isObject || entry.object)
            alive.push_back(entry.drawable);
    }
    return alive;
}

} // namespace pelorama::model
