/*
 * Holds the demo plant's families and products as constant tables and computes the barcode number
 * of a product from its code. A product refers to its family by the family's code, so the two
 * tables have to be changed together. Each table is built on the first call of its function and
 * handed out by reference afterwards. The barcode function does not read the tables: it works on
 * whatever code it is given, and counts on the four digits that the product rows keep to.
 */
#include "schema/DemoCatalog.h"

namespace kirva::schema::demo {

// The function-local static is built once, on the first call, and lives until the program ends, so
// callers may keep the reference. The codes 10 to 40 are what the product rows name as their
// family; renumbering one here means renumbering its products too.
const std::vector<DemoFamily>& demoFamilies() {
    static const std::vector<DemoFamily> families = {
        {10, "Traseiro Bovino", "Cortes do traseiro", "Traseiro bovino com osso"},
        {20, "Dianteiro Bovino", "Cortes do dianteiro", "Dianteiro bovino com osso"},
        {30, "Cortes Suínos", "Cortes suínos", "Meia carcaça suína"},
        {40, "Miúdos", "Miúdos e subprodutos", "Miúdos da evisceração"},
    };
    return families;
}

// Rows are filled by position, so the order of values must follow DemoProduct; swapping the
// Spanish and English texts would still compile. Each code is unique, has four digits and starts
// with the first digit of its family: "2004" belongs to family 20. Rows marked frozen have a shelf
// life of 365 days. An empty text means there is no label text in that language.
const std::vector<DemoProduct>& demoProducts() {
    static const std::vector<DemoProduct> products = {
        {"1001", "Picanha Bovina Resfriada", 10, "KG", 18.0, 60, false, "Picaña de Res Refrigerada",
         "Chilled Beef Rump Cap"},
        {"1002", "Alcatra Completa Resfriada", 10, "KG", 20.5, 60, false, "Cuadril de Res Refrigerado",
         "Chilled Beef Top Sirloin"},
        {"1003", "Contrafilé Resfriado", 10, "KG", 22.0, 60, false, "Bife Angosto Refrigerado",
         "Chilled Beef Striploin"},
        {"1004", "Filé Mignon sem Cordão", 10, "KG", 15.0, 60, false, "Lomo Fino sin Cordón",
         "Beef Tenderloin, Chain Off"},
        {"1005", "Maminha Resfriada", 10, "KG", 16.0, 60, false, "", ""},
        {"1006", "Fraldinha Resfriada", 10, "KG", 17.5, 60, false, "", ""},
        {"1007", "Coxão Mole Resfriado", 10, "KG", 24.0, 60, false, "", "Chilled Beef Topside"},
        {"1008", "Coxão Duro Resfriado", 10, "KG", 24.0, 60, false, "", ""},
        {"1009", "Lagarto Resfriado", 10, "KG", 20.0, 60, false, "", "Chilled Beef Eye Round"},
        {"1010", "Patinho Resfriado", 10, "KG", 22.0, 60, false, "", "Chilled Beef Knuckle"},
        {"1011", "Capa de Filé Resfriada", 10, "KG", 18.0, 60, false, "", ""},
        {"2001", "Acém Resfriado", 20, "KG", 25.0, 45, false, "", "Chilled Beef Chuck Roll"},
        {"2002", "Paleta Bovina Resfriada", 20, "KG", 25.0, 45, false, "", ""},
        {"2003", "Músculo Dianteiro", 20, "KG", 20.0, 45, false, "", "Beef Shin"},
        {"2004", "Cupim Resfriado", 20, "KG", 15.0, 45, false, "Giba de Res Refrigerada",
         "Chilled Beef Hump"},
        {"2005", "Peito Bovino", 20, "KG", 22.0, 45, false, "", "Beef Brisket"},
        {"2006", "Costela Janela Congelada", 20, "KG", 28.0, 365, true, "", "Frozen Beef Short Ribs"},
        {"2007", "Carne Moída de Acém 10 x 1 kg", 20, "CX", 10.0, 365, true, "", ""},
        {"3001", "Lombo Suíno Resfriado", 30, "KG", 18.0, 30, false, "Lomo de Cerdo Refrigerado",
         "Chilled Pork Loin"},
        {"3002", "Pernil Suíno sem Osso", 30, "KG", 22.0, 30, false, "Pierna de Cerdo sin Hueso",
         "Boneless Pork Leg"},
        {"3003", "Costelinha Suína Congelada", 30, "KG", 20.0, 365, true, "", "Frozen Pork Spare Ribs"},
        {"3004", "Paleta Suína sem Osso", 30, "KG", 20.0, 30, false, "", "Boneless Pork Shoulder"},
        {"3005", "Barriga Suína com Pele", 30, "KG", 18.0, 30, false, "Panceta de Cerdo con Piel",
         "Pork Belly, Skin On"},
        {"3006", "Filé Mignon Suíno", 30, "KG", 12.0, 30, false, "Solomillo de Cerdo", "Pork Tenderloin"},
        {"3007", "Bisteca Suína 12 Bandejas", 30, "CX", 12.0, 30, false, "", ""},
        {"3008", "Copa Lombo Suína", 30, "KG", 16.0, 30, false, "", "Pork Collar"},
        {"4001", "Fígado Bovino Congelado", 40, "KG", 20.0, 365, true, "Hígado de Res Congelado",
         "Frozen Beef Liver"},
        {"4002", "Coração Bovino Congelado", 40, "KG", 18.0, 365, true, "", "Frozen Beef Heart"},
        {"4003", "Língua Bovina Congelada", 40, "KG", 15.0, 365, true, "", "Frozen Beef Tongue"},
        {"4004", "Rabada Bovina Congelada", 40, "KG", 16.0, 365, true, "", "Frozen Oxtail"},
        {"4005", "Mocotó Bovino Congelado", 40, "KG", 18.0, 365, true, "", ""},
        {"4006", "Pé Suíno Salgado", 40, "CX", 10.0, 180, false, "", ""},
    };
    return products;
}

// Nine fixed digits and a four-digit code make the 13 digits that the check digit completes to 14.
// For "1002" the digits are 1789123451002, the weighted sum is 83 and the check digit is 7, giving
// 17891234510027. The length is not checked, so a longer or shorter code gives a number of another
// length.
std::string gtinFor(const std::string& productCode) {
    std::string digits = "178912345" + productCode;
    int sum = 0;
    // GS1 weights alternate 3 and 1 from the rightmost digit before the check digit.
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Counts from the right end, because the weight 3 belongs to the digit next to the check
        // digit. Subtracting '0' is only meaningful for decimal digits.
        const int digit = digits[digits.size() - 1 - i] - '0';
        sum += digit * (i % 2 == 0 ? 3 : 1);
    }
    // The outer remainder covers a sum that is already a multiple of ten: "1001" sums to 80, and
    // 10 - 0 would otherwise be 10, which is not a single digit.
    return digits + static_cast<char>('0' + (10 - sum % 10) % 10);
}

}  // namespace kirva::schema::demo
