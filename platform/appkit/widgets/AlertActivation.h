#pragma once

#include <QObject>

namespace appkit {

// Brings every alert to the front with the keyboard as it appears, however it was shown (open, exec, the
// static functions). A window manager that keeps a new window from taking the focus (as openbox does with
// an alert that follows a closed file panel) would else leave it without the keyboard: Return and Escape
// would do nothing until it was clicked. Installed as an event filter on the application object.
class AlertActivation : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace appkit
