#pragma once
// The engine's operator messages shown in the standard message box
// (MostraMensagemPadrao), on the user-interface thread.

#include "engine/MessagePresenter.h"

namespace kirva::host {

class StandardMessagePresenter : public engine::MessagePresenter {
public:
    void showStandardMessage(const std::string& texto, int tamanhoFonte, bool disparaSomErro) override;
};

}  // namespace kirva::host
