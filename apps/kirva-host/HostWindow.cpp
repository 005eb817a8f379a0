/*
 * Builds a small window whose button runs the callback given at construction. Closing it is
 * accepted first and then announced by a signal, so a caller waiting in an event loop can leave
 * it.
 */
#include "HostWindow.h"

#include <QCloseEvent>
#include <QVBoxLayout>

HostWindow::HostWindow(std::function<void()> openOverview) {
    setObjectName("KirvaHost");
    setWindowTitle(QString::fromUtf8("Kirva - Controle de Produção"));
    B_AbrirPreEtiqueta = new QPushButton(QString::fromUtf8("Abrir Pré Etiqueta"), this);
    B_AbrirPreEtiqueta->setObjectName("B_AbrirPreEtiqueta");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(B_AbrirPreEtiqueta);
    connect(B_AbrirPreEtiqueta, &QPushButton::clicked, this, [open = std::move(openOverview)] { open(); });
}

void HostWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    emit closed();
}
