#pragma once
// The library-wide short date format ("dd/mm/yyyy" from load on): every date
// the screens turn into text uses it. Tokens: d, dd, m, mm, yy, yyyy.

#include <string>

#include "db/Value.h"

namespace kirva::data {

void setShortDateFormat(const std::string& format);
const std::string& shortDateFormat();
std::string dateToText(db::TDateTime date);

}  // namespace kirva::data
