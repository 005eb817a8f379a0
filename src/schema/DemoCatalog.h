#pragma once
// What the demo plant makes: product families and beef, pork and offal cuts.

#include <string>
#include <vector>

namespace kirva::schema::demo {

struct DemoFamily {
    int codigo;  // codigo_familia
    const char* descricao;
    const char* grupo;         // the family's product group
    const char* materiaPrima;  // the raw material its cuts come from
};

struct DemoProduct {
    const char* codigo;  // codigo_produto, four digits
    const char* descricao;
    int familia;          // codigo of its DemoFamily
    const char* unidade;  // "KG" (weighed boxes) or "CX" (fixed boxes)
    double pesoLiquido;   // nominal net weight of a box, kg
    int diasValidade;
    bool congelado;
    const char* espanhol;  // label texts in the other label languages ("" = none)
    const char* ingles;
};

const std::vector<DemoFamily>& demoFamilies();
const std::vector<DemoProduct>& demoProducts();

// GTIN-14 of a product code: indicator 1, prefix 789 12345, the code and the GS1 check digit.
std::string gtinFor(const std::string& productCode);

}  // namespace kirva::schema::demo
