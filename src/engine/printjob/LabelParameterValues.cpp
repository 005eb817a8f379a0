/*
 * Looks up, on demand, the database values one label's parameters need, and keeps them as long as
 * the object lives. The first call fills an optional, and a null result fills it too, so a miss is
 * not queried again. The template and export company getters share one cached line lookup and
 * differ only in how they treat an empty result.
 */
#include "engine/printjob/LabelParameterValues.h"

#include "routines/Kirva.h"
#include "text/Text.h"

namespace kirva::engine {

const db::Value& LabelParameterValues::machine() {
    if (!machine_) {
        const std::string station = text::toUpper(routines::NomeEstacao());
        db::Value machine = db::Value::null();
        for (const std::string& name : routines::stationNames(station)) {
            machine = routines::BuscaValor("KIRVA_PCP.PARAMETRO_BALANCA", "ID_PARAMETRO_BALANCA",
                                           "upper(ESTACAO)", db::Value(name));
            // The first name with a row wins; if none has one, the last null is what gets cached
            // below.
            if (!machine.isNull()) break;
        }
        machine_.emplace(machine);
    }
    return *machine_;
}

const db::Value& LabelParameterValues::lineCompany() {
    if (!lineCompany_) {
        const db::Value line(static_cast<double>(label.idLinhaProducao));
        lineCompany_.emplace(
            routines::BuscaValor("KIRVA_PCP.LINHA_PRODUCAO", "CODIGO_EMPRESA", "ID_LINHA_PRODUCAO", line));
    }
    return *lineCompany_;
}

db::Value LabelParameterValues::templateCompany() {
    return label.idLinhaProducao != 0 ? lineCompany() : label.codigoEmpresa;
}

db::Value LabelParameterValues::exportCompany() {
    if (label.idLinhaProducao != 0 && !lineCompany().asString().empty()) return lineCompany();
    return label.codigoEmpresa;
}

db::Value LabelParameterValues::connectedCompany() {
    // emplace, not assignment: GCC 12 warns of a maybe-uninitialized variant inside the optional
    if (!connectedCompany_) connectedCompany_.emplace(static_cast<double>(routines::EmpresaAtual()));
    return *connectedCompany_;
}

}  // namespace kirva::engine
