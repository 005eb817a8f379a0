#include "printing/labels/TemplateFill.h"

namespace kirva::printing {

TemplateFill::TemplateFill(std::string_view modelo, std::vector<std::string> rotulos)
    : modelo_(modelo), rotulos_(std::move(rotulos)), simples_(ModeloTokenizado::preparar(modelo_, rotulos_)) {
    if (!simples_) geral_.emplace(modelo_, rotulos_);
}

std::string TemplateFill::preencher(const std::vector<db::Value>& linha) const {
    if (geral_) return geral_->preencher(linha);
    if (auto texto = simples_->preencher(linha)) return std::move(*texto);
    return ColunaAColuna(modelo_, rotulos_).preencher(linha);  // this row's values bring a "<"
}

}  // namespace kirva::printing
