/*
 * Passes an engine message on to the message box, turning its UTF-8 text into a QString and
 * leaving the rest unchanged.
 */
#include "host/StandardMessagePresenter.h"

#include <QString>

#include "data/dialogs/TF_MensagemPadrao.h"

namespace kirva::host {

void StandardMessagePresenter::showStandardMessage(const std::string& texto, int tamanhoFonte,
                                                   bool disparaSomErro) {
    data::MostraMensagemPadrao(QString::fromStdString(texto), tamanhoFonte, disparaSomErro);
}

}  // namespace kirva::host
