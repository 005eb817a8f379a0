#pragma once
// The QApplication the library creates when the host has none: every exception
// that escapes an event handler is routed to the unhandled-exception handler
// instead of terminating the host.

#include <QApplication>

namespace kirva::ui {

class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace kirva::ui
