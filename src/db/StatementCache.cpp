/*
 * Keeps prepared statements in a list ordered by last use, with a hash index from SQL text to list
 * node. The index keys are views into the strings the nodes own, which works because list nodes do
 * not move, and an index entry has to go before its node does. Lookups move a node to the front
 * and trim() drops idle ones from the back.
 */
#include "db/StatementCache.h"

#include <algorithm>
#include <cctype>

#include "text/Text.h"

namespace kirva::db {

bool StatementCache::worthKeeping(const std::string& sql) {
    // Leading blanks and parentheses are skipped, so (select 1) counts as a SELECT; a text that
    // opens with a comment yields an empty word and is not kept.
    std::size_t at = 0;
    while (at < sql.size() && (std::isspace(static_cast<unsigned char>(sql[at])) || sql[at] == '(')) ++at;
    std::size_t end = at;
    while (end < sql.size() && std::isalpha(static_cast<unsigned char>(sql[end]))) ++end;
    const std::string word = text::toUpper(std::string_view(sql).substr(at, end - at));
    return word == "SELECT" || word == "INSERT" || word == "UPDATE" || word == "DELETE" || word == "WITH" ||
           word == "VALUES" || word == "CALL";
}

PreparedStatement* StatementCache::find(const std::string& sql) {
    const auto it = index_.find(sql);
    if (it == index_.end()) return nullptr;
    // splice() relinks the node without copying it, so the iterator and the key view in index_
    // stay valid.
    if (it->second != entries_.begin()) entries_.splice(entries_.begin(), entries_, it->second);
    ++reuses_;
    return entries_.front().second.get();
}

PreparedStatement* StatementCache::insert(const std::string& sql,
                                          std::unique_ptr<PreparedStatement> statement) {
    // emplace() would leave an existing key alone, still pointing at the old node.
    erase(sql);
    entries_.emplace_front(sql, std::move(statement));
    index_.emplace(entries_.front().first, entries_.begin());
    ++prepares_;
    PreparedStatement* kept = entries_.front().second.get();
    trim();
    return kept;
}

void StatementCache::erase(const std::string& sql) {
    const auto it = index_.find(sql);
    if (it == index_.end()) return;
    const auto entry = it->second;
    index_.erase(it);
    entries_.erase(entry);
}

void StatementCache::clear() {
    index_.clear();
    entries_.clear();
}

void StatementCache::forget() {
    // Orphaning comes first because clear() runs the destructors, which would otherwise free
    // objects on the lost session.
    for (auto& entry : entries_) entry.second->orphan();
    clear();
}

void StatementCache::setCapacity(std::size_t capacity) {
    capacity_ = std::max<std::size_t>(capacity, 1);
    trim();
}

// The least recently used statements go first; one running now (a nested use)
// stays until it is done.
void StatementCache::trim() {
    auto it = entries_.end();
    while (entries_.size() > capacity_ && it != entries_.begin()) {
        --it;
        // Skipping busy entries can leave the cache above capacity_ until a later trim().
        if (it->second->busy) continue;
        index_.erase(it->first);
        it = entries_.erase(it);
    }
}

void StatementCache::bindSession(const void* handle, long long serverProcess) {
    // The handle alone is not enough: a reconnect can keep the same handle while the server
    // process behind it changes.
    if (handle == handle_ && serverProcess == serverProcess_) return;
    forget();
    handle_ = handle;
    serverProcess_ = serverProcess;
}

}  // namespace kirva::db
