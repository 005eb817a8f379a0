/*
 * Polls the application's top-level windows on a timer until the wanted one is visible, lets it
 * settle, saves its picture as a PNG and closes it. If the time runs out first, the active modal
 * window is closed instead. Both endings run the optional callback, and only a picture that was
 * really written sets the saved flag.
 */
#include "ScreenshotTaker.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>
#include <cstdio>

namespace {
constexpr int kPollMs = 100;
constexpr int kSettleMs = 500;  // the first paint and the list's refresh
}  // namespace

ScreenshotTaker::ScreenshotTaker(std::string file, std::function<void()> done, int timeoutMs)
    : file_(std::move(file)), done_(std::move(done)), timeoutMs_(timeoutMs) {
    connect(&poll_, &QTimer::timeout, this, &ScreenshotTaker::poll);
    poll_.start(kPollMs);
}

void ScreenshotTaker::poll() {
    if (capturing_) return;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "F_PreEtiqueta" && widget->isVisible()) {
            capturing_ = true;
            poll_.stop();
            // The widget is the timer's context, so if it is destroyed during the wait, the
            // capture is dropped and does not run on a dead pointer.
            QTimer::singleShot(kSettleMs, widget, [this, widget] { capture(widget); });
            return;
        }
    }
    // Time is counted in ticks: at 100 ms each, the default 60000 ms is used up at the 600th tick
    // without a window.
    waitedMs_ += kPollMs;
    if (waitedMs_ >= timeoutMs_) giveUp();
}

void ScreenshotTaker::capture(QWidget* overview) {
    saved_ = overview->grab().save(QString::fromStdString(file_), "PNG");
    if (saved_)
        std::printf("screenshot: %s\n", file_.c_str());
    else
        std::fprintf(stderr, "kirva-host: não foi possível gravar %s\n", file_.c_str());
    std::fflush(stdout);
    overview->close();
    if (done_) done_();
}

void ScreenshotTaker::giveUp() {
    poll_.stop();
    std::fprintf(stderr, "kirva-host: a pré-etiqueta não apareceu em %d ms\n", timeoutMs_);
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    if (done_) done_();
}
