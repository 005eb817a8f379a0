// The demo companies, the session user's grants and the workstation's settings.

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "schema/DemoLogo.h"
#include "schema/DemoPlantSteps.h"
#include "text/Text.h"

namespace kirva::schema::demo {

namespace {

// The name the library looks scale settings up by: the remote-desktop client's
// name when there is a sensible one, else this computer's name (15 characters).
std::string workstationName() {
    // getenv returns null when the variable is not set, and a std::string must not be built from
    // null. The empty string then fails the length test below and leads to the host name.
    const char* client = std::getenv("ClientName");
    std::string name = client ? client : "";
    // The tests run before upper-casing, so "Console" is matched in exactly this spelling. A name
    // of three characters or fewer also falls back to the host name.
    if (name.size() < 4 || name == "Console" || name.find('?') != std::string::npos) {
        // The buffer starts as zeros and gethostname is told of only 15 bytes, so the last byte
        // stays a terminator even if the call fills the rest without writing one. If the call
        // fails, the name becomes empty.
        char host[16] = {};
        if (gethostname(host, sizeof host - 1) != 0) host[0] = 0;
        name = host;
    }
    return text::toUpper(name);
}

// Every company is inserted as active and in the state "SC". The logo column is added only on
// request, so for other companies the insert does not mention it at all.
void addCompany(DemoWriter& w, double codigo, const char* razaoSocial, const char* fantasia, const char* cnpj,
                const char* sif, const char* city, bool withLogo) {
    std::vector<Column> columns = {number("codigo_empresa", codigo),
                                   text("razao_social", razaoSocial),
                                   text("nome_fantasia", fantasia),
                                   text("cnpj", cnpj),
                                   text("sif", sif),
                                   text("cidade", city),
                                   text("uf", "SC"),
                                   number("ativa", 1)};
    if (withLogo) columns.push_back(blob("logotipo", demoLogoBitmap()));
    w.insert("kirva_fis.empresa", columns);
}

}  // namespace

// Has to run before addStationSettings and addLines, which read the company number set here.
// Company 2 is not kept in ids: addLines names it by its literal number, so the two must agree.
void addCompanies(DemoWriter& w, DemoPlantIds& ids) {
    ids.company = 1;
    addCompany(w, 1, "Frigorífico Kirva Demonstração Ltda", "Kirva Carnes", "12.345.678/0001-90", "1234",
               "Chapecó", true);
    // A second company the demo user is not granted: its data stays out of the screens.
    addCompany(w, 2, "Kirva Carnes Filial Norte Ltda", "Kirva Norte", "12.345.678/0002-71", "4321", "Xanxerê",
               false);
    // This single grant is what separates the two companies for the demo user; company 2 gets
    // none.
    w.insert("kirva.usuario_empresa", {text("usuario", w.user()), number("codigo_empresa", ids.company)});
    // Storeroom 1 is the one addLines writes as the production storeroom of its lines, so its
    // number cannot change here alone.
    w.insert("kirva_mat.almoxarifado",
             {number("codigo_almoxarifado", 1), number("codigo_empresa", ids.company),
              text("descricao", "Câmara de Resfriados")});
    w.insert("kirva_mat.almoxarifado",
             {number("codigo_almoxarifado", 2), number("codigo_empresa", ids.company),
              text("descricao", "Túnel de Congelamento")});
    w.insert("kirva_mat.parametro_materiais",
             {number("codigo_empresa", ids.company), number("dias_futuros_estoque", 2)});
}

// Gives three stations one printer resolution each, so every template size has a station that
// selects it. The codes "1", "2" and "3" stand for 203, 300 and 600 dpi, as the descriptions say,
// and are stored as text. The first row carries this computer's own name. ids.company must already
// be set.
void addStationSettings(DemoWriter& w, DemoPlantIds& ids) {
    struct Station {
        std::string station;
        const char* resolution;
        const char* description;
    } stations[] = {
        {workstationName(), "1", "Esta estação: impressora Zebra 203 dpi"},
        {"BALANCA-300DPI", "2", "Balança da embalagem: impressora Zebra 300 dpi"},
        {"BALANCA-600DPI", "3", "Balança da expedição: impressora Zebra 600 dpi"},
    };
    for (const auto& s : stations)
        w.insert("kirva_pcp.parametro_balanca",
                 {number("id_parametro_balanca", w.next("kirva_pcp.sq_parametro_balanca")),
                  number("codigo_empresa", ids.company), text("estacao", s.station),
                  text("resolucao_impressora_zebra", s.resolution), text("descricao", s.description)});
    // The id is the literal 1 and not a sequence value, unlike the other settings rows here, so
    // this insert is meant for a table without that row.
    w.insert("kirva_pcp.parametro_numero_etiqueta",
             {number("id_parametro_numero_etiqueta", 1), number("codigo_empresa", ids.company),
              text("formato_numero_caixa", "00000000"), number("imprime_empresa", 0)});
    const auto day = w.today().parts();
    // Year 2025, month 3, day 7 gives 250000 + 300 + 7 = 250307. Being a number, it loses a
    // leading zero: the same day of 2005 gives 50307.
    const double lot = (day.year % 100) * 10000 + day.month * 100 + day.day;  // YYMMDD
    w.insert("kirva_pcp.parametro_lote",
             {number("id_parametro_lote", w.next("kirva_pcp.sq_parametro_lote")),
              number("codigo_empresa", ids.company), number("numero_lote", lot),
              dateTime("data_lote", w.today()), text("descricao", "Lote de produção do dia")});
}

}  // namespace kirva::schema::demo
