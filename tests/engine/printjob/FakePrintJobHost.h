#pragma once
// The engine as the print job sees it, recording what the job asks of it:
// messages, undo reasons, the outcome, slaughter marks and the direct-send mode.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/PrintJobHost.h"

namespace kirva::engine::printjob_test {

struct ShownMessage {
    std::string text;
    int font = 0;
    bool sound = false;
};

class FakePrintJobHost : public PrintJobHost {
public:
    TEtiqueta& etiqueta() override { return request; }
    const std::string& dataBaseNameThread() const override { return alias; }
    bool directSend() const override { return directSendOn; }
    void setDirectSend(bool on) override {
        directSendOn = on;
        directSendChanges.push_back(on);
    }
    std::int32_t quantidadeEtiquetasInternas() const override { return internalCount; }
    void setLabelPrinted(bool printed) override { etiquetaImpressa = printed; }
    void mostrarMensagem(const std::string& text, int font, bool sound) override {
        messages.push_back({text, font, sound});
    }
    void cancelarImpressao(const std::string& motivo) override { reasons.push_back(motivo); }
    void labelPartlyOut() override { partlyOut = true; }
    void marcarRegistroAbate(TEtiqueta copia) override {
        markedBadges.push_back(copia.cracha);
        if (onMark) onMark();
    }

    TEtiqueta request;
    std::string alias = "Data_Base";
    std::int32_t internalCount = 0;
    bool directSendOn = false;
    std::vector<bool> directSendChanges;
    std::optional<bool> etiquetaImpressa;
    std::vector<ShownMessage> messages;
    std::vector<std::string> reasons;
    bool partlyOut = false;
    std::vector<std::string> markedBadges;
    // Runs inside marcarRegistroAbate: the last moment the label file exists.
    std::function<void()> onMark;
};

}  // namespace kirva::engine::printjob_test
