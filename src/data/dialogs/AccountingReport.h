#pragma once
// What the error dialog needs of the accounting-inconsistency screen
// (TF_ProcessarContabilizacaoInconsistencia, a form of a later layer): the
// library wires a factory at load so this layer does not depend on the forms.

#include <functional>
#include <memory>

namespace kirva::data {

class AccountingReport {
public:
    virtual ~AccountingReport() = default;
    virtual void reopenList() = 0;  // close and reopen Q_Inconsistencia
    virtual bool listEmpty() const = 0;
    virtual void showModal() = 0;
};

using AccountingReportFactory = std::function<std::unique_ptr<AccountingReport>()>;

}  // namespace kirva::data
