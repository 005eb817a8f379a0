#pragma once
// The hourglass while a statement runs; the previous cursor back in every case.

namespace kirva::forms {

class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace kirva::forms
