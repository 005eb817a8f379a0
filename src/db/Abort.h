#pragma once
// The silent abort: a handler throws it to stop the operation under way
// (a dataset's beforePost refusing a row, say) without a message. Whoever
// catches it shows nothing; the unhandled-exception route ignores it.

#include <exception>

namespace kirva::db {

class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Operação cancelada"; }
};

}  // namespace kirva::db
