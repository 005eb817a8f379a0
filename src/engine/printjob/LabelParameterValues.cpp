#include "engine/printjob/LabelParameterValues.h"

#include "routines/Kirva.h"
#include "text/Text.h"

namespace kirva::engine {

const db::Value& LabelParameterValues::maquina() {
    if (!maquina_) {
        const std::string estacao = text::toUpper(routines::NomeEstacao());
        db::Value maquina = db::Value::null();
        for (const std::string& nome : routines::nomesEstacao(estacao)) {
            maquina = routines::BuscaValor("KIRVA_PCP.PARAMETRO_BALANCA", "ID_PARAMETRO_BALANCA",
                                           "upper(ESTACAO)", db::Value(nome));
            if (!maquina.isNull()) break;
        }
        maquina_.emplace(maquina);
    }
    return *maquina_;
}

const db::Value& LabelParameterValues::empresaDaLinha() {
    if (!empresaDaLinha_) {
        const db::Value linha(static_cast<double>(etiqueta.idLinhaProducao));
        empresaDaLinha_.emplace(
            routines::BuscaValor("KIRVA_PCP.LINHA_PRODUCAO", "CODIGO_EMPRESA", "ID_LINHA_PRODUCAO", linha));
    }
    return *empresaDaLinha_;
}

db::Value LabelParameterValues::empresaModelo() {
    return etiqueta.idLinhaProducao != 0 ? empresaDaLinha() : etiqueta.codigoEmpresa;
}

db::Value LabelParameterValues::empresaExportacao() {
    if (etiqueta.idLinhaProducao != 0 && !empresaDaLinha().asString().empty()) return empresaDaLinha();
    return etiqueta.codigoEmpresa;
}

db::Value LabelParameterValues::empresaConectada() {
    // emplace, not assignment: GCC 12 warns of a maybe-uninitialized variant inside the optional
    if (!empresaConectada_) empresaConectada_.emplace(static_cast<double>(routines::EmpresaAtual()));
    return *empresaConectada_;
}

}  // namespace kirva::engine
