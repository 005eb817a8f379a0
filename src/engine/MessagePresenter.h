#pragma once
// Shows an operator message of the engine: the plug-in wires it to the standard
// message box (MostraMensagemPadrao), the headless runner prints it. Called on
// the user-interface thread (inside a synchronised step); returns once the
// operator has closed the message.

#include <string>

namespace kirva::engine {

class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    virtual void showStandardMessage(const std::string& texto, int tamanhoFonte, bool disparaSomErro) = 0;
};

}  // namespace kirva::engine
