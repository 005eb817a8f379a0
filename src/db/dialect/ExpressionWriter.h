#pragma once
// Writes the backend text of a run of nodes: names of the kirva schemas,
// packages and sequences, SYSDATE and USER, the Oracle built-ins, || and date
// arithmetic, and the labels of select items the rewrite would otherwise change.
// Blanks, comments, literals and parameters come out as they went in.

#include <optional>
#include <string>

#include "db/dialect/Spelling.h"
#include "db/dialect/SyntaxTree.h"

namespace kirva::db::dialect {

class ExpressionWriter {
public:
    explicit ExpressionWriter(const Spelling& spelling) : spelling_(spelling) {}

    std::string write(const Nodes& nodes, Range range) const;
    // A routine called as a block statement ("pkg.routine(args)" or without the
    // parentheses), always written with its argument list.
    std::string writeCall(const Nodes& nodes, Range range) const;
    // The package variable named by exactly the nodes of `range`, if they name one.
    std::optional<PackageMember> packageVariable(const Nodes& nodes, Range range) const;

private:
    // Where a name stands: an expression, the table after INTO (a column list
    // may follow), or a source of FROM / JOIN (a sub-select may need an alias).
    enum class Position { Expression, TableName, Source };
    struct Piece {
        std::string text;
        bool isDate = false;
        bool isNumber = false;  // visibly a number: a literal, COUNT(...), seq.NEXTVAL ...
        bool isParameter = false;
    };
    struct Chain {
        std::vector<std::string> parts;  // as written
        std::vector<std::string> upper;
        bool allWords = true;  // no quoted part
        std::size_t end = 0;   // one past the last part
    };

    std::size_t writeSelect(const Nodes& nodes, std::size_t select, std::size_t end, std::string& out) const;
    std::string writeSelectItem(const Nodes& nodes, Range item) const;
    std::size_t writeExpression(const Nodes& nodes, std::size_t begin, std::size_t end, Position position,
                                std::string& out) const;
    std::string composeExpression(const std::vector<Piece>& pieces, const std::vector<std::string>& ops,
                                  const std::vector<std::string>& gaps) const;
    std::size_t parsePrimary(const Nodes& nodes, std::size_t begin, std::size_t end, Position position,
                             bool forceCall, Piece& piece) const;
    std::string writeDerivedTable(const Nodes& nodes, std::size_t group, std::size_t end) const;
    // Source text with quoted names spelled for the backend.
    std::string writeVerbatim(const Nodes& nodes, Range range) const;
    std::size_t parseCase(const Nodes& nodes, std::size_t begin, std::size_t end, Piece& piece) const;
    std::string writeChain(const Nodes& nodes, const Chain& chain, std::size_t begin, const Node* call,
                           const std::string& gapBeforeCall, bool forceCall) const;
    std::string writeBuiltin(const Chain& chain, const Node& call, const std::string& gap) const;
    std::string writeGroup(const Node& group) const;
    std::vector<std::string> writeArgs(const Node& group) const;
    bool trimWithFrom(const std::string& name, const Node& group, std::string& out) const;

    const Spelling& spelling_;
};

}  // namespace kirva::db::dialect
