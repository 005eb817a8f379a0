// Marks the carcass slaughter records of a label's tag as printed; for a
// second copy, the records already printed are marked as second copies.
// Errors go back to the print job that called it.

#include "db/Query.h"
#include "engine/TGeraEtiquetaTesteira.h"

namespace kirva::engine {

namespace {

const char* const kLabelRecords =
    " where SUBSTR(CRACHA,1,4) = SUBSTR(:CRACHA,1,4)\n"
    "   and DATA_ABATE = :DATA_ABATE\n"
    "   and CODIGO_EMPRESA = :CODIGO_EMPRESA";

db::Query labelRecords(const std::string& alias, const std::string& sql, const TEtiqueta& e) {
    db::Query q(alias);
    q.setSql(sql);
    q.bindString("CRACHA", e.cracha);
    q.bind("DATA_ABATE", db::ParamType::Date, e.dataAbate);
    q.bind("CODIGO_EMPRESA", db::ParamType::Float, e.codigoEmpresa);
    return q;
}

void markPrinted(const std::string& alias, const TEtiqueta& e) {
    labelRecords(alias, std::string("update KIRVA_PEC.REGISTRO_ABATE set IMPRIMIU = 1\n") + kLabelRecords, e)
        .execute();
}

}  // namespace

void TGeraEtiquetaTesteira::marcarRegistroAbate(TEtiqueta copia) {
    if (!copia.seta2ViaImpressa) {
        markPrinted(dataBaseNameThread_, copia);
        return;
    }
    db::Query printedRows =
        labelRecords(dataBaseNameThread_,
                     std::string("select count(*) impressos from KIRVA_PEC.REGISTRO_ABATE\n") +
                         kLabelRecords + "\n   and NVL(IMPRIMIU,0) = 1",
                     copia);
    printedRows.open();
    if (printedRows.field("impressos").asDouble() == 0) {
        markPrinted(dataBaseNameThread_, copia);
        return;
    }
    labelRecords(
        dataBaseNameThread_,
        std::string(
            "update KIRVA_PEC.REGISTRO_ABATE set SEGUNDA_VIA = 1, USUARIO_SEGUNDA_VIA = TRIM(USER)\n") +
            kLabelRecords + "\n   and NVL(IMPRIMIU,0) = 1",
        copia)
        .execute();
}

}  // namespace kirva::engine
