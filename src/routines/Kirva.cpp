/*
 * Small lookups the rest of the program shares: server time, sequence numbers, company data,
 * layout use and session parameters from the database, and the workstation's name from the
 * environment or host. The database routines open a query of their own for each call and mostly
 * let its errors through. ProximoSequencial rewords most failures as KirvaError, and
 * LogotipoEmpresa reports them and goes on without a logo.
 */
#include "routines/Kirva.h"

#include <limits.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "db/DbError.h"
#include "db/Query.h"
#include "db/Swallowed.h"
#include "text/Text.h"

namespace kirva::routines {

namespace {

const char* kAlias = "Data_Base";

}  // namespace

db::TDateTime DataHoraServidor() {
    db::Query q(kAlias);
    q.setSql("SELECT SYSDATE \"Data\" FROM DUAL");
    q.open();
    return q.field("Data").asDateTime();
}

// Each successful call uses up a number: Oracle does not give a NEXTVAL back on rollback, so gaps
// are normal.
double ProximoSequencial(const std::string& sequenceName) {
    const std::string name = text::trimmed(sequenceName, " ");
    try {
        db::Query q(kAlias);
        q.setSql("SELECT " + name + ".NEXTVAL SEQUENCIAL FROM DUAL");
        q.open();
        return q.field("SEQUENCIAL").asDouble();
    } catch (const db::DbError& e) {
        // A busy database or a lost server is that, not a missing sequence.
        if (e.category() == db::ErrorCategory::Busy || e.category() == db::ErrorCategory::Connection) throw;
        throw KirvaError("Sequence " + name + " não existe!");
    } catch (const std::exception&) {
        throw KirvaError("Sequence " + name + " não existe!");
    }
}

int EmpresaAtual() {
    db::Query q(kAlias);
    q.setSql("select KIRVA.PKG_KIRVA.Get_Empresa EMPRESA from dual");
    q.open();
    return static_cast<int>(q.field("EMPRESA").asInteger());
}

// Table, field and condition become part of the SQL text; only the values are bound.
// BuscaValor("T", "NAME", "ID", 7, "A = :a") runs SELECT NAME FROM T WHERE ID = :1 AND (A = :a).
// Returns the first row's value, or null when no row matches, which looks the same as a stored
// null.
db::Value BuscaValor(const std::string& table, const std::string& field, const std::string& keyField,
                     const db::Value& keyValue, const std::string& extraCondition,
                     const std::vector<ConditionParameter>& conditionParameters) {
    db::Query q("data_base");
    q.addLine("SELECT " + field + " FROM " + table + " WHERE " + keyField + " = :1");
    // The parentheses keep an OR inside the extra condition from escaping the key test.
    if (!extraCondition.empty()) q.addLine("AND (" + extraCondition + ")");
    q.bindString("1", keyValue.asString());
    for (const ConditionParameter& p : conditionParameters) q.bind(p.name, p.type, p.value);
    q.open();
    if (q.eof()) return db::Value::null();
    return q.field(std::size_t{0});
}

std::string NomeEmpresa(double companyCode) {
    // Zero and negative codes stand for all companies and need no query.
    if (companyCode <= 0) return "<Todas>";
    db::Query q(kAlias);
    q.setSql("select RAZAO_SOCIAL NOME from KIRVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa");
    q.bindFloat("empresa", companyCode);
    q.open();
    return text::toUpper(q.field("NOME").asString());
}

std::optional<db::Blob> LogotipoEmpresa() {
    try {
        db::Query q(kAlias);
        q.addLine("SELECT LOGOTIPO FROM KIRVA_FIS.EMPRESA");
        q.addLine(" WHERE CODIGO_EMPRESA = KIRVA.PKG_KIRVA.GET_EMPRESA");
        q.open();
        // A missing row, a null column and an empty image all come back as nullopt, so a returned
        // logo has at least one byte.
        if (q.eof() || q.field("LOGOTIPO").isNull()) return std::nullopt;
        db::Blob bytes = q.field("LOGOTIPO").asBlob();
        if (bytes.empty()) return std::nullopt;
        return bytes;
    } catch (const std::exception& error) {
        db::reportSwallowed("company logo", error);
        return std::nullopt;  // a report without a logo is better than no report
    }
}

std::string NomeEstacao() {
    const char* client = std::getenv("ClientName");
    const std::string value = text::trimmed(client ? client : "", " ");
    // The length counts bytes: "PC1" is too short and gives way to the host name, while "PC01" is
    // kept. The names are compared before upper-casing, so only these exact spellings are refused.
    const bool unusable = value.empty() || value == "Console" || value == "MS Sans Serif" ||
                          value.size() < 4 || value.find('?') != std::string::npos ||
                          value.find("\xC3\xBF") != std::string::npos;  // "ÿ": a name that failed conversion
    if (!unusable) return text::toUpper(value);
    // The whole computer name, however long: a 15-character buffer (a Windows
    // computer name's limit) made gethostname fail on longer Linux host names.
    std::string buffer(static_cast<std::size_t>(HOST_NAME_MAX) + 1, '\0');
    // The size passed leaves the last zero byte untouched, so c_str() ends inside the buffer even
    // if the name was cut. On failure the station name is empty.
    if (gethostname(buffer.data(), buffer.size() - 1) != 0) buffer[0] = '\0';
    return text::toUpper(buffer.c_str());
}

// The full name comes first; a shortened one follows only when the name exceeds the Windows limit,
// so the list has one or two entries.
std::vector<std::string> stationNames(const std::string& station) {
    std::vector<std::string> names{station};
    if (station.size() > kWindowsStationNameLength)
        names.push_back(station.substr(0, kWindowsStationNameLength));
    return names;
}

// Runs on the database the caller names, not on kAlias.
void RegistraUsoLayout(const std::string& databaseName, double layoutId) {
    db::Query q(databaseName);
    q.addLine(" begin ");
    q.addLine("   kirva_ven.pkg_layout_exp.setar_data_utilizacao(:id_layout_exp); ");
    q.addLine(" end; ");
    q.bindFloat("ID_LAYOUT_EXP", layoutId);
    q.execute();
}

// Reading consumes the parameters: the rows are deleted afterwards, so a second call returns an
// empty text unless new ones were stored. A row "*BDE*LANG" with value "PT" becomes the line
// "LANG=PT".
std::string ParametrosSessao() {
    std::string lines;
    {
        db::Query q("data_base");
        q.setSql("select * from kirva.kirva_session where name like '*BDE*%' order by n_value");
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            std::string name = q.field("NAME").asString();
            // Searches from the start after each removal, so a marker formed by the removal goes
            // too: "*BD*BDE*E*X" becomes "*BDE*X", then "X".
            for (auto at = name.find("*BDE*"); at != std::string::npos; at = name.find("*BDE*"))
                name.erase(at, 5);
            if (!lines.empty()) lines += "\n";
            lines += name + "=" + q.field("C_VALUE").asString();
        }
    }
    // The block above has ended, so the reading query is destroyed before its rows are deleted.
    db::Query del("data_base");
    del.setSql("delete kirva.kirva_session where name like '*BDE*%'");
    del.execute();
    return lines;
}

}  // namespace kirva::routines
