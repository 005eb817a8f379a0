/*
 * Collects the strings of a page's text items in stored order, skipping lines, images and fills.
 */
#include "forms/report/ReportDocument.h"

#include <QStringList>

namespace kirva::forms::report {

QStringList ReportPage::texts() const {
    QStringList out;
    for (const ReportItem& item : items)
        if (item.kind == ReportItem::Kind::Text) out << item.text;
    return out;
}

}  // namespace kirva::forms::report
