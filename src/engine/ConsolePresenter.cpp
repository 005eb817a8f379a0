/*
 * Normalises the line ends of an operator message, then writes it with its font size and sound
 * flag to the stream under a mutex.
 */
#include "engine/ConsolePresenter.h"

#include <ostream>

namespace kirva::engine {

ConsolePresenter::ConsolePresenter(std::ostream& out) : out_(out) {}

void ConsolePresenter::showStandardMessage(const std::string& texto, int tamanhoFonte, bool disparaSomErro) {
    std::string shown;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        // A CR LF pair counts once: "a\r\nb" and "a\rb" both print as a, one break, b.
        if (texto[i] == '\r') {
            shown += '\n';
            if (i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
        } else {
            shown += texto[i];
        }
    }
    std::lock_guard<std::mutex> hold(mutex_);
    out_ << "[mensagem fonte " << tamanhoFonte << (disparaSomErro ? ", som de erro" : "") << "] " << shown
         << std::endl;
}

}  // namespace kirva::engine
