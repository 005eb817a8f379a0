#pragma once
// The runner's message box: prints each message as it is shown and keeps it
// for the summary.

#include <iosfwd>
#include <mutex>
#include <string>
#include <vector>

#include "engine/ConsolePresenter.h"

namespace kirva::tools {

struct ShownMessage {
    std::string text;
    int fontSize = 0;
    bool sound = false;
};

class RecordingConsolePresenter : public engine::MessagePresenter {
public:
    explicit RecordingConsolePresenter(std::ostream& err) : console_(err) {}
    void showStandardMessage(const std::string& texto, int tamanhoFonte, bool disparaSomErro) override;
    std::vector<ShownMessage> shown() const;

private:
    engine::ConsolePresenter console_;
    mutable std::mutex mutex_;
    std::vector<ShownMessage> shown_;
};

}  // namespace kirva::tools
