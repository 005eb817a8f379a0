#pragma once
// What the demo plant makes: product families and beef, pork and offal cuts.

#include <string>
#include <vector>

namespace kirva::schema::demo {

struct DemoFamily {
    int code;  // codigo_familia
    const char* description;
    const char* group;        // the family's product group
    const char* rawMaterial;  // the raw material its cuts come from
};

struct DemoProduct {
    const char* code;  // codigo_produto, four digits
    const char* description;
    int family;        // codigo of its DemoFamily
    const char* unit;  // "KG" (weighed boxes) or "CX" (fixed boxes)
    double netWeight;  // nominal net weight of a box, kg
    int shelfLifeDays;
    bool frozen;
    const char* spanish;  // label texts in the other label languages ("" = none)
    const char* english;
};

const std::vector<DemoFamily>& demoFamilies();
const std::vector<DemoProduct>& demoProducts();

// GTIN-14 of a product code: indicator 1, prefix 789 12345, the code and the GS1 check digit.
std::string gtinFor(const std::string& productCode);

}  // namespace kirva::schema::demo
