#pragma once
// The style of a search: the grid alone, or the grid with the search bar.

namespace kirva::forms {

enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

}  // namespace kirva::forms
