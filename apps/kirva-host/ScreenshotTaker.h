#pragma once
// --screenshot: waits for the first visible overview (the top-level window
// named F_PreEtiqueta), lets it settle, saves its picture, then closes it (a
// modal overview then returns from Ex_F_PreEtiqueta) and calls `done`. When
// no overview shows within the time allowed, whatever modal window is up
// (a clock warning, an error) is closed instead and the picture counts as failed.

#include <QObject>
#include <QTimer>
#include <functional>
#include <string>

class ScreenshotTaker : public QObject {
    Q_OBJECT
public:
    ScreenshotTaker(std::string file, std::function<void()> done, int timeoutMs = 60000);

    bool saved() const { return saved_; }

private:
    void poll();
    void capture(QWidget* overview);
    void giveUp();

    std::string file_;
    std::function<void()> done_;
    QTimer poll_;
    int waitedMs_ = 0;
    int timeoutMs_;
    bool capturing_ = false;
    bool saved_ = false;
};
