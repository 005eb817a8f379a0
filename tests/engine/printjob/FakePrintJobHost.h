#pragma once
// The engine as the print job sees it, recording what the job asks of it:
// messages, undo reasons, the outcome, slaughter marks and the direct-send mode.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/PrintJobHost.h"

namespace kirva::engine::printjob_test {

struct Mensagem {
    std::string texto;
    int fonte = 0;
    bool som = false;
};

class FakePrintJobHost : public PrintJobHost {
public:
    TEtiqueta& etiqueta() override { return request; }
    const std::string& dataBaseNameThread() const override { return alias; }
    bool impressaoDll() const override { return directSend; }
    void setImpressaoDll(bool on) override {
        directSend = on;
        directSendChanges.push_back(on);
    }
    std::int32_t quantidadeEtiquetasInternas() const override { return internas; }
    void setEtiquetaImpressa(bool printed) override { etiquetaImpressa = printed; }
    void mostrarMensagem(const std::string& texto, int fonte, bool som) override {
        mensagens.push_back({texto, fonte, som});
    }
    void cancelarImpressao(const std::string& motivo) override { motivos.push_back(motivo); }
    void labelPartlyOut() override { partlyOut = true; }
    void marcarRegistroAbate(TEtiqueta copia) override {
        crachasMarcados.push_back(copia.cracha);
        if (onMarcar) onMarcar();
    }

    TEtiqueta request;
    std::string alias = "Data_Base";
    std::int32_t internas = 0;
    bool directSend = false;
    std::vector<bool> directSendChanges;
    std::optional<bool> etiquetaImpressa;
    std::vector<Mensagem> mensagens;
    std::vector<std::string> motivos;
    bool partlyOut = false;
    std::vector<std::string> crachasMarcados;
    // Runs inside marcarRegistroAbate: the last moment the label file exists.
    std::function<void()> onMarcar;
};

}  // namespace kirva::engine::printjob_test
