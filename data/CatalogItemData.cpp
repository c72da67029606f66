/*
 * Fills catalogue records from JSON and joins their parts into names. Fields are read one at a
 * time and independently, so a key that is missing or of the wrong kind leaves that field as it
 * was while the rest still load. The names are built on every call from the current fields, so a
 * later change of year or colour shows at once.
 */
#include "data/CatalogItemData.h"

#include "data/DataJsonTool.h"

#include <array>

namespace {
// A null `color` leaves the colour out. The blank goes in front of a part, and only once something
// is there, so ("A", 0, "", "Red") gives "A Red" without a doubled or trailing blank.
std::string joinName(const std::string& company, int year, const std::string& model, const std::string* color) {
    std::string out;
    auto add = [&out](const std::string& part) {
        if (part.empty()) return;
        if (!out.empty()) out += ' ';
        out += part;
    };
    add(company);
    // std::to_string(0) is "0", not empty, so `add` would keep it; the year has to be tested here.
    if (year != 0) add(std::to_string(year));
    add(model);
    if (color) add(*color);
    return out;
}
}  // namespace

std::string CatalogItemData::fullName() const { return joinName(companyName, year, modelName, &colorName); }
std::string CatalogItemData::companyModelName() const { return joinName(companyName, year, modelName, nullptr); }
std::string GameNonObjectData::fullName() const { return joinName(companyName, year, modelName, &colorName); }
std::string GameNonObjectData::companyModelName() const { return joinName(companyName, year, modelName, nullptr); }

void CatalogItemData::Deserialize(const engine::Json& j, const std::string& where) {
    using T = DataJsonTool;
    static const std::array<const char*, 3> platformNames{"Android", "iOS", "All"};
    // Pairs with the names by position: "All" at index 2 stands for 100. Without this table it
    // would be read as 2, which is no Platform value.
    static const std::array<int, 3> platformNumbers{0, 1, 100};
    T::ReadEnum(j, "platform", platform, platformNames, where, &platformNumbers);
    T::Read(j, "name", name, where);
    T::Read(j, "ID", ID, where);
    T::Read(j, "GID", GID, where);
    T::Read(j, "CID", CID, where);
    T::Read(j, "level", level, where);
    T::Read(j, "model", model, where);
    T::Read(j, "modelLOD1", modelLOD1, where);
    T::Read(j, "modelLOD2", modelLOD2, where);
    T::Read(j, "template", template_, where);
    T::Read(j, "preshotSpriteName", preshotSpriteName, where);
    T::Read(j, "class", class_, where);
    T::Read(j, "companyName", companyName, where);
    T::Read(j, "modelName", modelName, where);
    T::Read(j, "colorName", colorName, where);
    T::Read(j, "year", year, where);
    T::Read(j, "contents1", contents1, where);
    T::Read(j, "contents2", contents2, where);
    T::Read(j, "newProduct", newProduct, where);
    T::Read(j, "hitProduct", hitProduct, where);
    T::Read(j, "advertise", advertise, where);
    T::Read(j, "free", free, where);
    T::Read(j, "coin", coin, where);
    T::Read(j, "oil", oil, where);
}

void RiderData::Deserialize(const engine::Json& j, const std::string& where) {
    CatalogItemData::Deserialize(j, where);
    DataJsonTool::Read(j, "playerShader", playerShader, where);
}
