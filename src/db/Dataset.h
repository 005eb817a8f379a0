#pragma once
// What a screen holds: a query's rows in memory with a current row, the
// browse/edit/insert states, the events screens hook into, and cached updates
// that reach the database only when applied, through apply statements whose
// parameters are the column labels (:COL new value, :OLD_COL value as read).
// A dataset without apply statements is a local working copy.
// Used from the user-interface thread; the engine refreshes it through a
// synchronised step.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/Query.h"

namespace kirva::db {

enum class DatasetState { Inactive, Browse, Edit, Insert };

struct ApplyStatements {
    std::string insertSql;
    std::string modifySql;
    std::string deleteSql;
};

class Dataset {
public:
    explicit Dataset(std::shared_ptr<Connection> connection);
    explicit Dataset(const std::string& databaseAlias);

    Query& query() { return query_; }
    void open();
    void close();
    void refresh();  // reopen, keeping the current row position where possible
    bool active() const { return state_ != DatasetState::Inactive; }
    DatasetState state() const { return state_; }

    // Navigation (each move posts a pending edit first, as grids do).
    void first();
    void last();
    void next();
    void prior();
    void moveTo(std::size_t row);
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    bool isEmpty() const { return rows_.empty(); }
    std::size_t recordCount() const { return rows_.size(); }
    std::size_t recNo() const { return current_; }

    // Fields of the current row.
    std::size_t fieldCount() const { return labels_.size(); }
    const std::string& fieldLabel(std::size_t i) const { return labels_.at(i); }
    ColumnClass columnClass(std::size_t i) const { return classes_.at(i); }
    int fieldIndex(const std::string& label) const;
    const Value& value(const std::string& label) const;
    const Value& value(std::size_t column) const;
    const Value& valueAt(std::size_t row, std::size_t column) const;
    void setValue(const std::string& label, const Value& v);  // enters edit mode
    void setValue(std::size_t column, const Value& v);

    // Editing.
    void edit();
    void insert();  // a new row before the current one
    void append();  // a new row at the end
    void post();
    void cancel();
    void deleteRecord();

    // Cached updates.
    void setCachedUpdates(bool on) { cachedUpdates_ = on; }
    bool cachedUpdates() const { return cachedUpdates_; }
    void setApplyStatements(ApplyStatements statements) { apply_ = std::move(statements); }
    bool updatesPending() const;
    void applyUpdates();  // runs the statements for every pending change, then commits them locally
    void cancelUpdates();

    // Events. beforePost may throw to refuse the post.
    std::function<void(Dataset&)> afterOpen, afterScroll, onNewRecord, beforePost, afterPost, afterDelete,
        onStateChange;
    // For views: the rows changed (reset) or one row's values changed.
    std::function<void()> onRowsReset;
    std::function<void(std::size_t row)> onRowChanged;

private:
    enum class RowStatus { Unchanged, Modified, Inserted };
    struct Row {
        std::vector<Value> values;
        std::vector<Value> original;
        RowStatus status = RowStatus::Unchanged;
    };
    void setState(DatasetState s);
    void requireActive() const;
    void scrolled();
    void applyRow(const std::string& sql, const Row& row);
    void postRowNow(Row& row);

    Query query_;
    std::vector<std::string> labels_;
    std::vector<ColumnClass> classes_;
    std::vector<Row> rows_;
    std::vector<Row> deleted_;
    Row editBuffer_;
    std::size_t current_ = 0;
    std::size_t insertAt_ = 0;
    bool eof_ = true, bof_ = true;
    DatasetState state_ = DatasetState::Inactive;
    bool cachedUpdates_ = false;
    ApplyStatements apply_;
};

}  // namespace kirva::db
