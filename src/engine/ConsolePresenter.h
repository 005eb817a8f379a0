#pragma once
// Prints each operator message to a stream (stderr for headless runs) as the
// message box would show it: carriage returns become line breaks.

#include <iosfwd>
#include <mutex>

#include "engine/MessagePresenter.h"

namespace kirva::engine {

class ConsolePresenter : public MessagePresenter {
public:
    explicit ConsolePresenter(std::ostream& out);
    void showStandardMessage(const std::string& texto, int tamanhoFonte, bool disparaSomErro) override;

private:
    std::ostream& out_;
    std::mutex mutex_;
};

}  // namespace kirva::engine
