#pragma once
// How an engine operation tells the operator something: the label engine
// supplies its synchronised message step, which shows the standard message box
// on the user-interface thread and returns once the operator has closed it.

#include <string>

namespace kirva::printing {

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void mostrarMensagem(const std::string& texto, int tamanhoFonte, bool disparaSomErro) = 0;
};

}  // namespace kirva::printing
