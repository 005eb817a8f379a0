/*
 * Sorts an escaped exception by type, drops deliberate aborts and shows the others through the
 * installed handler, with a plain message box as the first fallback and Qt's log as the last.
 * Failures are caught at each stage because an exception leaving a noexcept function would end the
 * process.
 */
#include "ui/UnhandledExceptions.h"

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>
#include <stdexcept>

#include "db/Abort.h"
#include "ui/Prompter.h"

namespace kirva::ui {

namespace {

ExceptionHandler& installed() {
    static ExceptionHandler handler;
    return handler;
}

void plainMessage(const std::exception& error) {
    showMessage(QString::fromStdString(error.what()), MessageIcon::Critical);
}

void handle(const std::exception& error) noexcept {
    try {
        if (installed())
            installed()(error);
        else
            plainMessage(error);
        // Without this return, an error already shown would be shown again by the fallback below.
        return;
    } catch (const std::exception& handlerFailure) {
        qWarning("kirva: o tratamento do erro falhou: %s", handlerFailure.what());
    } catch (...) {
        qWarning("kirva: o tratamento do erro falhou");
    }
    try {
        plainMessage(error);
    } catch (...) {
        qCritical("kirva: erro não exibido: %s", error.what());
    }
}

}  // namespace

void setExceptionHandler(ExceptionHandler handler) { installed() = std::move(handler); }

bool hasCustomExceptionHandler() { return static_cast<bool>(installed()); }

void handleException(std::exception_ptr error) noexcept {
    try {
        std::rethrow_exception(error);
    } catch (const db::Abort&) {
        // The silent abort: the operation stopped on purpose, nothing to show.
    } catch (const std::exception& e) {
        handle(e);
    } catch (...) {
        // Handlers take a std::exception, so anything else that was thrown is replaced by one.
        handle(std::runtime_error("Erro desconhecido"));
    }
}

}  // namespace kirva::ui
