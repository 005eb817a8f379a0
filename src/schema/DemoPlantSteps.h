#pragma once
// The steps that fill the demo plant, in the order installDemoPlant runs them.
// Each step writes through a DemoWriter and records the ids later steps need.

#include <map>
#include <string>

#include "schema/DemoWriter.h"

namespace kirva::schema::demo {

struct DemoPlantIds {
    double company = 0;
    std::map<int, double> families;          // codigo_familia -> id_familia
    std::map<int, double> groups;            // codigo_familia -> id_grupo
    std::map<std::string, double> products;  // codigo_produto -> sequencial_produto
    double productLayout = 0, quantityLayout = 0, exportLayout = 0;
    // One automated line per pre-label mode.
    double piecesLine = 0, ordersLine = 0, quantityLine = 0, exportLine = 0;
    double pigOrder = 0;  // the first production order of the order-mode line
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
