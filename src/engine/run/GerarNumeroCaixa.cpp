// Box numbering: the next value of the box-number sequence, formatted with the
// numbering mask of the company that owns the production line, with the plant
// code appended when the company asks for it. A failure yields "" and keeps
// its reason for the operator's message.

#include <charconv>
#include <stdexcept>

#include "db/Query.h"
#include "db/Swallowed.h"
#include "engine/NumberMask.h"
#include "engine/TGeraEtiquetaTesteira.h"
#include "routines/Kirva.h"
#include "text/Text.h"

namespace kirva::engine {

namespace {

struct NumberingParameters {
    std::string mask;
    double printsCompany = 0;
};

// The plant code as a number: decimal text, independent of the process locale;
// blanks around it (a padded column, " 7") do not count.
double plantCodeNumber(const std::string& raw) {
    const std::string text = text::trimmed(raw);
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (text.empty() || error != std::errc() || stop != end)
        throw std::invalid_argument("'" + text + "' não é um número válido");
    return value;
}

NumberingParameters readParameters(const std::string& alias, const db::Value& empresa) {
    db::Query q(alias);
    q.setSql(
        "select p.*, e.sif, p.imprime_empresa\n"
        "  from kirva_pcp.parametro_numero_etiqueta p, kirva_fis.empresa e\n"
        " where p.codigo_empresa = e.codigo_empresa\n"
        "   and e.codigo_empresa = :codigo_empresa");
    q.bind("codigo_empresa", db::ParamType::Float, empresa);
    q.open();
    NumberingParameters parameters;
    if (q.eof()) return parameters;
    parameters.mask = q.field("formato_numero_caixa").asString();
    const db::Value& printsCompanyField = q.field("imprime_empresa");
    parameters.printsCompany = printsCompanyField.isNull() ? 0 : printsCompanyField.asDouble();
    return parameters;
}

}  // namespace

std::string TGeraEtiquetaTesteira::gerarNumeroCaixa() {
    const double lineId = static_cast<double>(etiqueta_.idLinhaProducao);
    try {
        db::Query q(dataBaseNameThread_);
        q.setSql(
            "select lp.codigo_fabrica from kirva_pcp.linha_producao lp\n"
            " where lp.id_linha_producao = :id_linha_producao");
        q.bindFloat("id_linha_producao", lineId);
        q.open();
        etiqueta_.codigoFabricaCodBar = q.eof() ? std::string() : q.field("codigo_fabrica").asString();
    } catch (...) {
        // The plant code the request brought stays.
        db::reportSwallowed("box number: codigo_fabrica", std::current_exception());
    }
    try {
        const db::Value empresa = routines::BuscaValor("KIRVA_PCP.LINHA_PRODUCAO", "CODIGO_EMPRESA",
                                                       "ID_LINHA_PRODUCAO", db::Value(lineId));
        const NumberingParameters parameters = readParameters(dataBaseNameThread_, empresa);
        const double sequence = routines::ProximoSequencial("KIRVA_PCP.SQ_NUMERO_CAIXA");
        std::string numero =
            formatNumberMask(sequence, parameters.mask.empty() ? "00000000" : parameters.mask);
        if (parameters.printsCompany == 1)
            numero += formatNumberMask(plantCodeNumber(etiqueta_.codigoFabricaCodBar), "000");
        boxNumberError_.clear();
        return numero;
    } catch (const std::exception& error) {
        boxNumberError_ = error.what();
        return "";
    } catch (...) {
        boxNumberError_ = "erro desconhecido";
        return "";
    }
}

}  // namespace kirva::engine
