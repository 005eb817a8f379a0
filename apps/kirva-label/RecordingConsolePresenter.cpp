/*
 * Forwards each message to the console presenter, then keeps a copy under a mutex; shown() copies
 * the list under that lock, so callers get a stable snapshot.
 */
#include "RecordingConsolePresenter.h"

namespace kirva::tools {

void RecordingConsolePresenter::showStandardMessage(const std::string& texto, int tamanhoFonte,
                                                    bool disparaSomErro) {
    console_.showStandardMessage(texto, tamanhoFonte, disparaSomErro);
    std::lock_guard<std::mutex> hold(mutex_);
    shown_.push_back({texto, tamanhoFonte, disparaSomErro});
}

std::vector<ShownMessage> RecordingConsolePresenter::shown() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return shown_;
}

}  // namespace kirva::tools
