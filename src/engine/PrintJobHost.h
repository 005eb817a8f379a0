#pragma once
// What the print job needs from the engine run it prints for. The print job is
// the engine's own operation; it reaches the engine's state and steps through
// this interface so it can be built and tested on its own.

#include <cstdint>
#include <exception>
#include <string>

#include "engine/TEtiqueta.h"
#include "printing/output/MessageSink.h"

namespace kirva::engine {

// The engine's silent abort: the run ends at once, without a message of its own.
class EngineAbort : public std::exception {
public:
    const char* what() const noexcept override { return "execução da etiqueta interrompida"; }
};

class PrintJobHost : public printing::MessageSink {
public:
    // The engine's copy of the request (numeroCaixa, layouts, port, values...).
    virtual TEtiqueta& etiqueta() = 0;
    // Alias of the engine's own statements ("data_base" unless the request names one).
    virtual const std::string& dataBaseNameThread() const = 0;
    // Direct-send mode of export-style layouts (Impressaodll).
    virtual bool directSend() const = 0;
    // Set by the export rendering when a field sends its label straight to the
    // printer; cleared by the print job at the end of every export-style job.
    virtual void setDirectSend(bool on) = 0;
    virtual std::int32_t quantidadeEtiquetasInternas() const = 0;
    virtual void setLabelPrinted(bool printed) = 0;
    // mostrarMensagem (from MessageSink): the synchronised message step; returns
    // once the operator has closed the box.
    // Undoes the current label's records, telling the database why (reason codes "01-" to "06-").
    virtual void cancelarImpressao(const std::string& reason) = 0;
    // Marks the carcass slaughter record as printed (or as a second copy).
    virtual void marcarRegistroAbate(TEtiqueta copy) = 0;
    // Part of the label reached the printer before the job failed: the box may
    // be out with it, so its records stay (the failure is still reported, and
    // cancelarImpressao then records only its reason).
    virtual void labelPartlyOut() {}
};

// The print job: prints the current label through the primary layout (false) or
// the secondary one (true; success at once when there is none). Returns the
// outcome and records it with setLabelPrinted. Throws EngineAbort to end the
// run (unknown layout).
bool imprimirEtiqueta(PrintJobHost& host, bool secondary);

}  // namespace kirva::engine
