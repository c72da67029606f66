// The garage, racer and decal shops on their own canvas, pressed through the real input path: one
// purchase table over the three shops (cash, owned lists, selections, analytics and exactly one
// store write each, the store read back after each), the garage's arrows, and the try-ons that
// leaving a shop takes off again.
#include "content/bikes/BikeTemplates.h"
#include "content/lobby/ShopPanelsContent.h"
#include "content/lobby/TopBarContent.h"
#include "content/rider/RiderTemplate.h"
#include "content/scenes/BootScenes.h"
#include "data/GameData.h"
#include "data/VeskManager.h"
#include "data/VorPlayerPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Resources.h"
#include "engine/testing/TestWorld.h"
#include "engine/testing/UIDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "lobby/DecalItemUI.h"
#include "lobby/MotorCustomizePanel.h"
#include "lobby/MotorDecalPanel.h"
#include "lobby/MotorbikeGarageItem.h"
#include "content/lobby/CardStudio.h"
#include "lobby/Pictures.h"
#include "lobby/PopupOfferCash.h"
#include "lobby/RacerShopItem.h"
#include "lobby/ui_garage_panel.h"
#include "lobby/ui_racer_panel.h"
#include "support/AnalyticsCapture.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeCustomizer.h"
#include "vehicle/RiderModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::GameObject;

// Small helmet and suit templates under the catalogue's names, only where the game registers none,
// so the try-ons have something to put on.
void EnsureHelmetAndSuitTemplates() {
    // Each name is looked up first and a template that already loads is left alone, so SetUp can
    // call this before each test without replacing anything the game registered.
    GameData* data = GameData::instance();
    for (const HelmetData& h : data->helmetDatas)
        if (!engine::Resources::LoadTemplate(h.template_))
            engine::Resources::RegisterTemplate(h.template_, [name = h.name] {
                // The name is captured by value because the factory runs later, whenever the
                // template is asked for, not during this loop.
                GameObject* go = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Sphere, name);
                go->transform()->SetLocalScale(engine::Vector3::one() * 0.3f);
                return go;
            });
    for (const SuitData& s : data->suitDatas)
        if (!engine::Resources::LoadTemplate(s.template_)) {
            // The material is made once per suit, outside the factory, so each object built from
            // the template shares it. Its name carries the ID, for example "Suit 7", and the
            // try-on test tells suits apart by material name.
            auto material = std::make_shared<engine::Material>(engine::Shader::Default(), "Suit " + std::to_string(s.ID));
            engine::Resources::RegisterTemplate(s.template_, [name = s.name, material] {
                GameObject* go = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Cube, name);
                go->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
                return go;
            });
        }
}

// The fixture keeps one fresh world, a canvas and the game manager. No panel is built in SetUp: a
// test first arranges coins, levels and ownership, then calls an Open method, so the panel sees
// that state from its first frame.
class ShopPanels : public ::testing::Test {
protected:
    void SetUp() override {
        Vor::PlayerPrefs::Restart();
        data = GameData::instance();
        BikeTemplates::RegisterAll();
        content::RegisterRiderTemplates();
        EnsureHelmetAndSuitTemplates();
        data->Load();
        // Saving straight after loading fills the store before any test looks at it. The tests
        // compare write counts as differences, so this write never shows up in their numbers.
        data->Save();
        manager = content::BuildGameManager();
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests can use
        // manager without checking it.
        ASSERT_NE(manager, nullptr);
        content::RegisterTopBarTemplates();  // the not-enough-cash offer
        canvas = engine::UIFactory::NewCanvas("Lobby Canvas");
    }

    void Open(GameObject* panel) {
        ASSERT_NE(panel, nullptr);
        panel->SetActive(true);
        // Two frames pass after activation before a test reads the panel.
        world.Step(2);
    }
    void OpenGarage() {
        garageGO = content::BuildGaragePanel(canvas->transform(), nullptr, nullptr, nullptr);
        Open(garageGO);
        // The component is kept as a plain pointer next to its object. Tests close a panel by
        // deactivating the object, not destroying it, so both pointers remain usable after the
        // panel is left.
        garage = garageGO->GetComponent<ui_garage_panel>();
    }
    void OpenRacer() {
        racerGO = content::BuildRacerPanel(canvas->transform(), nullptr);
        Open(racerGO);
        racer = racerGO->GetComponent<ui_racer_panel>();
    }
    void OpenDecals() {
        decalGO = content::BuildDecalPanel(canvas->transform());
        Open(decalGO);
        decal = decalGO->GetComponent<MotorDecalPanel>();
    }
    void Press(const std::string& path) {
        // The press goes through the UI driver, so a missing or covered button fails here, with
        // the whole UI dumped into the message. Two frames follow so the result can be read at
        // once.
        const auto r = ui.press(path);
        ASSERT_TRUE(r) << path << ": " << r.describe() << "\n" << ui.dump();
        world.Step(2);
    }
    // The first bike fully upgraded, which opens the second bike's group.
    void UpgradeFirstBike(std::array<int, 4> levels = {5, 5, 5, 5}) {
        // The four levels go in the order speed, torque, curve, brake, so {5, 5, 5, 4} leaves only
        // the brake short. The change is saved, because the purchase test reloads the store at the
        // end. That costs a store write, so call this before taking a write count.
        GameData::PurchaseMotorbike* bike = data->GetPurchaseMotorbike(0);
        ASSERT_NE(bike, nullptr);
        bike->upgradeSpeedLevel = levels[0];
        bike->upgradeTorqueLevel = levels[1];
        bike->upgradeCurveLevel = levels[2];
        bike->upgradeBrakeLevel = levels[3];
        data->SavePurchaseMotorbikes();
    }
    // Tests set the coins before they take a write count, so nothing this call writes is mistaken
    // for part of a purchase.
    void SetCoin(int coin) { data->coin.value(coin); }
    // This is a running total, so a test keeps the value from just before an action and compares
    // the difference.
    int Writes() const { return Vor::PlayerPrefs::fileWriteCount(); }
    bool OfferShown() const {
        // The offer may not exist yet, which counts as not shown. Asking for activeInHierarchy
        // also treats an offer under an inactive parent as hidden.
        PopupOfferCash* offer = manager->offerCash.get();
        return offer && offer->gameObject()->activeInHierarchy();
    }
    void CloseOffer() {
        if (PopupOfferCash* offer = manager->offerCash.get()) offer->gameObject()->SetActive(false);
    }
    GameObject* RiderHelmet() {
        // This reads what the rider model has on at the moment, try-ons included, while
        // data->selectHelmet() gives the helmet the player has selected. The tests compare the two
        // to see whether a try-on has come off. It is null when there is no rider or no model.
        GameObject* rider = data->selectRider();
        RiderModel* model = rider ? rider->GetComponentInChildren<RiderModel>(true) : nullptr;
        return model ? model->helmet.get() : nullptr;
    }
    std::shared_ptr<engine::Material> RiderSuit() {
        GameObject* rider = data->selectRider();
        RiderModel* model = rider ? rider->GetComponentInChildren<RiderModel>(true) : nullptr;
        // The first renderer found under the model's suit stands for the whole suit.
        engine::Renderer* part = model && model->suit ? model->suit->GetComponentInChildren<engine::Renderer>(true) : nullptr;
        return part ? part->sharedMaterial() : nullptr;
    }
    MotorbikeCustomizer* ShowroomCustomizer() {
        GameObject* bike = data->selectMotorbike();
        return bike ? bike->GetComponentInChildren<MotorbikeCustomizer>(true) : nullptr;
    }
    // The first decal slot's material on the showroom bike's tank.
    std::shared_ptr<engine::Material> ShownDecal() {
        MotorbikeCustomizer* c = ShowroomCustomizer();
        // A bike without a customizer, decal holders or renderers gives null instead of an
        // out-of-range read. Only the first renderer of the first holder is looked at.
        if (!c || c->decalHolders.empty() || c->decalHolders[0].meshRenderers.empty()) return nullptr;
        engine::MeshRenderer* mr = c->decalHolders[0].meshRenderers[0].mr.get();
        return mr ? mr->sharedMaterial() : nullptr;
    }
    std::shared_ptr<engine::Material> DecalMaterial(int decal) {
        MotorbikeCustomizer* c = ShowroomCustomizer();
        // The decal number is also the index into decalHolders, so a number at or past DecalCount
        // gives null.
        return c && decal < c->DecalCount() ? c->decalHolders[static_cast<std::size_t>(decal)].material : nullptr;
    }
    std::vector<int> OwnedHelmets() {
        std::vector<int> ids;
        // The IDs come out in catalogue order, so a test can compare the result with a literal
        // list.
        for (const auto& h : data->helmetDatas)
            if (data->ContainsPurchaseHelmet(h.ID)) ids.push_back(h.ID);
        return ids;
    }

    // The world is declared first because ui and analytics are constructed from it. Members are
    // destroyed in reverse order, so both go before the world they refer to.
    engine::testing::TestWorld world;
    engine::testing::UIDriver ui{world};
    testsupport::AnalyticsCapture analytics{world};
    // These pointers own nothing. GameData is a single instance shared by all tests, so a test
    // that edits its tables has to put them back. The panel pointers stay null until the matching
    // Open method has run.
    GameData* data = nullptr;
    VeskManager* manager = nullptr;
    engine::Canvas* canvas = nullptr;
    GameObject *garageGO = nullptr, *racerGO = nullptr, *decalGO = nullptr;
    ui_garage_panel* garage = nullptr;
    ui_racer_panel* racer = nullptr;
    MotorDecalPanel* decal = nullptr;
};

// Helmet and Suit are two tabs of the same racer panel, so four kinds of purchase come from three
// panels.
enum class Shop { Garage, Helmet, Suit, Decal };

// One row of the purchase table. A row with both bought and offer false is a refusal that has
// nothing to do with cash: the item is already owned or its group is locked.
struct PurchaseCase {
    const char* name;
    Shop shop;
    int coin;
    bool ownedBefore;       // the item is the player's before the press
    bool groupOpen;         // the first bike at 5/5/5/5 (else 5/5/5/4)
    // Two presses check that a second one neither charges nor grants again.
    int presses;            // presses of BUY
    bool bought;
    bool offer;             // the not-enough-cash offer shows
};

// gtest finds this overload by argument type and prints the row's name in failure messages instead
// of the struct's raw bytes.
void PrintTo(const PurchaseCase& c, std::ostream* os) { *os << c.name; }

// Deriving from ShopPanels gives the table the same setup and helpers as the plain tests below.
class ShopPurchase : public ShopPanels, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(ShopPurchase, ChargesAndGrantsInOneStoreWriteOrNotAtAll) {
    const PurchaseCase c = GetParam();
    // With the brake at 4 the second bike's group stays locked, so that row is refused however
    // much cash there is.
    UpgradeFirstBike(c.groupOpen ? std::array<int, 4>{5, 5, 5, 5} : std::array<int, 4>{5, 5, 5, 4});
    SetCoin(c.coin);
    int id = 0, price = 0;
    // Ownership is a function and not a stored value because it is asked three times: before the
    // purchase, after it, and again once the store has been reloaded.
    std::function<bool()> owned;
    std::string tile, buy;
    switch (c.shop) {
        case Shop::Garage:
            id = 1;
            // The price is read from the catalogue, so the expected balance follows the table. The
            // coin amounts in the rows are fixed, though, and must be adjusted if a price changes.
            price = data->GetMotorbikeData(1)->coin;
            owned = [&] { return data->ContainsPurchaseMotorbike(1); };
            OpenGarage();
            tile = "GaragePanel/Bikes/Viewport/Content/Tile 1";
            buy = "GaragePanel/Buy/BUY";
            break;
        case Shop::Helmet:
            id = 1;
            price = data->GetHelmetDataWithID(1)->coin;
            owned = [&] { return data->ContainsPurchaseHelmet(1); };
            // Ownership is granted before the panel opens, and saved as well, because the last
            // check reloads the store and still expects the item to be there.
            if (c.ownedBefore) {
                data->AddPurchaseHelmet(1);
                data->SavePurchaseHelmets();
            }
            OpenRacer();
            tile = "RacerPanel/Items/Viewport/Content/Helmet 1";
            // In the racer panel the buy button sits inside each tile, so the path starts at the
            // tile. The garage and the decal shop have one button for the whole panel.
            buy = "Helmet 1/Buy/BUY";
            break;
        case Shop::Suit:
            id = 2;
            price = data->GetSuitDataWithID(2)->coin;
            owned = [&] { return data->ContainsPurchaseSuit(2); };
            OpenRacer();
            // The suits tab has to be opened before a suit's tile can be pressed.
            Press("RacerPanel/Suits");
            tile = "RacerPanel/Items/Viewport/Content/Suit 2";
            buy = "Suit 2/Buy/BUY";
            break;
        case Shop::Decal:
            id = 3;
            // Decals belong to a bike. Price and ownership are asked for bike 0 while the decal
            // below is added to the selected bike, so this case relies on bike 0 being the
            // selected one.
            price = data->GetDecalStoreData(0)->GetCoin(3);
            owned = [&] { return data->ContainsMotorbikeDecal(0, 3); };
            if (c.ownedBefore) {
                data->selectPurchaseMotorbike()->decals.push_back(3);
                data->SavePurchaseMotorbikes();
            }
            OpenDecals();
            tile = "DecalPanel/Decals/Decal 3";
            buy = "DecalPanel/Buy/BUY";
            break;
    }
    ASSERT_EQ(owned(), c.ownedBefore);
    // The tile is pressed before the counts are taken, because choosing an owned decal writes to
    // the store by itself and must not be counted as a purchase.
    Press(tile);
    const int before = Writes();
    const auto eventsBefore = analytics.EventTexts().size();
    for (int i = 0; i < c.presses; ++i) {
        // An owned item shows no buy button; the press comes from the panel's own operation.
        if (ui.shown(buy)) Press(buy);
        else if (c.shop == Shop::Garage) garage->Buy();
        else if (c.shop == Shop::Decal) decal->Buy();
        else {
            // The item is found by its ID and not by its position in the list.
            auto& items = c.shop == Shop::Helmet ? racer->helmetItems : racer->suitItems;
            for (auto& item : items)
                if (item->itemData.id == id) item->Buy();
        }
        // Calling Buy directly steps no frame, unlike Press, so this step gives both routes at
        // least one frame before the checks.
        world.Step();
    }
    EXPECT_EQ(owned(), c.ownedBefore || c.bought);
    // The bike costs 8,000, so BikeDoublePress must end with 20000 - 8000 = 12000; a second charge
    // would leave 4000. BikeShortCash keeps its 7999.
    EXPECT_EQ(data->coin.value(), c.bought ? c.coin - price : c.coin);
    EXPECT_EQ(Writes() - before, c.bought ? 1 : 0) << "one store write per purchase, none for a refusal";
    EXPECT_EQ(OfferShown(), c.offer);
    const std::vector<std::string> texts = analytics.EventTexts();
    // Only events sent after the tile was pressed are kept, so those from opening the panel or
    // choosing the tile do not count.
    const std::vector<std::string> all(texts.begin() + static_cast<std::ptrdiff_t>(eventsBefore), texts.end());
    auto count = [&](const std::string& name, const std::string& what) {
        return std::count_if(all.begin(), all.end(), [&](const std::string& e) {
            // The rfind call at position 0 is a starts-with test. Including the bar makes it match
            // the full event name, so "cash" does not also match a longer name that begins the
            // same way.
            return e.rfind(name + "|", 0) == 0 && e.find(what) != std::string::npos;
        });
    };
    const char* cashPosition = c.shop == Shop::Garage ? "buy_moto" : c.shop == Shop::Helmet ? "buy_helmet"
                               : c.shop == Shop::Suit ? "buy_suit" : "buy_decal";
    EXPECT_EQ(count("cash", cashPosition), c.bought ? 1 : 0);
    EXPECT_EQ(count(c.shop == Shop::Decal ? "unlock_decal" : "unlock_item", "=" + std::to_string(id)), c.bought ? 1 : 0);
    // A purchase also selects the item, so the new bike, helmet, suit or decal must be the current
    // one without another press.
    if (c.bought) {
        switch (c.shop) {
            case Shop::Garage: EXPECT_EQ(data->selectPurchaseMotorbike()->ID, 1); break;
            case Shop::Helmet: ASSERT_NE(data->selectPurchaseHelmet(), nullptr); EXPECT_EQ(data->selectPurchaseHelmet()->ID, 1); break;
            case Shop::Suit: ASSERT_NE(data->selectPurchaseSuit(), nullptr); EXPECT_EQ(data->selectPurchaseSuit()->ID, 2); break;
            case Shop::Decal: EXPECT_EQ(data->selectPurchaseMotorbike()->selectedDecalId, 3); break;
        }
    }
    // What the store holds is what a new start reads: the charge and the item together.
    Vor::PlayerPrefs::Restart();
    // On a refusal nothing was written after the tile press, so the coin check below also needs
    // the amount from SetCoin to have reached the store before that.
    data->Load();
    EXPECT_EQ(owned(), c.ownedBefore || c.bought);
    EXPECT_EQ(data->coin.value(), c.bought ? c.coin - price : c.coin);
}

// The cash rows sit close to the price: the decal sells at 1000 and is refused at 999, and the
// bike at 8,000 is refused at 7999. Each row's name becomes part of the test's name, so it must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    ThreeShops, ShopPurchase,
    ::testing::Values(PurchaseCase{"BikeBought", Shop::Garage, 9000, false, true, 1, true, false},
                      PurchaseCase{"BikeShortCash", Shop::Garage, 7999, false, true, 1, false, true},
                      PurchaseCase{"BikeLockedGroup", Shop::Garage, 20000, false, false, 1, false, false},
                      PurchaseCase{"BikeDoublePress", Shop::Garage, 20000, false, true, 2, true, false},
                      PurchaseCase{"HelmetBought", Shop::Helmet, 1300, false, true, 1, true, false},
                      PurchaseCase{"HelmetShortCash", Shop::Helmet, 1249, false, true, 1, false, true},
                      PurchaseCase{"HelmetOwned", Shop::Helmet, 5000, true, true, 1, false, false},
                      PurchaseCase{"HelmetDoublePress", Shop::Helmet, 5000, false, true, 2, true, false},
                      PurchaseCase{"SuitBought", Shop::Suit, 2000, false, true, 1, true, false},
                      PurchaseCase{"SuitShortCash", Shop::Suit, 10, false, true, 1, false, true},
                      PurchaseCase{"SuitDoublePress", Shop::Suit, 9000, false, true, 2, true, false},
                      PurchaseCase{"DecalBought", Shop::Decal, 1000, false, true, 1, true, false},
                      PurchaseCase{"DecalShortCash", Shop::Decal, 999, false, true, 1, false, true},
                      PurchaseCase{"DecalOwned", Shop::Decal, 5000, true, true, 1, false, false},
                      PurchaseCase{"DecalDoublePress", Shop::Decal, 5000, false, true, 2, true, false}),
    [](const ::testing::TestParamInfo<PurchaseCase>& info) { return std::string(info.param.name); });

TEST_F(ShopPanels, ADecalTheModelCannotWearIsNotSold) {
    // A table that sells one decal more than the bike model has slots.
    GameData::DecalStoreData* store = data->GetDecalStoreData(0);
    ASSERT_NE(store, nullptr);
    // Slots are numbered from 0, so the slot count is itself the number of the first decal the
    // model cannot wear.
    const int slots = ShowroomCustomizer()->DecalCount();
    ASSERT_EQ(slots, store->StoreSize()) << "every decal on sale can be worn";
    // The row is added before the panel opens, so the shop has a tile for it. 5000 coins are well
    // above its 500, so a lack of cash cannot explain the refusal.
    store->storeDatas.push_back({"decal_0_extra", "", 500});
    SetCoin(5000);
    OpenDecals();
    const std::string extra = "DecalPanel/Decals/Decal " + std::to_string(slots);
    Press(extra);
    // The button is still offered for this decal, so the refusal has to come from the purchase
    // itself.
    ASSERT_TRUE(ui.shown("DecalPanel/Buy/BUY"));
    const int before = Writes();
    Press("DecalPanel/Buy/BUY");
    EXPECT_EQ(data->coin.value(), 5000);
    EXPECT_FALSE(data->ContainsMotorbikeDecal(0, slots));
    EXPECT_EQ(Writes(), before);
    // The table belongs to the shared GameData, so the extra row is taken off again for the tests
    // that follow.
    store->storeDatas.pop_back();
}

TEST_F(ShopPanels, EveryDecalOnSaleCanBeWornByEveryBike) {
    for (const MotorbikeData& bike : data->motorbikeDatas) {
        GameObject* go = data->CreateMotorbike(bike.ID);
        ASSERT_NE(go, nullptr) << bike.name;
        auto* customizer = go->GetComponentInChildren<MotorbikeCustomizer>(true);
        ASSERT_NE(customizer, nullptr) << bike.name;
        const GameData::DecalStoreData* store = data->GetDecalStoreData(bike.ID);
        ASSERT_NE(store, nullptr) << bike.name;
        // The counts must be equal: with fewer slots than rows a decal on sale could not be worn,
        // and with more slots some could never be bought.
        EXPECT_EQ(customizer->DecalCount(), store->StoreSize()) << bike.name;
        // Each decal looks different from the others.
        for (int a = 1; a < customizer->DecalCount(); ++a) {
            // Decal 0 is left out and each remaining pair is compared once: six decals give 1 to
            // 5, which is ten pairs.
            auto tex = customizer->decalHolders[static_cast<std::size_t>(a)].material->mainTexture();
            ASSERT_NE(tex, nullptr) << bike.name << " decal " << a;
            for (int b = a + 1; b < customizer->DecalCount(); ++b)
                EXPECT_NE(tex, customizer->decalHolders[static_cast<std::size_t>(b)].material->mainTexture());
        }
        // Each bike is destroyed before the next is made, so the models do not pile up in the
        // world.
        engine::Object::DestroyImmediate(go);
    }
}

TEST_F(ShopPanels, TheShopsPicturesAreRegisteredUnderTheCatalogueNames) {
    OpenGarage();
    auto drawn = [](const std::string& name) {
        std::shared_ptr<engine::Sprite> s = Pictures::Find(name);
        return Pictures::Has(name) && s && s->texture() && s->texture()->width() > 0;
    };
    for (const std::string& name : data->motorbikeIcons) EXPECT_TRUE(drawn(name)) << name;
    for (const std::string& name : data->helmetIcons) EXPECT_TRUE(drawn(name)) << name;
    for (const std::string& name : data->suitIcons) EXPECT_TRUE(drawn(name)) << name;
    for (const auto& store : data->DecalStoreDatas())
        for (const auto& d : store.storeDatas) {
            // Each decal needs two pictures, one for the shop and one for the reward banner.
            EXPECT_TRUE(drawn(d.storeIcon)) << d.storeIcon;
            EXPECT_TRUE(drawn(d.rewardBanner)) << d.rewardBanner;
        }
    // A bike icon is the bike seen from the side: painted pixels in the bike's colour, a clear
    // background around it.
    const auto tex = Pictures::Find(data->motorbikeIcons[1])->texture();
    int painted = 0, clear = 0;
    const engine::Color paint = BikeTemplates::Find(data->motorbikeDatas[1].name)->paint;
    for (int y = 0; y < tex->height(); ++y)
        for (int x = 0; x < tex->width(); ++x) {
            // A pixel counts as painted when its red is more than twice its green and its blue:
            // (0.8, 0.2, 0.1) counts, (0.5, 0.3, 0.1) does not, since 0.5 is below 0.6. The bike's
            // own paint must be red too, so giving this bike another colour means changing this
            // test.
            const engine::Color c = tex->GetPixel(x, y);
            if (c.a < 0.01f) ++clear;
            else if (c.r > c.g * 2 && c.r > c.b * 2 && paint.r > paint.g * 2) ++painted;
        }
    EXPECT_GT(painted, 200);
    EXPECT_GT(clear, tex->width() * tex->height() / 4);
    // The tiles show their bikes rendered from the models instead (the icons serve the rewards).
    MotorbikeGarageItem* tile = garage->Tile(1);
    ASSERT_NE(tile, nullptr);
    // Comparing sprites works because CardStudio gives the same picture for the same subject, ID
    // and size. The 256 by 144 here must therefore match the size the tile asks for.
    EXPECT_EQ(tile->motorIcon->sprite, CardStudio::Picture(CardSubject::Bike, tile->ID(), 256, 144));
}

TEST_F(ShopPanels, AShortIconListFallsBackToTheLastIcon) {
    // This is a copy, put back at the end because the icon list lives in the shared GameData.
    const auto saved = data->motorbikeIcons;
    data->motorbikeIcons.resize(2);
    OpenGarage();
    // Only icons 0 and 1 are left, so index 5 is past the end and the last one, saved[1], is used.
    EXPECT_EQ(ui_garage_panel::IconOf(5)->name(), saved[1]);
    EXPECT_EQ(garage->Tile(5)->motorIcon->sprite, CardStudio::Picture(CardSubject::Bike, garage->Tile(5)->ID(), 256, 144))
        << "the tile itself shows its bike rendered";
    data->motorbikeIcons.clear();
    // With an empty list there is no last icon to fall back to, and the answer is null.
    EXPECT_EQ(ui_garage_panel::IconOf(3), nullptr);
    data->motorbikeIcons = saved;
}

TEST_F(ShopPanels, TheGarageShowsTheSelectedBikeAndALockedGroup) {
    UpgradeFirstBike({5, 5, 5, 4});
    OpenGarage();
    EXPECT_EQ(ui.text("GaragePanel/Info/Model Name"), data->GetMotorbikeData(0)->modelName);
    // The selected bike is owned, so the panel offers the race and shows neither a price nor a buy
    // button.
    EXPECT_TRUE(ui.shown("GaragePanel/Race/RACE"));
    EXPECT_FALSE(ui.shown("GaragePanel/Buy"));
    EXPECT_FALSE(ui.shown("GaragePanel/Price"));
    EXPECT_TRUE(ui.shown("GaragePanel/Bikes/Viewport/Content/Tile 0/Selected"));
    EXPECT_FALSE(ui.shown("GaragePanel/Bikes/Viewport/Content/Tile 0/Lock"));
    EXPECT_TRUE(ui.shown("GaragePanel/Bikes/Viewport/Content/Tile 1/Lock"));
    // The showroom bike makes way for the preview on the stand.
    EXPECT_FALSE(data->selectMotorbike()->activeSelf());
    ASSERT_TRUE(garage->motorbike);
    EXPECT_EQ(garage->motorbike->data->ID, 0);
    Press("GaragePanel/Bikes/Viewport/Content/Tile 1");
    EXPECT_EQ(garage->motorbike->data->ID, 1);
    // A locked bike can be previewed but neither raced nor bought; the level lock takes the place
    // of both buttons.
    EXPECT_FALSE(ui.shown("GaragePanel/Race"));
    EXPECT_FALSE(ui.shown("GaragePanel/Buy"));
    EXPECT_TRUE(ui.shown("GaragePanel/Level Lock"));
    EXPECT_EQ(ui.text("GaragePanel/Price"), "8,000");
    EXPECT_TRUE(ui.shown("GaragePanel/Price")) << "a locked bike's price stays in view";
    EXPECT_EQ(ui.text("GaragePanel/Info/Top Speed/Value"), "181");  // its top speed at level 0
    // The fourth statistic at 5 opens the group.
    data->GetPurchaseMotorbike(0)->upgradeBrakeLevel = 5;
    // The level was changed only in memory, so the tile is pressed again to make the panel look at
    // it afresh.
    Press("GaragePanel/Bikes/Viewport/Content/Tile 1");
    EXPECT_TRUE(ui.shown("GaragePanel/Buy/BUY"));
    EXPECT_FALSE(ui.shown("GaragePanel/Level Lock"));
    // Leaving puts the showroom bike back on the stand and the preview goes.
    engine::Ref<GameObject> preview(garage->motorbike->gameObject());
    garageGO->SetActive(false);
    world.Step();
    EXPECT_TRUE(data->selectMotorbike()->activeSelf());
    EXPECT_FALSE(preview);
}

TEST_F(ShopPanels, TheBikeAskedForIsPreviewedOnceAndTheNextOpeningShowsTheSelectedBike) {
    // The request is set before the panel opens, because opening is when it is read. Showing the
    // bike resets it to -1, meaning no request, so the next opening goes back to the selected
    // bike, 0.
    manager->motoIDShow = 3;
    OpenGarage();
    EXPECT_EQ(garage->previewID, 3);
    EXPECT_EQ(manager->motoIDShow, -1);
    EXPECT_TRUE(ui.shown("GaragePanel/Bikes/Viewport/Content/Tile 3/Selected"));
    garageGO->SetActive(false);
    world.Step();
    garageGO->SetActive(true);
    world.Step(2);
    EXPECT_EQ(garage->previewID, 0);
    // Asked for again (the upgrade panel's get-new-bike) on a later opening.
    garageGO->SetActive(false);
    // The same panel object is reopened here, so the request has to be read on each activation and
    // not just when the panel is built.
    manager->motoIDShow = 2;
    garageGO->SetActive(true);
    world.Step(2);
    EXPECT_EQ(garage->previewID, 2);
    EXPECT_EQ(manager->motoIDShow, -1);
}

TEST_F(ShopPanels, TheArrowsSkipUnavailableBikesAndStopWhenNoneIsAvailable) {
    OpenGarage();
    const int count = static_cast<int>(data->motorbikeDatas.size());
    for (auto& bike : data->motorbikeDatas) bike.available = true;
    // With only bike 1 unavailable, the presses below go from the last bike to 0, then to 2, back
    // to 0, and round to the last again.
    data->motorbikeDatas[1].available = false;
    garage->SelectItem(count - 1);
    Press("GaragePanel/Next");
    EXPECT_EQ(garage->currentSelectedIndex, 0) << "next from the last wraps to the first";
    Press("GaragePanel/Next");
    EXPECT_EQ(garage->currentSelectedIndex, 2) << "an unavailable bike is skipped";
    Press("GaragePanel/Previous");
    EXPECT_EQ(garage->currentSelectedIndex, 0);
    Press("GaragePanel/Previous");
    EXPECT_EQ(garage->currentSelectedIndex, count - 1);
    // No bike on show: each arrow goes once round and stays.
    for (auto& bike : data->motorbikeDatas) bike.available = false;
    Press("GaragePanel/Next");
    EXPECT_EQ(garage->currentSelectedIndex, count - 1);
    Press("GaragePanel/Previous");
    EXPECT_EQ(garage->currentSelectedIndex, count - 1);
    for (auto& bike : data->motorbikeDatas) bike.available = true;
}

TEST_F(ShopPanels, LeavingTheRacerPanelTakesTheTryOnsOff) {
    ASSERT_NE(data->selectRider(), nullptr);
    // The player's own helmet object is remembered here, so the end of the test can check that
    // this very object is back on and not a new copy.
    GameObject* own = data->selectHelmet();
    ASSERT_NE(own, nullptr) << "the new player's helmet";
    const auto ownSuit = RiderSuit();
    OpenRacer();
    EXPECT_TRUE(ui.shown("RacerPanel/Items/Viewport/Content/Helmet 0/Selected")) << "the worn helmet's tile";
    Press("RacerPanel/Items/Viewport/Content/Helmet 5");
    ASSERT_TRUE(racer->previewHelmet);
    EXPECT_EQ(RiderHelmet(), racer->previewHelmet.get()) << "the rider tries it on";
    // The player's helmet is hidden, not destroyed, while another is tried on, so leaving can
    // simply show it again.
    EXPECT_FALSE(own->activeSelf());
    EXPECT_TRUE(ui.shown("Helmet 5/Buy/BUY"));
    EXPECT_TRUE(ui.shown("Helmet 5/Trying"));
    Press("RacerPanel/Suits");
    Press("RacerPanel/Items/Viewport/Content/Suit 7");
    // The rider wears a copy of a suit's material, so the suits are told apart by their materials' names.
    ASSERT_TRUE(ownSuit && RiderSuit());
    EXPECT_NE(RiderSuit()->name(), ownSuit->name());
    // A helmet and a suit were both tried on during this visit, and the checks below cover the two
    // of them.
    racerGO->SetActive(false);
    world.Step();
    EXPECT_FALSE(racer->previewHelmet);
    EXPECT_EQ(RiderHelmet(), own);
    EXPECT_TRUE(own->activeSelf());
    ASSERT_TRUE(RiderSuit());
    EXPECT_EQ(RiderSuit()->name(), ownSuit->name());
    // Trying helmet 5 on must not grant it: the new player still owns only helmet 0.
    EXPECT_EQ(OwnedHelmets(), std::vector<int>{0});
}

TEST_F(ShopPanels, WithNoHelmetSelectedTheTryOnStillComesOff) {
    // An index of -1 selects no helmet. There is then nothing to put back on, so taking the try-on
    // off must not depend on having a replacement.
    data->selectPurchaseHelmetIndex(-1);
    ASSERT_EQ(data->selectHelmet(), nullptr);
    OpenRacer();
    EXPECT_FALSE(ui.shown("RacerPanel/Items/Viewport/Content/Helmet 0/Selected"));
    Press("RacerPanel/Items/Viewport/Content/Helmet 3");
    ASSERT_TRUE(racer->previewHelmet);
    // The reference is copied before the panel closes, so the helmet object can still be followed
    // after the panel lets go of it.
    engine::Ref<GameObject> tried = racer->previewHelmet;
    racerGO->SetActive(false);
    world.Step();
    EXPECT_FALSE(tried) << "the unowned helmet does not stay on the rider";
}

TEST_F(ShopPanels, ABoughtHelmetStaysOnAfterLeaving) {
    SetCoin(5000);
    OpenRacer();
    Press("RacerPanel/Items/Viewport/Content/Helmet 2");
    Press("Helmet 2/Buy/BUY");
    EXPECT_TRUE(ui.shown("Helmet 2/Owned"));
    EXPECT_TRUE(ui.shown("Helmet 2/Selected"));
    racerGO->SetActive(false);
    world.Step();
    ASSERT_NE(data->selectHelmet(), nullptr);
    // The rider must be wearing the selected helmet's own object after the panel closes, so the
    // purchase cannot be undone along with the try-ons.
    EXPECT_EQ(RiderHelmet(), data->selectHelmet());
    EXPECT_TRUE(data->selectHelmet()->activeSelf());
    EXPECT_EQ(data->selectPurchaseHelmet()->ID, 2);
}

TEST_F(ShopPanels, LeavingTheDecalShopPutsTheChosenDecalBack) {
    OpenDecals();
    EXPECT_TRUE(ui.shown("DecalPanel/Decals/Decal 0/Selected"));
    EXPECT_FALSE(ui.shown("DecalPanel/Decals/Decal 0/Lock"));
    // A new player's bike owns only decal 0, so tiles 1 to 5 show a lock.
    for (int i = 1; i < 6; ++i) EXPECT_TRUE(ui.shown("DecalPanel/Decals/Decal " + std::to_string(i) + "/Lock")) << i;
    EXPECT_FALSE(ui.shown("DecalPanel/Buy"));
    Press("DecalPanel/Decals/Decal 4");
    EXPECT_EQ(ShownDecal(), DecalMaterial(4)) << "the try-on shows on the showroom bike";
    EXPECT_EQ(ui.text("DecalPanel/Buy/Price"), std::to_string(data->GetDecalStoreData(0)->GetCoin(4)));
    decalGO->SetActive(false);
    world.Step();
    EXPECT_EQ(ShownDecal(), DecalMaterial(0));
    // The try-on changed only the bike's look; the stored choice stayed at 0 and is what the bike
    // goes back to.
    EXPECT_EQ(data->selectPurchaseMotorbike()->selectedDecalId, 0);
}

TEST_F(ShopPanels, ChoosingAnOwnedDecalIsSaved) {
    GameData::PurchaseMotorbike* bike = data->selectPurchaseMotorbike();
    // Ownership is set and saved before the write count is taken, so the single write below can
    // only be the choice.
    bike->decals = {0, 2};
    data->SavePurchaseMotorbikes();
    OpenDecals();
    const int before = Writes();
    Press("DecalPanel/Decals/Decal 2");
    // Pressing an owned decal saves the choice at once, without waiting for the panel to close.
    EXPECT_EQ(Writes(), before + 1);
    EXPECT_FALSE(ui.shown("DecalPanel/Buy"));
    decalGO->SetActive(false);
    world.Step();
    EXPECT_EQ(ShownDecal(), DecalMaterial(2));
    Vor::PlayerPrefs::Restart();
    data->Load();
    EXPECT_EQ(data->selectPurchaseMotorbike()->selectedDecalId, 2);
}

TEST_F(ShopPanels, ADecalBeyondTheTilesMarksNoTile) {
    // The panel has tiles 0 to 5, so 9 matches none. Opening must leave the selection empty, and
    // pressing an owned tile must then replace the bad number.
    data->selectPurchaseMotorbike()->selectedDecalId = 9;  // a damaged store
    OpenDecals();
    EXPECT_FALSE(decal->selectedItem);
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(ui.shown("DecalPanel/Decals/Decal " + std::to_string(i) + "/Selected")) << i;
    Press("DecalPanel/Decals/Decal 0");
    EXPECT_EQ(data->selectPurchaseMotorbike()->selectedDecalId, 0);
}

TEST_F(ShopPanels, RimAndBrakeAreComingSoon) {
    GameObject* menu = content::BuildCustomizePanel(canvas->transform(), nullptr, nullptr);
    Open(menu);
    for (const char* button : {"RIM", "BRAKE"}) {
        // Only events after this point are searched, so the BRAKE round cannot pass on an event
        // left by RIM.
        const auto before = analytics.EventTexts().size();
        Press(std::string("CustomizePanel/Menu/") + button);
        GameObject* text = manager->tempText.get();
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->activeSelf());
        EXPECT_EQ(text->GetComponent<engine::Text>()->text, MotorCustomizePanel::COMING_SOON_TEXT);
        const auto events = analytics.EventTexts();
        std::string lower = button;
        // The cast to unsigned char is needed because tolower is undefined for negative values.
        // The event is expected to carry the button's name in lower case, so RIM is looked for as
        // "=rim".
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_TRUE(std::any_of(events.begin() + static_cast<std::ptrdiff_t>(before), events.end(), [&](const std::string& e) {
            return e.rfind("click_button|", 0) == 0 && e.find("position=customize") != std::string::npos &&
                   e.find("=" + lower) != std::string::npos;
        })) << button;
    }
}

TEST_F(ShopPanels, NoDecalTableShowsNoDecals) {
    // This is a reference to the live list, while saved is a copy of it, so the erase below really
    // removes the table and the last line restores it.
    auto& stores = data->DecalStoreDatas();
    const auto saved = stores;
    OpenDecals();
    // The panel is first opened with the table in place, so its tiles already exist. Reopening
    // without the table checks that they are hidden again, and not merely that none were created.
    decalGO->SetActive(false);
    stores.erase(std::remove_if(stores.begin(), stores.end(), [](const auto& s) { return s.bikeID == 0; }), stores.end());
    decalGO->SetActive(true);
    world.Step();
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(ui.shown("DecalPanel/Decals/Decal " + std::to_string(i))) << i;
    decal->Buy();  // nothing chosen: nothing happens
    EXPECT_FALSE(decal->selectedItem);
    stores = saved;
}

}  // namespace
