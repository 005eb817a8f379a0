/*
 * Wraps event delivery in a catch-all: an exception leaving a receiver ends in handleException,
 * and the event counts as not handled.
 */
#include "ui/GuardedApplication.h"

#include "ui/UnhandledExceptions.h"

namespace kirva::ui {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        handleException(std::current_exception());
        return false;
    }
}

}  // namespace kirva::ui
