#include "prelabel/overview/TF_PreEtiqueta.h"

namespace kirva::prelabel {

namespace {
TF_PreEtiqueta* currentOverview = nullptr;
}

TF_PreEtiqueta::TF_PreEtiqueta(QWidget* parent) : TF_Global_Form5(parent) {
    setObjectName("F_PreEtiqueta");
    retranslateUi();
}

TF_PreEtiqueta::~TF_PreEtiqueta() {
    if (currentOverview == this) currentOverview = nullptr;
}

TF_PreEtiqueta* TF_PreEtiqueta::current() { return currentOverview; }

void TF_PreEtiqueta::setCurrent(TF_PreEtiqueta* screen) { currentOverview = screen; }

void TF_PreEtiqueta::retranslateUi() {
    TF_Global_Form5::retranslateUi();
    setWindowTitle(tr("Pré Etiqueta"));
}

void TF_PreEtiqueta::FormShow() {
    TF_Global_Form5::FormShow();
    if (TF_PreEtiqueta* overview = current()) overview->resize(670, overview->height());
    setWindowState(windowState() | Qt::WindowMaximized);
}

PreLabelLine TF_PreEtiqueta::linhaAtual() const { return {}; }

db::Value TF_PreEtiqueta::campoLinha(const std::string&) const { return db::Value::null(); }

std::string TF_PreEtiqueta::portaImpressora() const { return {}; }

void TF_PreEtiqueta::atualizarVisaoGeral() {}

}  // namespace kirva::prelabel
