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

// Views follow a dataset through listeners; a dataset carries any number of
// them. Structural changes come as "about to" / "done" pairs around the change
// itself, so a Qt model can give its begin/end notifications. Rows are view
// rows: while a row is being inserted it is shown at insertRow() (see
// viewRowCount()), as a grid shows a record being inserted.
class DatasetListener {
public:
    virtual ~DatasetListener() = default;
    virtual void rowsAboutToBeReset() {}
    virtual void rowsReset() {}
    virtual void rowAboutToBeInserted(std::size_t /*row*/) {}
    virtual void rowInserted(std::size_t /*row*/) {}
    virtual void rowAboutToBeRemoved(std::size_t /*row*/) {}
    virtual void rowRemoved(std::size_t /*row*/) {}
    virtual void rowChanged(std::size_t /*row*/) {}
    virtual void currentRowChanged(std::size_t /*row*/) {}
    virtual void stateChanged(DatasetState /*state*/) {}
};

struct ApplyStatements {
    std::string insertSql;
    std::string modifySql;
    std::string deleteSql;
};

class Dataset {
public:
    explicit Dataset(std::shared_ptr<Connection> connection);
    explicit Dataset(const std::string& databaseAlias);

    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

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
    // Rows a view shows: the records plus the one being inserted, if any.
    std::size_t viewRowCount() const { return rows_.size() + (state_ == DatasetState::Insert ? 1 : 0); }
    // The view row of the current record (the inserted one while inserting).
    std::size_t viewCurrentRow() const { return state_ == DatasetState::Insert ? insertAt_ : current_; }

    // Fields of the current row.
    std::size_t fieldCount() const { return labels_.size(); }
    const std::string& fieldLabel(std::size_t i) const { return labels_.at(i); }
    ColumnClass columnClass(std::size_t i) const { return classes_.at(i); }
    int fieldIndex(const std::string& label) const;
    const Value& value(const std::string& label) const;
    const Value& value(std::size_t column) const;
    const Value& valueAt(std::size_t row, std::size_t column) const;  // row: a view row
    void setValue(const std::string& label, const Value& v);          // enters edit mode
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

    // Listeners are not owned; a listener removes itself before it dies.
    void addListener(DatasetListener* listener);
    void removeListener(DatasetListener* listener);

private:
    enum class RowStatus { Unchanged, Modified, Inserted };
    struct Row {
        std::vector<Value> values;
        std::vector<Value> original;
        RowStatus status = RowStatus::Unchanged;
    };
    void setState(DatasetState s);
    template <class F>
    void notify(F&& call);
    void resetRows(const std::function<void()>& change);
    void requireActive() const;
    void scrolled();
    void beginInsert(std::size_t at);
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
    std::vector<DatasetListener*> listeners_;
};

}  // namespace kirva::db
