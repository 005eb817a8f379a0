#pragma once
// The steps that fill the demo plant, in the order installDemoPlant runs them.
// Each step writes through a DemoWriter and records the ids later steps need.

#include <map>
#include <string>

#include "schema/DemoWriter.h"

namespace kirva::schema::demo {

struct DemoPlantIds {
    double empresa = 0;
    std::map<int, double> familias;          // codigo_familia -> id_familia
    std::map<int, double> grupos;            // codigo_familia -> id_grupo
    std::map<std::string, double> produtos;  // codigo_produto -> sequencial_produto
    double layoutProduto = 0, layoutQuantidade = 0, layoutExportacao = 0;
    // One automated line per pre-label mode.
    double linhaPecas = 0, linhaOrdens = 0, linhaQuantidade = 0, linhaExportacao = 0;
    double ordemSuinos = 0;  // the first production order of the order-mode line
};

void addCompanies(DemoWriter& w, DemoPlantIds& ids);        // companies, user grants, warehouses
void addStationSettings(DemoWriter& w, DemoPlantIds& ids);  // scale, numbering and lot parameters
void addProducts(DemoWriter& w, DemoPlantIds& ids);         // families, groups, materials, products
void addLayouts(DemoWriter& w, DemoPlantIds& ids);          // template and export-style layouts
void addLines(DemoWriter& w, DemoPlantIds& ids);            // production lines and the user's lines
void addProgramme(DemoWriter& w, DemoPlantIds& ids);        // today's programme, orders, pieces tables
void addPreLabels(DemoWriter& w, DemoPlantIds& ids);        // earlier and today's pre-labels, consumption
void addShelves(DemoWriter& w, DemoPlantIds& ids);          // product and loose shelves
void addValidationCases(DemoWriter& w, DemoPlantIds& ids);  // traceability, targets, receipts, returns

}  // namespace kirva::schema::demo
