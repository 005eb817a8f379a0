#pragma once
// The statements of the product pre-label screen, in the system's Oracle
// dialect (the connection rewrites them for its backend).

#include <string>

namespace kirva::prelabel::statements {

// MainTable: the products programmed for a line and day, with the suggested
// number of pre-labels (programmed quantity plus the margin, rounded half away
// from zero). Parameters: margem, id_linha_producao, data_programacao, id_tabela_pcp (0: every order).
const std::string& productList();
// Q_OP: the open production orders of a programming date (parameter DATA).
const std::string& productionOrders();
// Q_QtdePecas: the pieces rows of one product and date, and its apply statements.
const std::string& pieces();
const std::string& piecesInsert();
const std::string& piecesUpdate();
const std::string& piecesDelete();
// Copies the piece sizes of the product's latest earlier date to this date, with 0 labels.
const std::string& copyPiecesForward();
// Sets the label counts of every other date of the product to 0.
const std::string& resetOtherDates();
// Q_Layout: the layout row (id, language, active).
const std::string& layout();
// The alphanumeric id the database derives from a numeric id.
const std::string& alphanumericId();
// One pre-label row.
const std::string& insertPreLabel();

}  // namespace kirva::prelabel::statements
