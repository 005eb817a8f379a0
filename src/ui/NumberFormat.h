#pragma once
// Numbers as the plant's grids show them: Brazilian separators ("1.234,50"),
// fixed decimals, thousands grouping on request. The same text whatever the
// process locale is.

#include <QString>

namespace kirva::ui {

struct NumberFormat {
    int decimals = -1;  // < 0: the layer's general format (up to 15 significant digits)
    bool thousands = false;
};

QString formatNumber(double value, NumberFormat format);

}  // namespace kirva::ui
