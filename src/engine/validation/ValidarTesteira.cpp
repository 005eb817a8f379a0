// Label validation: the server time is read once per label, then the checks
// run in their fixed order. A rejection refuses the label and tells the
// operator why (with the error sound) through the synchronised message step;
// a silent rejection only refuses it. An error no check handles ends the run.

#include "engine/TGeraEtiquetaTesteira.h"
#include "engine/validation/TesteiraValidation.h"
#include "routines/Kirva.h"

namespace kirva::engine {

void TGeraEtiquetaTesteira::validarTesteira() {
    const db::TDateTime serverTime = routines::DataHoraServidor();
    validation::TesteiraValidation validation(
        etiqueta_, dataBaseNameThread_, [this](const validation::Rejection& rejection) {
            validouEtq = false;
            if (currentLabel().reason.empty())
                currentLabel().reason = rejection.text.empty() ? "recusada na validação" : rejection.text;
            if (rejection.shown) mostrarMensagem(rejection.text, rejection.fontSize, true);
        });
    validation.run(serverTime);
}

}  // namespace kirva::engine
