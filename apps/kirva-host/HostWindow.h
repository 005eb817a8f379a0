#pragma once
// The small window of a non-modal host: one button opens another overview
// (each click a new screen); closing the window ends the host's session.

#include <QPushButton>
#include <QWidget>
#include <functional>

class HostWindow : public QWidget {
    Q_OBJECT
public:
    explicit HostWindow(std::function<void()> openOverview);

    QPushButton* B_AbrirPreEtiqueta;

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
};
