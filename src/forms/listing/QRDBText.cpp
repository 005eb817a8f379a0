/*
 * Prints one field of the context's record, looking the field up by name on each draw.
 */
#include "forms/listing/QRDBText.h"

#include "db/Dataset.h"

namespace kirva::forms {

QString QRDBText::valueText(const ReportDrawContext& context) const {
    const db::Dataset* dataset = context.dataset;
    // The checks keep valueAt to an open dataset, an existing record and a known field; otherwise
    // the text is empty.
    if (dataset == nullptr || !dataset->active() || context.record >= dataset->recordCount()) return {};
    const int field = dataset->fieldIndex(DataField);
    if (field < 0) return {};
    return QString::fromStdString(
        dataset->valueAt(context.record, static_cast<std::size_t>(field)).asString());
}

void QRDBText::draw(report::Band& out, const ReportDrawContext& context) const {
    out.text(box(context), valueText(context), font, alignment);
}

}  // namespace kirva::forms
