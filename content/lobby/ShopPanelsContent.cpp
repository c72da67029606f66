// The garage, racer, customise and decal panels of the lobby and their tiles.
#include "content/lobby/ShopPanelsContent.h"

#include "content/lobby/CardStudio.h"
#include "content/lobby/ShopPictures.h"
#include "content/ui/Icons.h"
#include "content/ui/UiBits.h"
#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Masks.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "lobby/DecalItemUI.h"
#include "lobby/MotorCustomizePanel.h"
#include "lobby/MotorDecalPanel.h"
#include "lobby/MotorbikeGarageItem.h"
#include "lobby/RacerShopItem.h"
#include "lobby/ui_garage_panel.h"
#include "lobby/ui_lobby_processor.h"
#include "lobby/ui_racer_panel.h"
#include "race/LobbyCameraController.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace content {

namespace {

using engine::GameObject;
using engine::Transform;

const Color kBlock(0.08f, 0.09f, 0.13f, 0.82f);
const Color kTile(0.16f, 0.18f, 0.25f, 1);
const Color kTileSelected(0.32f, 0.36f, 0.5f, 1);
const Color kAccent(0.95f, 0.55f, 0.1f, 1);
const Color kGold(1, 0.78f, 0.1f, 1);
const Color kQuietButton(0.22f, 0.24f, 0.3f, 1);
// Lighter than the lock shade of the race panels, so a locked item can still be looked at before
// it is bought.
const Color kLock(0.05f, 0.05f, 0.07f, 0.55f);

// An empty holder, used wherever several parts must be shown and hidden together.
GameObject* Group(const std::string& name, Transform* parent, const UIPlace& place) {
    return UIFactory::NewNode(name, parent, place)->gameObject();
}

// The card picture of the item the tile names, rendered from the item's model, on `image`.
void ShowCard(engine::Image* image, std::function<bool(CardView::Item&)> item, int width, int height) {
    // Puts a CardView beside the image and hands it a callback instead of a fixed item, so the
    // view can ask what to show when it needs to. The callback fills in the item and returns true,
    // or returns false when there is nothing to show. The width and height are the picture's size,
    // separate from the image's place on screen.
    auto* view = image->gameObject()->AddComponent<CardView>();
    view->image = image;
    view->item = std::move(item);
    view->width = width;
    view->height = height;
}

// A frame of four bars around the parent, shown to mark a selection.
GameObject* Frame(const std::string& name, Transform* parent, Color color, float width = 6) {
    // Each bar is anchored along a whole edge, so the frame follows the parent's size. The bars
    // are shifted inwards by half their thickness: at 6 units the top bar is centred 3 below the
    // edge and stays inside the parent. The frame is returned visible, and callers that want it
    // hidden switch it off themselves.
    GameObject* frame = Group(name, parent, UIPlace::Fill());
    Transform* f = frame->transform();
    Picture("Top", f, {{0, 1}, {1, 1}, {0, -width / 2}, {0, width}, {0.5f, 0.5f}}, color);
    Picture("Bottom", f, {{0, 0}, {1, 0}, {0, width / 2}, {0, width}, {0.5f, 0.5f}}, color);
    Picture("Left", f, {{0, 0}, {0, 1}, {width / 2, 0}, {width, 0}, {0.5f, 0.5f}}, color);
    Picture("Right", f, {{1, 0}, {1, 1}, {-width / 2, 0}, {width, 0}, {0.5f, 0.5f}}, color);
    return frame;
}

// A panel root over the whole lobby, inactive while it is built.
GameObject* PanelRoot(const char* name, Transform* parent) {
    // The caller adds the panel component and its parts while the root is off, and the builders
    // here return the panel still switched off.
    GameObject* panel = UIFactory::NewNode(name, parent, UIPlace::Fill())->gameObject();
    panel->SetActive(false);
    return panel;
}

// A tile: a button without a label, inactive while its parts are added.
engine::Button* TileButton(const std::string& name, Transform* parent, const UIPlace& place) {
    // The caller must switch the tile on once its component and fields are set. The empty label
    // that comes with the button is destroyed at once, so it is gone before the tile's own parts
    // are added and leaves no stray text child.
    engine::Button* button = UIFactory::NewButton(name, parent, place, "", kTile);
    button->gameObject()->SetActive(false);
    if (Transform* empty = button->transform()->Find("Label")) engine::Object::DestroyImmediate(empty->gameObject());
    return button;
}

// A one-colour sprite (tab looks).
std::shared_ptr<engine::Sprite> Swatch(const std::string& name, Color color) {
    // The size hardly matters, since one colour stretches to any shape. Fill changes the pixels
    // and Apply makes the change take effect for drawing.
    auto texture = std::make_shared<engine::Texture>(4, 4, name);
    texture->Fill(color);
    texture->Apply();
    return std::make_shared<engine::Sprite>(name, texture, engine::Rect(0, 0, 4, 4));
}

// A horizontal scroll list whose content grows to the right from the view's left edge.
engine::ScrollRect* HorizontalList(const std::string& name, Transform* parent, const UIPlace& place, float contentWidth) {
    // Built from the outside in: a background that carries the ScrollRect, a viewport that clips,
    // and the content that moves. The content is anchored to the viewport's left edge at full
    // height with its pivot on that edge, so extra width extends to the right. Scrolling is
    // horizontal and stops at the ends.
    engine::Image* bg = UIFactory::NewImage(name, parent, place, Color(0.06f, 0.07f, 0.1f, 0.75f));
    engine::RectTransform* viewport = UIFactory::NewNode("Viewport", bg->transform(), UIPlace::Fill());
    viewport->gameObject()->AddComponent<engine::RectMask2D>();
    engine::RectTransform* content =
        UIFactory::NewNode("Content", viewport->transform(), {{0, 0}, {0, 1}, {}, {contentWidth, 0}, {0, 0.5f}});
    auto* scroll = bg->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->content = content;
    scroll->viewport = viewport;
    scroll->vertical = false;
    scroll->movementType = engine::ScrollRect::MovementType::Clamped;
    return scroll;
}

// ---- the garage --------------------------------------------------------------------------------------

constexpr float kBikeTileWidth = 220, kBikeTileHeight = 180, kBikeTileStep = 260;

// Builds one bike tile switched off, wires the parts into MotorbikeGarageItem and switches it on
// last. Index is the bike's position in the catalogue; it decides the tile's place and name.
MotorbikeGarageItem* BuildBikeTile(Transform* content, int index) {
    // Tile 0 stands at x = 162 and tile 2 at 162 + 2 * 260 = 682. The step is 40 more than the
    // tile's width, which is the gap between neighbours.
    const float x = 30 + kBikeTileWidth * 0.6f + kBikeTileStep * static_cast<float>(index);
    engine::Button* button =
        TileButton("Tile " + std::to_string(index), content, UIPlace::At({0, 0.5f}, {x, 0}, {kBikeTileWidth, kBikeTileHeight}));
    GameObject* go = button->gameObject();
    Transform* t = button->transform();
    auto* tile = go->AddComponent<MotorbikeGarageItem>();
    tile->button = button;
    // The tile's own background doubles as the frame that is tinted when the selection changes.
    tile->lockFrame = button->GetComponent<engine::Image>();
    tile->motorIcon = Picture("Icon", t, UIPlace::At({0.5f, 0.5f}, {0, 14}, {210, 118}));
    tile->motorIcon->preserveAspect = true;
    // The ID is read from the tile when the card asks for it, so the picture follows whatever bike
    // the tile holds by then. The checked reference makes the callback answer false once the tile
    // is gone. The picture of 256 by 144 has almost the same shape as the 210 by 118 icon.
    ShowCard(tile->motorIcon.get(), [tile = engine::Ref<MotorbikeGarageItem>(tile)](CardView::Item& item) {
        if (!tile) return false;
        item = {CardSubject::Bike, tile->ID()};
        return true;
    }, 256, 144);
    // An index past the end of the catalogue gives no bike, and the tile then gets an empty name.
    const MotorbikeData* bike =
        index < static_cast<int>(GameData::instance()->motorbikeDatas.size()) ? &GameData::instance()->motorbikeDatas[static_cast<std::size_t>(index)] : nullptr;
    Caption("Name", t, UIPlace::At({0.5f, 0}, {0, 22}, {210, 34}), bike ? bike->modelName : "", 24);
    // Shade and padlock share one holder, so one switch unlocks the tile's look. It is added after
    // the icon and name and therefore dims both.
    GameObject* lock = Group("Lock", t, UIPlace::Fill());
    Picture("Shade", lock->transform(), UIPlace::Fill(), kLock);
    tile->lockIcon = Picture("Lock Icon", lock->transform(), UIPlace::At({1, 1}, {-26, -26}, {32, 32}), Color(0.8f, 0.8f, 0.85f, 1));
    tile->lockIcon->sprite = PadlockIcon();
    tile->lockGO = lock;
    // Added after the lock, so the selection frame stays bright on a locked bike.
    tile->selectGO = Frame("Selected", t, kGold);
    tile->selectGO->SetActive(false);
    GameObject* fresh = Group("New", t, UIPlace::At({0, 1}, {44, -20}, {76, 32}));
    Picture("Badge", fresh->transform(), UIPlace::Fill(), Color(0.9f, 0.15f, 0.2f, 1));
    Caption("Text", fresh->transform(), UIPlace::Fill(), "NEW", 22);
    tile->newProductGO = fresh;
    fresh->SetActive(false);
    // Two pairs of colours, for the tile and for its padlock. The deselected ones repeat the
    // colours the parts were built with, so a tile looks right before its first selection change;
    // alter them together.
    tile->selectColor = kTileSelected;
    tile->deselectColor = kTile;
    tile->selectLockColor = Color(1, 0.85f, 0.3f, 1);
    tile->deselectLockColor = Color(0.8f, 0.8f, 0.85f, 1);
    go->SetActive(true);
    return tile;
}

// Builds one statistic: the caption on the left, the value on the right and a sign beside it. The
// y is measured from the top of the info block, and the garage's four lines are 70 units apart.
ui_garage_panel::MotorbikeInfo::StatsInfo StatLine(const std::string& name, const std::string& caption, Transform* parent,
                                                   float y) {
    GameObject* line = Group(name, parent, UIPlace::At({0.5f, 1}, {0, y}, {460, 56}));
    Caption("Caption", line->transform(), UIPlace::At({0, 0.5f}, {120, 0}, {240, 50}), caption, 30, Color::white(),
            engine::TextAnchor::MiddleLeft);
    ui_garage_panel::MotorbikeInfo::StatsInfo stats;
    stats.stats = Caption("Value", line->transform(), UIPlace::At({1, 0.5f}, {-80, 0}, {160, 50}), "0", 34, kGold,
                          engine::TextAnchor::MiddleRight);
    stats.up = Caption("Up", line->transform(), UIPlace::At({1, 0.5f}, {-10, 0}, {30, 50}), "+", 30, Color(0.4f, 1, 0.5f, 1))
                   ->gameObject();
    stats.down = Caption("Down", line->transform(), UIPlace::At({1, 0.5f}, {-10, 0}, {30, 50}), "-", 30, Color(1, 0.4f, 0.4f, 1))
                     ->gameObject();
    // The plus and minus signs share one place, so at most one should show. Both start hidden,
    // which reads as no difference.
    stats.up->SetActive(false);
    stats.down->SetActive(false);
    return stats;
}

}  // namespace

// Assembles the garage and fills the references ui_garage_panel works with. Buttons that lead to
// another lobby panel get their handlers here, while the buy, customise and bike arrow buttons are
// handed to the garage component without one.
engine::GameObject* BuildGaragePanel(engine::Transform* parent, ui_lobby_processor* processor, LobbyCameraController* camera,
                                     engine::Transform* stand) {
    // Comes before any tile is made, so the shop's pictures are registered by the time something
    // asks for them.
    RegisterShopPictures();
    GameObject* panel = PanelRoot("GaragePanel", parent);
    Transform* p = panel->transform();
    auto* garage = panel->AddComponent<ui_garage_panel>();
    garage->cameraController = camera;
    garage->motorbikeStand = stand;
    garage->lobbyProcessor = processor;
    // The handlers below each keep a copy of this checked reference and test it before use, so a
    // press without a lobby, or after it is gone, does nothing.
    engine::Ref<ui_lobby_processor> lobby(processor);

    // The previewed bike's statistics on the left: the garage's camera shows the bike right of
    // the middle.
    engine::RectTransform* info = UIFactory::NewNode("Info", p, UIPlace::At({0, 0.5f}, {300, 110}, {520, 460}));
    Picture("Background", info->transform(), UIPlace::Fill(), kBlock);
    Transform* i = info->transform();
    garage->motorbikeInfo.motorName = Caption("Model Name", i, UIPlace::At({0.5f, 1}, {0, -45}, {480, 60}), "", 42);
    // Five stars, 44 units apart and centred: x runs -88, -44, 0, 44, 88. They are stored from
    // left to right, so a rating of three means showing the first three.
    for (int s = 0; s < 5; ++s) {
        engine::Image* star = Picture("Star" + std::to_string(s + 1), i, UIPlace::At({0.5f, 1}, {-88.0f + 44 * s, -100}, {34, 34}), kGold);
        star->sprite = StarIcon();
        garage->motorbikeInfo.stars.emplace_back(star->gameObject());
    }
    garage->motorbikeInfo.powerText = Caption("Power", i, UIPlace::At({0.5f, 1}, {0, -150}, {480, 50}), "", 34, Color(1, 0.776f, 0, 1));
    garage->motorbikeInfo.topSpeed = StatLine("Top Speed", "TOP SPEED", i, -215);
    garage->motorbikeInfo.accel = StatLine("Accel", "ACCEL", i, -285);
    garage->motorbikeInfo.handling = StatLine("Handling", "HANDLING", i, -355);
    garage->motorbikeInfo.brake = StatLine("Brake", "BRAKE", i, -425);

    // The actions for the previewed bike, under its statistics.
    const UIPlace action = UIPlace::At({0, 0}, {300, 305}, {520, 120});
    // Race, buy and level lock are three groups in the same place, one for each state a bike can
    // be in. Race is the one left on here; the other two are switched off, so the area never
    // starts with overlapping groups.
    GameObject* race = Group("Race", p, action);
    UIFactory::NewButton("RACE", race->transform(), UIPlace::At({0.5f, 0.5f}, {0, 0}, {380, 110}), "RACE", kAccent)
        ->onClick += [lobby] {
        if (lobby) lobby->OpenRaceGarage();
    };
    garage->raceBtnGO = race;
    GameObject* buy = Group("Buy", p, action);
    garage->buyBtn = UIFactory::NewButton("BUY", buy->transform(), UIPlace::At({0.5f, 0.5f}, {0, 0}, {380, 110}), "BUY",
                                          Color(0.2f, 0.65f, 0.3f, 1));
    // The price shows above the buy button, and above the lock message of a locked bike.
    garage->cashtext = Caption("Price", p, UIPlace::At({0, 0}, {300, 395}, {520, 50}), "", 40, kGold);
    garage->cashtext->gameObject()->SetActive(false);
    garage->buyGO = buy;
    buy->SetActive(false);
    GameObject* lock = Group("Level Lock", p, action);
    Picture("Background", lock->transform(), UIPlace::Fill(), kBlock);
    garage->levelLocktext = Caption("Text", lock->transform(), UIPlace::Fill(8), ui_garage_panel::LEVEL_LOCK_TEXT, 28);
    garage->levelLockGO = lock;
    lock->SetActive(false);

    // CUSTOMIZE, UPGRADE and RIDER on the right, beyond the bike.
    garage->customizeBtn = UIFactory::NewButton("CUSTOMIZE", p, UIPlace::At({1, 0.5f}, {-140, 130}, {240, 100}), "CUSTOMIZE");
    UIFactory::NewButton("UPGRADE", p, UIPlace::At({1, 0.5f}, {-140, 10}, {240, 100}), "UPGRADE")->onClick += [lobby] {
        if (lobby) lobby->OpenUpgradeGarage();
    };
    UIFactory::NewButton("RIDER", p, UIPlace::At({1, 0.5f}, {-140, -110}, {240, 100}), "RIDER")->onClick += [lobby] {
        if (lobby) lobby->OpenRacer();
    };

    // Every bike of the catalogue in a list along the bottom, with the arrows at its ends.
    const int count = static_cast<int>(GameData::instance()->motorbikeDatas.size());
    garage->motorbikeScrollRect = HorizontalList("Bikes", p, UIPlace::At({0.5f, 0}, {0, 130}, {1440, 230}),
                                                 60 + kBikeTileStep * static_cast<float>(count));
    // A function that builds a new tile at each call. It takes the index from the number of
    // children already in the content, so calls in a row give 0, 1, 2 and so on. Anything else
    // parented to that content would shift the numbering and with it the tiles' places and names.
    garage->itemTemplate = [](Transform* content) {
        return BuildBikeTile(content, static_cast<int>(content->childCount()));
    };
    // The list is 1440 wide and so ends at 720 on either side; the arrows stand at 790, just clear
    // of it.
    garage->preMotorBtn = UIFactory::NewButton("Previous", p, UIPlace::At({0.5f, 0}, {-790, 130}, {110, 170}), "<", kQuietButton);
    garage->nextMotorBtn = UIFactory::NewButton("Next", p, UIPlace::At({0.5f, 0}, {790, 130}, {110, 170}), ">", kQuietButton);
    return panel;
}

// ---- the racer panel ------------------------------------------------------------------------------------

namespace {

constexpr int kRacerColumns = 3;
constexpr float kRacerTileWidth = 220, kRacerTileHeight = 250;

// Builds a helmet or suit tile for a grid of three columns. Kind goes into the object's name and
// nothing else; what the tile shows comes from its itemData.
RacerShopItem* BuildRacerTile(Transform* content, int index, const char* kind) {
    // Index 4 is column 1, row 1: x = 20 + 110 + 232 = 362 and y = -(12 + 125 + 262) = -399. The y
    // is negative because rows go down from the content's top edge.
    const int column = index % kRacerColumns, row = index / kRacerColumns;
    const float x = 20 + kRacerTileWidth / 2 + (kRacerTileWidth + 12) * static_cast<float>(column);
    const float y = -(12 + kRacerTileHeight / 2 + (kRacerTileHeight + 12) * static_cast<float>(row));
    engine::Button* select = TileButton(std::string(kind) + " " + std::to_string(index), content,
                                        UIPlace::At({0, 1}, {x, y}, {kRacerTileWidth, kRacerTileHeight}));
    GameObject* go = select->gameObject();
    Transform* t = select->transform();
    auto* tile = go->AddComponent<RacerShopItem>();
    // The whole tile is a button for selecting the item, and a second button for buying sits
    // inside it.
    tile->selectBtn = select;
    tile->itemIcon = Picture("Icon", t, UIPlace::At({0.5f, 1}, {0, -80}, {128, 128}));
    tile->itemIcon->preserveAspect = true;
    // A negative id marks a tile that has not been given an item, and no picture is asked for.
    // Otherwise the item's type decides between helmet and suit at the time of asking.
    ShowCard(tile->itemIcon.get(), [tile = engine::Ref<RacerShopItem>(tile)](CardView::Item& item) {
        if (!tile || tile->itemData.id < 0) return false;
        const bool helmet = tile->itemData.type == RacerShopItem::RacerItemType::Helmet;
        item = {helmet ? CardSubject::Helmet : CardSubject::Suit, tile->itemData.id};
        return true;
    }, 192, 192);
    tile->itemName = Caption("Name", t, UIPlace::At({0.5f, 0}, {0, 80}, {210, 34}), "", 22);
    // The owned mark and the buy button take nearly the same spot at the tile's foot, so they are
    // alternatives.
    GameObject* own = Group("Owned", t, UIPlace::At({0.5f, 0}, {0, 32}, {200, 44}));
    Caption("Text", own->transform(), UIPlace::Fill(), "OWNED", 26, Color(0.5f, 1, 0.6f, 1));
    tile->ownGO = own;
    GameObject* buy = Group("Buy", t, UIPlace::At({0.5f, 0}, {0, 34}, {200, 54}));
    tile->buyBtn = UIFactory::NewButton("BUY", buy->transform(), UIPlace::Fill(), "", Color(0.2f, 0.65f, 0.3f, 1));
    // The button's own empty label is removed, so the price is the text on its face.
    if (Transform* empty = tile->buyBtn->transform()->Find("Label")) engine::Object::DestroyImmediate(empty->gameObject());
    tile->cashText = Caption("Price", tile->buyBtn->transform(), UIPlace::Fill(), "", 28, Color::white());
    tile->buyGO = buy;
    // Two frames of equal size in different colours: gold for the item selected and light blue for
    // one being tried on. Both start hidden.
    tile->selectGO = Frame("Selected", t, kGold);
    tile->buySelectGO = Frame("Trying", t, Color(0.4f, 0.8f, 1, 1));
    tile->selectGO->SetActive(false);
    tile->buySelectGO->SetActive(false);
    go->SetActive(true);
    return tile;
}

// Makes a tab whose background sprite is swapped between two swatches to show its state. The
// button is white so that the swatches keep their own colours, and it starts with the inactive
// one.
ui_racer_panel::RacerButton Tab(const std::string& name, const std::string& label, Transform* parent, float x) {
    ui_racer_panel::RacerButton tab;
    engine::Button* button = UIFactory::NewButton(name, parent, UIPlace::At({1, 1}, {x, -240}, {300, 90}), label, Color::white());
    tab.button = button;
    tab.icon = button->GetComponent<engine::Image>();
    tab.activeIcon = Swatch("tab_active", kAccent);
    tab.unactiveIcon = Swatch("tab_inactive", kQuietButton);
    tab.icon->sprite = tab.unactiveIcon;
    return tab;
}

}  // namespace

engine::GameObject* BuildRacerPanel(engine::Transform* parent, LobbyCameraController* camera) {
    RegisterShopPictures();
    GameObject* panel = PanelRoot("RacerPanel", parent);
    Transform* p = panel->transform();
    auto* racer = panel->AddComponent<ui_racer_panel>();
    racer->cameraController = camera;
    // The two tabs are 315 units apart and 300 wide, leaving 15 between them. Their offsets count
    // from the panel's right edge.
    racer->helmetBtn = Tab("Helmets", "HELMETS", p, -570);
    racer->suitBtn = Tab("Suits", "SUITS", p, -255);
    GameData* data = GameData::instance();
    // One list serves both tabs, so it is sized for the longer of the two catalogues.
    const std::size_t most = std::max(data->helmetDatas.size(), data->suitDatas.size());
    // Division rounded up, so a part-filled row counts as a row: 7 items give (7 + 2) / 3 = 3 rows
    // and a content height of 12 + 3 * 262 = 798. Empty catalogues give no rows.
    const int rows = static_cast<int>((most + kRacerColumns - 1) / kRacerColumns);
    racer->racerShopScrollRect = UIFactory::NewScrollView("Items", p, UIPlace::At({1, 0.5f}, {-410, -90}, {740, 740}),
                                                          12 + (kRacerTileHeight + 12) * static_cast<float>(rows));
    // Unlike the garage's template, these are passed the index by their caller, so the number of
    // children in the content plays no part.
    racer->helmetItemTemplate = [](Transform* content, int index) { return BuildRacerTile(content, index, "Helmet"); };
    racer->suitItemTemplate = [](Transform* content, int index) { return BuildRacerTile(content, index, "Suit"); };
    return panel;
}

// ---- the customise menu and the decal shop ---------------------------------------------------------------

engine::GameObject* BuildCustomizePanel(engine::Transform* parent, ui_lobby_processor* processor, LobbyCameraController* camera) {
    GameObject* panel = PanelRoot("CustomizePanel", parent);
    Transform* p = panel->transform();
    // The component receives the camera and the lobby along with its three buttons. No click
    // handlers are attached here.
    auto* menu = panel->AddComponent<MotorCustomizePanel>();
    menu->cameraController = camera;
    menu->lobbyProcessor = processor;
    engine::RectTransform* column = UIFactory::NewNode("Menu", p, UIPlace::At({1, 0.5f}, {-260, 0}, {380, 420}));
    Picture("Background", column->transform(), UIPlace::Fill(), kBlock);
    menu->decalBtn = UIFactory::NewButton("DECAL", column->transform(), UIPlace::At({0.5f, 1}, {0, -80}, {320, 100}), "DECAL", kAccent);
    menu->rimBtn = UIFactory::NewButton("RIM", column->transform(), UIPlace::At({0.5f, 0.5f}, {0, 0}, {320, 100}), "RIM", kQuietButton);
    menu->brakeBtn =
        UIFactory::NewButton("BRAKE", column->transform(), UIPlace::At({0.5f, 0}, {0, 80}, {320, 100}), "BRAKE", kQuietButton);
    return panel;
}

// Creates all decal tiles up front, before the shop component exists, and hands them over in one
// list. The tiles are not tied to a bike here, so the same set can serve any decal table.
engine::GameObject* BuildDecalPanel(engine::Transform* parent) {
    RegisterShopPictures();
    GameObject* panel = PanelRoot("DecalPanel", parent);
    Transform* p = panel->transform();
    engine::RectTransform* grid = UIFactory::NewNode("Decals", p, UIPlace::At({1, 0.5f}, {-380, 60}, {660, 460}));
    Picture("Background", grid->transform(), UIPlace::Fill(), kBlock);
    std::vector<engine::Ref<DecalItemUI>> tiles;
    // As many tiles as the largest decal table.
    int most = 0;
    // With no tables the count stays 0 and the panel simply has no tiles. A bike with a smaller
    // table leaves some of the tiles without a decal.
    for (const auto& store : GameData::instance()->DecalStoreDatas()) most = std::max(most, store.StoreSize());
    constexpr int columns = 3;
    for (int i = 0; i < most; ++i) {
        // Tile 4 is column 1, row 1, giving x = -210 + 210 = 0 and y = 110 - 220 = -110. The steps
        // leave 20 units between the 190 by 200 tiles in both directions.
        const float x = -210.0f + 210.0f * static_cast<float>(i % columns), y = 110.0f - 220.0f * static_cast<float>(i / columns);
        engine::Button* button =
            TileButton("Decal " + std::to_string(i), grid->transform(), UIPlace::At({0.5f, 0.5f}, {x, y}, {190, 200}));
        GameObject* go = button->gameObject();
        Transform* t = button->transform();
        auto* tile = go->AddComponent<DecalItemUI>();
        tile->button = button;
        tile->itemIcon = Picture("Icon", t, UIPlace::At({0.5f, 0.5f}, {0, 10}, {150, 150}));
        // The first tile stands for the bike's stock look, so the numbering of the decals starts
        // at the second with 1 and matches the tile's index.
        Caption("Number", t, UIPlace::At({0.5f, 0}, {0, 20}, {180, 30}), i == 0 ? "STOCK" : "DECAL " + std::to_string(i), 22);
        GameObject* lock = Group("Lock", t, UIPlace::Fill());
        Picture("Shade", lock->transform(), UIPlace::Fill(), kLock);
        Picture("Padlock", lock->transform(), UIPlace::At({1, 1}, {-24, -24}, {30, 30}))->sprite = PadlockIcon();
        tile->lockGO = lock;
        tile->selectedGO = Frame("Selected", t, kGold);
        // A second selection frame in another colour, so a chosen decal that is still locked can
        // be told from one that is owned.
        tile->selectedLockGO = Frame("Selected Lock", t, Color(0.4f, 0.8f, 1, 1));
        tile->selectedGO->SetActive(false);
        tile->selectedLockGO->SetActive(false);
        go->SetActive(true);
        tiles.emplace_back(tile);
    }
    auto* shop = panel->AddComponent<MotorDecalPanel>();
    // The list keeps grid order, so a tile's position in it equals the index it was built with.
    shop->decalItems = std::move(tiles);
    GameObject* buy = Group("Buy", p, UIPlace::At({1, 0}, {-380, 200}, {520, 120}));
    shop->cashText = Caption("Price", buy->transform(), UIPlace::At({0, 0.5f}, {110, 0}, {220, 60}), "", 40, kGold);
    shop->buyBtn = UIFactory::NewButton("BUY", buy->transform(), UIPlace::At({1, 0.5f}, {-150, 0}, {280, 110}), "BUY",
                                        Color(0.2f, 0.65f, 0.3f, 1));
    // The price and the button sit in this group, so hiding it removes both. It starts hidden, as
    // nothing is on offer until a decal has been chosen.
    shop->buyBtnGO = buy;
    buy->SetActive(false);
    return panel;
}

}  // namespace content
