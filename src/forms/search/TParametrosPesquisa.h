#pragma once
// The search parameters of TF_PesquisaGlobal5Report, valid for one Open: the
// dialog puts these defaults back when it is created, when it closes other
// than with OK, after every accepted Open and after any failure inside Open.

#include <string>

#include "forms/search/pgStyle.h"

namespace kirva::forms {

struct TParametrosPesquisa {
    std::string Sql;               // the caller's SELECT, without terminator
    int ResultField = 1;           // multi-select: position of the returned field, SEL being 0
    int DefaultField = 2;          // 1-based position of the preselected search column
    int DefaultOperator = 3;       // 1-based position of the preselected operator ("Contendo")
    std::string nomeCampoAtivo;    // the active-flag field (1 active, 0 inactive); empty: none
    pgStyle Style = pgWordSearch;  // this dialog always shows its search bar
    bool utilizaMultiplasSelecao = false;
    bool EscondeCheckAtivoInativo = false;
};

}  // namespace kirva::forms
