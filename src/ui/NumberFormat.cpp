/*
 * Formats a double as display text; negative decimals mean no fixed precision.
 */
#include "ui/NumberFormat.h"

#include <QLocale>

#include "db/Value.h"

namespace kirva::ui {

QString formatNumber(double value, NumberFormat format) {
    QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    if (!format.thousands) locale.setNumberOptions(QLocale::OmitGroupSeparator);
    if (format.decimals >= 0) return locale.toString(value, 'f', format.decimals);
    // With neither grouping nor fixed decimals, the text comes from the database layer's
    // formatter, not the locale.
    if (!format.thousands) return QString::fromStdString(db::Value::formatNumber(value));
    return locale.toString(value, 'f', QLocale::FloatingPointShortest);
}

}  // namespace kirva::ui
