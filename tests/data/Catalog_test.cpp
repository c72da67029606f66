// Catalogue records: names, the upgrade formula and the catalogue look-ups.
#include "data/GameData.h"

#include <gtest/gtest.h>

namespace {

// Pins the values a record has before anything is read into it. An ID, GID or CID of -1 stands for
// not set, and the list of upgrade steps starts with 15 entries, which is why the formula tests
// resize it to 5 to show where its length matters.
TEST(CatalogItemData, DefaultsOfAFreshRecord) {
    const MotorbikeData bike;
    EXPECT_EQ(bike.platform, CatalogItemData::Platform::All);
    EXPECT_EQ(static_cast<int>(bike.platform), 100);
    EXPECT_EQ(bike.ID, -1);
    EXPECT_EQ(bike.GID, -1);
    EXPECT_EQ(bike.CID, -1);
    EXPECT_EQ(bike.level, 1);
    EXPECT_EQ(bike.year, 0);
    EXPECT_TRUE(bike.available);
    EXPECT_EQ(bike.type, MotorbikeData::MotorbikeType::None);
    EXPECT_EQ(bike.defaultEngineOilID, -1);
    EXPECT_EQ(bike.defaultTireID, -1);
    ASSERT_EQ(bike.upgradeRequireds.size(), 15u);
    EXPECT_EQ(bike.upgradeRequireds[0].piece, 1);
    EXPECT_EQ(bike.upgradeRequireds[0].Coin(), 1);
    EXPECT_EQ(GameNonObjectData{}.ID, -1);
    EXPECT_EQ(GameNonObjectData{}.level, 1);
}

TEST(CatalogItemData, FullNameJoinsTheNonEmptyParts) {
    struct Case {
        const char* company;
        int year;
        const char* model;
        const char* color;
        const char* full;
        const char* companyModel;
    };
    // The order is company, year, model and colour, with single spaces between the parts that are
    // present; a year of 0 counts as absent. companyModelName() leaves the colour out, so a record
    // with nothing but "Blue" gives an empty text.
    const Case cases[] = {
        {"Kestrel", 2020, "Street 300", "", "Kestrel 2020 Street 300", "Kestrel 2020 Street 300"},
        {"Kestrel", 0, "Street 300", "Red", "Kestrel Street 300 Red", "Kestrel Street 300"},
        {"", 0, "Racer", "", "Racer", "Racer"},
        {"", 0, "", "Blue", "Blue", ""},
        {"", 1999, "", "", "1999", "1999"},
    };
    for (const auto& c : cases) {
        HelmetData h;
        h.companyName = c.company;
        h.year = c.year;
        h.modelName = c.model;
        h.colorName = c.color;
        EXPECT_EQ(h.fullName(), c.full);
        EXPECT_EQ(h.companyModelName(), c.companyModel);
        GameNonObjectData plain;
        plain.companyName = c.company;
        plain.year = c.year;
        plain.modelName = c.model;
        plain.colorName = c.color;
        EXPECT_EQ(plain.fullName(), c.full);
    }
}

TEST(MotorbikeData, UpgradeValueForThePlayersBike) {
    MotorbikeData bike;
    bike.upgradeRequireds.resize(5);
    struct Case {
        float value, level;
        bool limit;
        float expected;
    };
    // The result is value * level. With the limit on, a level of 0 or below gives 0 and one past
    // the five steps gives the plain value: 2 at level 6 is 2, while 5.9 still counts and gives
    // 11.8. Without the limit the product is taken as it is, even -2 for level -1.
    const Case cases[] = {
        {2, 3, true, 6},   {2, 0, true, 0},   {2, -1, true, 0}, {2, 5, true, 10},
        {2, 6, true, 2},   {2, 5.9f, true, 11.8f}, {2, 6, false, 12}, {2, -1, false, -2},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(bike.GetUpgradeValue(c.value, c.level, c.limit, true), c.expected)
            << c.value << " at " << c.level << (c.limit ? " limited" : "");
}

TEST(MotorbikeData, UpgradeValueForComputerRidersSpreadsOverFifteenLevels) {
    MotorbikeData bike;
    bike.upgradeRequireds.resize(5);  // the player's steps do not matter here
    struct Case {
        float value, level;
        bool limit;
        float expected;
    };
    // Here the result is value * level / 15, so 80 at 7.5 gives 40. With the limit on, 15.9 still
    // gives 84.8, more than the full 80, but 16 drops back to the plain 80.
    const Case cases[] = {
        {80, 7.5f, false, 40}, {80, 16, true, 80}, {80, 15.9f, true, 84.8f}, {80, 15, true, 80},
        {80, 0, true, 0},      {20.8f, 15, false, 20.8f}, {257, 3, false, 51.4f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(bike.GetUpgradeValue(c.value, c.level, c.limit, false), c.expected, 1e-4f) << c.value << " at " << c.level;
}

class Catalogue : public ::testing::Test {
protected:
    void add(int id, int gid, int cid, const char* class_ = "C") {
        MotorbikeData b;
        b.ID = id;
        b.GID = gid;
        b.CID = cid;
        b.class_ = class_;
        // Records keep the order of the add() calls, which the look-ups depend on. Adding one may
        // move the vector's storage, so a pointer to a record is good only until the next add().
        data.motorbikeDatas.push_back(b);
    }
    GameData data;
};

TEST_F(Catalogue, LookUpsWalkInCatalogueOrder) {
    add(0, 0, 0);
    add(3, 1, 0);
    add(-1, 1, 1);
    add(2, 1, 1);
    // One above the highest ID, 3 + 1. It is not the number of records, which happens to be 4 as
    // well: the single record with ID -1 at the end gives 0.
    EXPECT_EQ(data.newMotorbikeID(), 4);
    EXPECT_EQ(data.GetMotorbikeDataIndex(2), 3);
    EXPECT_EQ(data.GetMotorbikeDataIndex(9), -1);
    EXPECT_EQ(data.GetMotorDataWithID(3), &data.motorbikeDatas[1]);
    EXPECT_EQ(data.GetMotorbikeData(7), nullptr);
    EXPECT_EQ(data.GetBikeIDByGIDAndCID(1, 1), -1);  // the first match is the record without an ID
    EXPECT_EQ(data.GetBikeIDByGIDAndCID(4, 4), -1);
    EXPECT_FALSE(data.isNewMotorbikeProduct());
    data.motorbikeDatas[3].newProduct = true;
    EXPECT_TRUE(data.isNewMotorbikeProduct());

    data.motorbikeDatas.clear();
    EXPECT_EQ(data.newMotorbikeID(), 0);
    add(-1, 0, 0);
    EXPECT_EQ(data.newMotorbikeID(), 0);
}

TEST_F(Catalogue, TyreIndexAmongTheUsableTyres) {
    MotorbikeData bike;
    bike.usableTireIDs = {5, 9, 5};
    EXPECT_EQ(GameData::GetTireSubDataIndex(bike, 9), 1);
    // Of the two entries with 5, the first one counts.
    EXPECT_EQ(GameData::GetTireSubDataIndex(bike, 5), 0);
    EXPECT_EQ(GameData::GetTireSubDataIndex(bike, 4), -1);
}

}  // namespace
