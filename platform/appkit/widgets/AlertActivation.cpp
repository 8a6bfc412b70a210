/*
 * Raises and activates each top-level QMessageBox when its Show event arrives, and passes every
 * event on unchanged.
 */
#include "appkit/widgets/AlertActivation.h"

#include <QEvent>
#include <QMessageBox>

namespace appkit {

bool AlertActivation::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        if (auto* alert = qobject_cast<QMessageBox*>(watched); alert && alert->isWindow()) {
            alert->raise();
            alert->activateWindow();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace appkit
