#pragma once
// The database utility routines of module U_KIRVA: the same few questions every
// part of the library asks (server clock, next sequence value, current company,
// one looked-up value, company name and logo, workstation name, the host's
// session parameters) and two pure conversions. Each routine runs one statement
// on its own short-lived query over the alias "Data_Base" and frees it on every
// path. Failures are exceptions carrying the database's message, except where
// a routine says otherwise.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/Query.h"
#include "db/Value.h"

namespace kirva::routines {

// A failure with a message for the operator, in Portuguese.
class KirvaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The server's date and time (SYSDATE).
db::TDateTime DataHoraServidor();

// The next value of a sequence; any failure becomes "Sequence <name> não existe!".
double ProximoSequencial(const std::string& sequenceName);

// The session's current company.
int EmpresaAtual();

// A value the extra condition of BuscaValor names as :name; bound with its type.
struct ConditionParameter {
    std::string name;
    db::ParamType type;
    db::Value value;
};

// The first column of the first row of "SELECT field FROM table WHERE keyField = :1"
// [AND (extraCondition)], the key bound as text; null when no row. Table, field,
// key field and condition are program constants, never text typed by a user nor
// a value: a value the condition needs is one of its parameters.
db::Value BuscaValor(const std::string& table, const std::string& field, const std::string& keyField,
                     const db::Value& keyValue, const std::string& extraCondition = {},
                     const std::vector<ConditionParameter>& conditionParameters = {});

// "<Todas>" for 0 or less; else the company's name with a-z upper-cased; "" when unknown.
std::string NomeEmpresa(double companyCode);

// The stored logo (bitmap bytes) of the current company; none when missing or on any failure.
std::optional<db::Blob> LogotipoEmpresa();

// The workstation's name: the remote-desktop client name when usable, else the
// computer's whole name; a-z upper-cased.
std::string NomeEstacao();

// A Windows computer name holds at most 15 characters: a station registered
// from one carries the first 15 of the name this machine reports.
constexpr std::size_t kWindowsStationNameLength = 15;
// The names a station's settings may be registered under, best first: the name
// itself, then its first 15 characters when it is longer.
std::vector<std::string> stationNames(const std::string& station);

// Records that the layout was used now, on the database the caller names.
void RegistraUsoLayout(const std::string& databaseName, double layoutId);

// The host's session parameter rows as "NAME=value" lines (rows read, then deleted).
std::string ParametrosSessao();

// Hexadecimal digits, two per byte, read as UTF-16 little-endian text; the result in UTF-8.
// Conversion stops at the first character that is not a hexadecimal digit.
std::string HexParaTexto(const std::string& hex);

// A copy of whenTrue or whenFalse.
db::Value Iif(const db::Value& condition, const db::Value& whenTrue, const db::Value& whenFalse);

}  // namespace kirva::routines
