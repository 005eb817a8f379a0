#pragma once
// TF_PreEtiqueta (U_PreEtiqueta, form F_PreEtiqueta): the pre-label overview
// of a production line. The operator chooses one of his lines and the printer
// port, sees per product the pre-labels left over, made today, consumed and
// still available, and opens the product and quantity pre-label screens,
// which reach this screen through PreLabelContext.

#include <QDialog>

#include "forms/TF_Global_Form5.h"
#include "prelabel/PreLabelContext.h"

namespace kirva::prelabel {

class TF_PreEtiqueta : public forms::TF_Global_Form5, public PreLabelContext {
    Q_OBJECT
public:
    explicit TF_PreEtiqueta(QWidget* parent = nullptr);
    ~TF_PreEtiqueta() override;

    // The library-wide reference to the most recently created overview still alive.
    static TF_PreEtiqueta* current();
    static void setCurrent(TF_PreEtiqueta* screen);

    void FormShow() override;

    PreLabelLine linhaAtual() const override;
    db::Value campoLinha(const std::string& label) const override;
    std::string portaImpressora() const override;
    void atualizarVisaoGeral() override;

protected:
    void retranslateUi() override;
};

}  // namespace kirva::prelabel
