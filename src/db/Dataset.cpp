/*
 * Keeps a query's whole result in memory and lets a caller scroll through it and edit, insert or
 * delete rows while listeners and callbacks hear of the changes. Opening copies the rows out of
 * the query and closes it, so later work runs on the copy. Edits gather in a separate buffer that
 * post() moves into the row set. The matching SQL then runs at once or, with cached updates, waits
 * as a row status until applyUpdates(). Each stored row carries its original values beside the
 * current ones, which lets a statement address the row by its old values.
 */
#include "db/Dataset.h"

#include <algorithm>

#include "db/DbError.h"
#include "db/SqlScanner.h"
#include "text/Text.h"

namespace kirva::db {

namespace {

// A statement that is only comments (the framework's placeholders) does nothing.
bool onlyComments(const std::string& sql) {
    std::string rest;
    std::size_t i = 0;
    while (i < sql.size()) {
        if (sql.compare(i, 2, "/*") == 0) {
            const auto end = sql.find("*/", i + 2);
            i = end == std::string::npos ? sql.size() : end + 2;
        } else if (sql.compare(i, 2, "--") == 0) {
            const auto end = sql.find('\n', i);
            i = end == std::string::npos ? sql.size() : end;
        } else {
            if (!std::isspace(static_cast<unsigned char>(sql[i]))) return false;
            ++i;
        }
    }
    return true;
}

// The type comes from the column's class, not from the value, so a null still binds with the type
// of its field.
ParamType paramTypeOf(ColumnClass c) {
    switch (c) {
        case ColumnClass::Number:
            return ParamType::Float;
        case ColumnClass::DateTime:
            return ParamType::DateTime;
        default:
            return ParamType::String;
    }
}

}  // namespace

Dataset::Dataset(std::shared_ptr<Connection> connection) : query_(std::move(connection)) {}
Dataset::Dataset(const std::string& databaseAlias) : query_(databaseAlias) {}

// The new state is stored before anyone is told, so a listener that asks sees it. Setting the same
// state again is silent, which is why callers that assign state_ directly put the old one back
// before calling this.
void Dataset::setState(DatasetState s) {
    if (state_ == s) return;
    state_ = s;
    notify([s](DatasetListener& l) { l.stateChanged(s); });
    if (onStateChange) onStateChange(*this);
}

template <class F>
void Dataset::notify(F&& call) {
    // A listener may remove itself (or another) while being told.
    const auto snapshot = listeners_;
    // Checking membership again before the call keeps a listener removed during this round, and
    // perhaps already destroyed, from being called. One added during the round waits for the next.
    for (DatasetListener* listener : snapshot)
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) call(*listener);
}

// The list holds plain pointers and does not own them, so a listener must be removed before it is
// destroyed. Adding it twice has no effect.
void Dataset::addListener(DatasetListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void Dataset::removeListener(DatasetListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

// Runs a change of the whole row set between the reset pair. The change may
// set state_ directly; its state events follow the pair.
void Dataset::resetRows(const std::function<void()>& change) {
    const DatasetState before = state_;
    notify([](DatasetListener& l) { l.rowsAboutToBeReset(); });
    change();
    notify([](DatasetListener& l) { l.rowsReset(); });
    // On open, before is Inactive and state_ is already Browse. Going back to Inactive makes
    // setState() see a change and send its events.
    if (state_ != before) {
        const DatasetState now = state_;
        state_ = before;
        setState(now);
    }
}

void Dataset::requireActive() const {
    if (state_ == DatasetState::Inactive)
        throw DbError(ErrorCategory::NoData, "Dataset fechado", query_.sql());
}

void Dataset::open() {
    // Drops the old rows and an unfinished edit without posting it. If the query then fails to
    // open, the dataset stays closed and empty.
    close();
    query_.open();
    resetRows([this] {
        labels_.clear();
        classes_.clear();
        for (std::size_t i = 0; i < query_.fieldCount(); ++i) {
            labels_.push_back(query_.fieldLabel(i));
            classes_.push_back(query_.columnClass(i));
        }
        // Values and original start out equal; they part only when an edit is posted under cached
        // updates.
        for (const auto& values : query_.rows()) rows_.push_back(Row{values, values, RowStatus::Unchanged});
        query_.close();
        current_ = 0;
        bof_ = true;
        eof_ = rows_.empty();
        state_ = DatasetState::Browse;
    });
    notify([](DatasetListener& l) { l.currentRowChanged(0); });
    if (afterOpen) afterOpen(*this);
    if (afterScroll) afterScroll(*this);
}

void Dataset::close() {
    if (!active()) {
        rows_.clear();
        deleted_.clear();
        return;
    }
    resetRows([this] {
        rows_.clear();
        deleted_.clear();
        current_ = 0;
        eof_ = bof_ = true;
        state_ = DatasetState::Inactive;
    });
}

void Dataset::refresh() {
    // Taken before open(), which resets the position to 0. The place is kept by index, not by key:
    // from row 7, a result of 5 rows leads to row 4.
    const std::size_t at = current_;
    open();
    if (!rows_.empty()) moveTo(std::min(at, rows_.size() - 1));
}

void Dataset::scrolled() {
    notify([this](DatasetListener& l) { l.currentRowChanged(current_); });
    if (afterScroll) afterScroll(*this);
}

void Dataset::first() {
    requireActive();
    // Moving posts an unfinished edit first; if that throws, the position stays as it was. The
    // other moves do the same.
    if (state_ != DatasetState::Browse) post();
    current_ = 0;
    bof_ = true;
    eof_ = rows_.empty();
    scrolled();
}

void Dataset::last() {
    requireActive();
    if (state_ != DatasetState::Browse) post();
    current_ = rows_.empty() ? 0 : rows_.size() - 1;
    eof_ = true;
    bof_ = rows_.empty();
    scrolled();
}

void Dataset::next() {
    requireActive();
    if (state_ != DatasetState::Browse) post();
    bof_ = false;
    if (current_ + 1 < rows_.size()) {
        ++current_;
        scrolled();
    } else {
        // The end is reported only when a step past the last row is tried. With 3 rows, two calls
        // reach the last one and the third sets eof_ without moving, so a loop that runs until eof
        // handles the last row too.
        eof_ = true;
    }
}

void Dataset::prior() {
    requireActive();
    if (state_ != DatasetState::Browse) post();
    eof_ = false;
    if (current_ > 0) {
        --current_;
        scrolled();
    } else {
        bof_ = true;
    }
}

void Dataset::moveTo(std::size_t row) {
    requireActive();
    if (state_ != DatasetState::Browse) post();
    if (rows_.empty()) return;
    current_ = std::min(row, rows_.size() - 1);
    bof_ = current_ == 0;
    eof_ = false;
    scrolled();
}

// Returns -1 when no label matches. If two columns share a label, the first one wins.
int Dataset::fieldIndex(const std::string& label) const {
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        if (text::equalsIgnoringCase(labels_[i], label)) return static_cast<int>(i);
    }
    return -1;
}

const Value& Dataset::value(const std::string& label) const {
    const int i = fieldIndex(label);
    if (i < 0) throw DbError(ErrorCategory::NoData, "Campo '" + label + "' não encontrado", query_.sql());
    return value(static_cast<std::size_t>(i));
}

const Value& Dataset::value(std::size_t column) const {
    static const Value nullValue = Value::null();
    requireActive();
    if (column >= labels_.size()) throw DbError(ErrorCategory::NoData, "Campo inexistente", query_.sql());
    // While editing or inserting, reads come from the buffer, so callbacks see values not yet
    // posted.
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert) return editBuffer_.values[column];
    if (rows_.empty()) return nullValue;
    return rows_[current_].values[column];
}

// Here row is a position as the view shows it, where a row being inserted already takes a place.
// With insertAt_ at 2, row 2 is the buffer and row 3 is stored row 2.
const Value& Dataset::valueAt(std::size_t row, std::size_t column) const {
    if ((state_ == DatasetState::Edit && row == current_) ||
        (state_ == DatasetState::Insert && row == insertAt_))
        return editBuffer_.values.at(column);
    std::size_t index = row;
    if (state_ == DatasetState::Insert && row > insertAt_) --index;
    return rows_.at(index).values.at(column);
}

void Dataset::setValue(const std::string& label, const Value& v) {
    const int i = fieldIndex(label);
    if (i < 0) throw DbError(ErrorCategory::NoData, "Campo '" + label + "' não encontrado", query_.sql());
    setValue(static_cast<std::size_t>(i), v);
}

void Dataset::setValue(std::size_t column, const Value& v) {
    requireActive();
    // Writing in Browse starts an edit by itself; on an empty dataset edit() turns into append(),
    // so the value lands in a new row.
    if (state_ == DatasetState::Browse) edit();
    editBuffer_.values.at(column) = v;
    const std::size_t row = viewCurrentRow();
    notify([row](DatasetListener& l) { l.rowChanged(row); });
}

void Dataset::edit() {
    requireActive();
    if (state_ != DatasetState::Browse) return;
    if (rows_.empty()) {
        append();
        return;
    }
    // The copy keeps the row's status and original values, and the stored row stays untouched
    // until post(), so cancelling needs only to leave the buffer behind.
    editBuffer_ = rows_[current_];
    setState(DatasetState::Edit);
}

void Dataset::insert() {
    requireActive();
    if (state_ != DatasetState::Browse) post();
    beginInsert(rows_.empty() ? 0 : current_);
}

void Dataset::append() {
    requireActive();
    if (state_ != DatasetState::Browse) post();
    beginInsert(rows_.size());
}

// The new row shows at its place at once, as a grid shows it.
void Dataset::beginInsert(std::size_t at) {
    editBuffer_ = Row{std::vector<Value>(labels_.size(), Value::null()), {}, RowStatus::Inserted};
    notify([at](DatasetListener& l) { l.rowAboutToBeInserted(at); });
    // Set between the two notices: before the first the view must still see the old rows, and by
    // the second valueAt() must already answer for the new one. The state then returns to Browse
    // so that setState() reports the change.
    insertAt_ = at;
    state_ = DatasetState::Insert;
    notify([at](DatasetListener& l) { l.rowInserted(at); });
    state_ = DatasetState::Browse;
    setState(DatasetState::Insert);
    notify([at](DatasetListener& l) { l.currentRowChanged(at); });
    // Runs last, when the buffer is ready, so the handler can fill in defaults with setValue().
    if (onNewRecord) onNewRecord(*this);
}

void Dataset::applyRow(const std::string& sql, const Row& row) {
    if (sql.empty() || onlyComments(sql)) return;
    Query q(query_.connectionPtr());
    q.setSql(sql);
    for (auto& p : q.params()) {
        std::string label = p.name;
        // OLD_ID reads the original value of field ID, and ID the current one. The prefix counts
        // only in all upper or all lower case and with a name after it.
        const bool old = label.size() > 4 && (label.rfind("OLD_", 0) == 0 || label.rfind("old_", 0) == 0);
        if (old) label = label.substr(4);
        const int i = fieldIndex(label);
        if (i < 0)
            throw DbError(ErrorCategory::Parameter, "Parâmetro '" + p.name + "' sem campo correspondente",
                          sql);
        // A newly inserted row has no original values, so its OLD_ parameters fall back to the
        // current ones.
        const auto& source = old && !row.original.empty() ? row.original : row.values;
        q.bind(p.name, paramTypeOf(classes_[static_cast<std::size_t>(i)]),
               source[static_cast<std::size_t>(i)]);
    }
    q.execute();
}

void Dataset::postRowNow(Row& row) {
    // Under cached updates the status stays on the row, telling applyUpdates() which statement to
    // run.
    if (cachedUpdates_) return;
    applyRow(row.status == RowStatus::Inserted ? apply_.insertSql : apply_.modifySql, row);
    row.original = row.values;
    row.status = RowStatus::Unchanged;
}

void Dataset::post() {
    requireActive();
    if (state_ == DatasetState::Browse) return;
    if (beforePost) beforePost(*this);  // may throw: the edit stays open
    const DatasetState was = state_;
    // Copied after beforePost, so values set by that handler are included. Working on a copy also
    // leaves the buffer and the stored rows intact if the statement throws.
    Row row = editBuffer_;
    // A row still marked Inserted keeps that status through later edits, so it goes out as one
    // insert with its latest values.
    if (state_ == DatasetState::Edit && row.status == RowStatus::Unchanged && row.values != row.original)
        row.status = RowStatus::Modified;
    postRowNow(row);
    // The view keeps its row count: a posted insert takes the place it showed at.
    if (state_ == DatasetState::Insert) {
        rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(insertAt_), std::move(row));
        current_ = insertAt_;
    } else {
        rows_[current_] = std::move(row);
    }
    eof_ = bof_ = false;
    state_ = DatasetState::Browse;
    const std::size_t at = current_;
    notify([at](DatasetListener& l) { l.rowChanged(at); });
    state_ = was;
    setState(DatasetState::Browse);
    if (afterPost) afterPost(*this);
}

void Dataset::cancel() {
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert) return;
    if (state_ == DatasetState::Insert) {
        const std::size_t at = insertAt_;
        notify([at](DatasetListener& l) { l.rowAboutToBeRemoved(at); });
        state_ = DatasetState::Browse;
        notify([at](DatasetListener& l) { l.rowRemoved(at); });
        state_ = DatasetState::Insert;
        setState(DatasetState::Browse);
        // current_ did not change during the insert, so the view returns to the row it was on
        // before.
        notify([this](DatasetListener& l) { l.currentRowChanged(current_); });
        return;
    }
    setState(DatasetState::Browse);
    const std::size_t at = current_;
    notify([at](DatasetListener& l) { l.rowChanged(at); });
}

void Dataset::deleteRecord() {
    requireActive();
    // A row not yet posted exists only in the buffer, so deleting it is the same as cancelling.
    if (state_ == DatasetState::Insert) {
        cancel();
        return;
    }
    if (state_ == DatasetState::Edit) cancel();
    if (rows_.empty()) return;
    Row row = rows_[current_];
    if (!cachedUpdates_) {
        // Runs before the row leaves memory: if the delete fails, the row stays.
        if (row.status != RowStatus::Inserted) applyRow(apply_.deleteSql, row);
    } else if (row.status != RowStatus::Inserted) {
        // Kept for applyUpdates(). A row marked Inserted is not kept, because the database does
        // not have it.
        deleted_.push_back(row);
    }
    const std::size_t at = current_;
    notify([at](DatasetListener& l) { l.rowAboutToBeRemoved(at); });
    // A view may move the current row while it hears of the removal: the row
    // that goes is still the one that was current.
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(at));
    current_ = rows_.empty() ? 0 : std::min(at, rows_.size() - 1);
    eof_ = rows_.empty();
    notify([at](DatasetListener& l) { l.rowRemoved(at); });
    if (afterDelete) afterDelete(*this);
    scrolled();
}

bool Dataset::updatesPending() const {
    // An open edit counts as pending even if no value was changed.
    if (!deleted_.empty() || state_ == DatasetState::Edit || state_ == DatasetState::Insert) return true;
    return std::any_of(rows_.begin(), rows_.end(),
                       [](const Row& r) { return r.status != RowStatus::Unchanged; });
}

void Dataset::applyUpdates() {
    requireActive();
    if (state_ != DatasetState::Browse) post();
    // Deletes go first, so a key they free can be taken by a row inserted or changed below.
    for (const auto& row : deleted_) applyRow(apply_.deleteSql, row);
    deleted_.clear();
    for (auto& row : rows_) {
        if (row.status == RowStatus::Unchanged) continue;
        applyRow(row.status == RowStatus::Inserted ? apply_.insertSql : apply_.modifySql, row);
        row.original = row.values;
        // Marked row by row, so if a later one throws, a repeated call skips the inserts and
        // changes already sent.
        row.status = RowStatus::Unchanged;
    }
}

void Dataset::cancelUpdates() {
    cancel();
    resetRows([this] {
        std::vector<Row> kept;
        for (auto& row : rows_) {
            // Rows never sent to the database vanish here; they have no original values to go back
            // to.
            if (row.status == RowStatus::Inserted) continue;
            row.values = row.original;
            row.status = RowStatus::Unchanged;
            kept.push_back(std::move(row));
        }
        for (auto& row : deleted_) kept.push_back(std::move(row));
        deleted_.clear();
        rows_ = std::move(kept);
        current_ = 0;
        eof_ = rows_.empty();
    });
    notify([](DatasetListener& l) { l.currentRowChanged(0); });
}

}  // namespace kirva::db
