#pragma once
// Word classes the rewriter needs: SQL keywords that never start an operand,
// and the kirva schemas whose objects the backends name differently.

#include <string_view>

namespace kirva::db::dialect {

// SELECT, FROM, AND, AS ... : words that end an expression or an operand list.
bool isKeyword(std::string_view upperWord);
// Keywords Oracle does not reserve that never end an expression (BEGIN, LEFT,
// WHEN ...): one after an operand at the end of a select item is its alias.
bool isUnreservedKeyword(std::string_view upperWord);
// Words that end a select list (FROM, WHERE, UNION ...).
bool endsSelectList(std::string_view upperWord);
// kirva, kirva_pcp, kirva_ven, kirva_fis, kirva_pec, kirva_mat.
bool isKirvaSchema(std::string_view upperWord);
// Package members named v_... are package variables, all others routines.
bool isPackageVariableName(std::string_view upperMember);

}  // namespace kirva::db::dialect
