/*
 * Builds one tile per helmet and suit of the catalogue into a single scroll list, then shows one
 * kind at a time. A tile's onSelect leads to OnSelectHelmetItem or OnSelectSuitItem, which saves
 * the item if it is owned, dresses the rider, deselects the other tiles of that kind and scrolls
 * to the tapped one. Create fills the lists once and isInit guards it; OnEnable refreshes the
 * tiles only after that has happened. previewHelmet and _riderSuitMaterial carry what OnDisable
 * needs to undo the try-on.
 */
#include "lobby/ui_racer_panel.h"

#include "data/GameData.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "foundation/SceneObjectTool.h"
#include "lobby/Pictures.h"
#include "lobby/RacerShopItem.h"
#include "lobby/ScrollViewFocusFunctions.h"
#include "race/LobbyCameraController.h"
#include "services/AppEventTracker.h"
#include "vehicle/RiderModel.h"

namespace {

using Items = std::vector<engine::Ref<RacerShopItem>>;

void ShowAll(const Items& items, bool shown) {
    for (const auto& item : items)
        if (item) item->gameObject()->SetActive(shown);
}

void DeselectOthers(const Items& items, int id) {
    for (const auto& item : items)
        if (item && item->itemData.id != id) item->Deselect();
}

// Walks from the rider to its model, the model's suit and the first renderer under it. Null at any
// missing step, a null rider included, so callers test only the result.
engine::Renderer* SuitPartOf(engine::GameObject* rider) {
    RiderModel* model = rider ? rider->GetComponentInChildren<RiderModel>(true) : nullptr;
    return model && model->suit ? model->suit->GetComponentInChildren<engine::Renderer>(true) : nullptr;
}

}  // namespace

// No flag is kept: the tab counts as active when its image shows activeIcon. Without an image or
// an activeIcon it is never active.
bool ui_racer_panel::RacerButton::IsActive() const { return icon && activeIcon && icon->sprite == activeIcon; }

void ui_racer_panel::RacerButton::SetActive(bool active) const {
    if (engine::Image* image = icon.get()) image->sprite = active ? activeIcon : unactiveIcon;
}

// With three icons, index 1 gives the second, index 5 logs and gives the third, and a negative
// index gives the first.
std::shared_ptr<engine::Sprite> ui_racer_panel::IconOf(const std::vector<std::string>& icons, int index, const char* what) {
    if (icons.empty()) {
        engine::Debug::LogWarningFormat("[ui_racer_panel] the catalogue names no {} icons; the tiles show none", what);
        return nullptr;
    }
    if (index >= static_cast<int>(icons.size())) {
        engine::Debug::LogWarningFormat("[ui_racer_panel] {} {} icons for {} {}; the last icon is shown", icons.size(), what,
                                        what, index);
        return Pictures::Find(icons.back());
    }
    return Pictures::Find(icons[static_cast<std::size_t>(std::max(index, 0))]);
}

// ---- life ---------------------------------------------------------------------------------------------

void ui_racer_panel::Start() { Create(); }

void ui_racer_panel::Create() {
    // A second run would append every tile and click handler again.
    if (isInit) return;
    GameData* data = GameData::instance();
    engine::ScrollRect* scroll = racerShopScrollRect.get();
    engine::Transform* content = scroll && scroll->content ? scroll->content->transform() : nullptr;
    // The callbacks below capture this Ref and test it before each call, because tiles and buttons
    // may still fire when the panel is gone.
    engine::Ref<ui_racer_panel> self(this);
    if (content && helmetItemTemplate && suitItemTemplate) {
        for (std::size_t i = 0; i < data->helmetDatas.size(); ++i) {
            const HelmetData& helmet = data->helmetDatas[i];
            RacerShopItem* tile = helmetItemTemplate(content, static_cast<int>(i));
            if (!tile) continue;
            // The icon goes by the entry's place in the catalogue, while ownership and selection
            // go by its ID. Tiles that could not be built are left out, so a tile's place in
            // helmetItems need not equal its catalogue index; look tiles up by itemData.id.
            tile->InitData(helmet.ID, helmet.coin, RacerShopItem::RacerItemType::Helmet,
                           IconOf(data->helmetIcons, static_cast<int>(i), "helmet"), data->ContainsPurchaseHelmet(helmet.ID),
                           helmet.fullName());
            tile->onSelect = [self](int id) {
                if (self) self->OnSelectHelmetItem(id);
            };
            helmetItems.emplace_back(tile);
        }
        for (std::size_t i = 0; i < data->suitDatas.size(); ++i) {
            const SuitData& suit = data->suitDatas[i];
            RacerShopItem* tile = suitItemTemplate(content, static_cast<int>(i));
            if (!tile) continue;
            tile->InitData(suit.ID, suit.coin, RacerShopItem::RacerItemType::Suit,
                           IconOf(data->suitIcons, static_cast<int>(i), "suit"), data->ContainsPurchaseSuit(suit.ID),
                           suit.fullName());
            tile->onSelect = [self](int id) {
                if (self) self->OnSelectSuitItem(id);
            };
            suitItems.emplace_back(tile);
        }
    } else {
        engine::Debug::LogWarning("[ui_racer_panel] no list or tile templates; the racer panel shows no items");
    }
    // Has to follow the loops above: it shows, hides and selects the tiles they stored.
    OpenHelmetShop();
    isInit = true;
    if (engine::Button* b = helmetBtn.button.get())
        b->onClick += [self] {
            if (self) self->OpenHelmetShop();
        };
    if (engine::Button* b = suitBtn.button.get())
        b->onClick += [self] {
            if (self) self->OpenSuitShop();
        };
}

void ui_racer_panel::OnEnable() {
    if (LobbyCameraController* camera = cameraController.get()) camera->OpenRacer();
    engine::Renderer* suitPart = SuitPartOf(GameData::instance()->selectRider());
    // Read before any suit is tried on in this visit, so it is the look to return to when no suit
    // is selected.
    _riderSuitMaterial = suitPart ? suitPart->sharedMaterial() : nullptr;
    // On the first opening the tiles do not exist yet; Create opens the helmet tab itself.
    if (!isInit) return;
    // Items may have changed hands while the panel was closed, so each tile checks its ownership
    // again.
    for (const auto& item : helmetItems)
        if (item) item->RefreshItemOwning();
    for (const auto& item : suitItems)
        if (item) item->RefreshItemOwning();
    OpenHelmetShop();
}

void ui_racer_panel::OnDisable() {
    GameData* data = GameData::instance();
    engine::GameObject* rider = data->selectRider();
    // The try-on goes whatever the player wears.
    if (engine::GameObject* tried = previewHelmet.get()) SceneObjectTool::DestroyImmediate(tried);
    previewHelmet.reset();
    if (engine::GameObject* own = data->selectHelmet()) {
        // OnSelectHelmetItem only hides the player's own helmet, so it has to be switched on again
        // here.
        own->SetActive(true);
        GameData::SetHelmetToRider(rider, own);
    }
    // A selected suit replaces whatever was tried on. The remembered material is used only when no
    // suit is selected.
    if (const engine::Template* suit = data->selectSuit()) {
        GameData::SetSuitToRider(rider, suit);
    } else if (engine::Renderer* suitPart = SuitPartOf(rider); suitPart && _riderSuitMaterial) {
        suitPart->SetSharedMaterial(_riderSuitMaterial);
    }
}

// ---- tabs ---------------------------------------------------------------------------------------------

void ui_racer_panel::OpenHelmetShop() { OpenTab(false); }
void ui_racer_panel::OpenSuitShop() { OpenTab(true); }

void ui_racer_panel::OpenTab(bool suits) {
    const RacerButton& tab = suits ? suitBtn : helmetBtn;
    const RacerButton& other = suits ? helmetBtn : suitBtn;
    const Items& shown = suits ? suitItems : helmetItems;
    // Must run before the icons change below, since IsActive reads them. Opening the tab that is
    // already active sends no click.
    if (!tab.IsActive()) AppEventTracker::PushEvent_ClickButton("racer", suits ? "suit" : "helmet");
    ShowAll(shown, true);
    ShowAll(suits ? helmetItems : suitItems, false);
    GameData* data = GameData::instance();
    const GameData::PurchaseSuit* suit = suits ? data->selectPurchaseSuit() : nullptr;
    const GameData::PurchaseHelmet* helmet = suits ? nullptr : data->selectPurchaseHelmet();
    // Only the lookup for the requested tab is made, so at most one pointer is set; -1 means
    // nothing is selected.
    const int selected = suit ? suit->ID : helmet ? helmet->ID : -1;
    // Stays 0 when nothing is selected or no tile matches, so the list then scrolls to the tile
    // with ID 0, if there is one.
    int focus = 0;
    if (selected < 0) {
        engine::Debug::LogWarningFormat("[ui_racer_panel] no {} is selected; no {} tile is chosen", suits ? "suit" : "helmet",
                                        suits ? "suit" : "helmet");
    } else {
        for (const auto& item : shown)
            if (item && item->itemData.id == selected) {
                item->Select();
                focus = selected;
            }
    }
    other.SetActive(false);
    tab.SetActive(true);
    Focus(shown, focus);
}

// ---- trying on ----------------------------------------------------------------------------------------

void ui_racer_panel::OnSelectHelmetItem(int id) {
    GameData* data = GameData::instance();
    // Only an owned helmet becomes the saved selection. Any other is just worn for now, and
    // OnDisable goes back to the saved one.
    if (data->ContainsPurchaseHelmet(id)) data->SavePurchaseHelmetByID(id);
    // The previous try-on goes before the next is created, so the rider carries at most one
    // preview.
    if (engine::GameObject* old = previewHelmet.get()) SceneObjectTool::DestroyImmediate(old);
    previewHelmet.reset();
    if (engine::GameObject* tried = data->CreateHelmet(id)) {
        previewHelmet = tried;
        GameData::SetHelmetToRider(data->selectRider(), tried);
    }
    // Hidden, not destroyed: OnDisable puts this same object back on the rider.
    if (engine::GameObject* own = data->selectHelmet(); own && own->activeSelf()) own->SetActive(false);
    DeselectOthers(helmetItems, id);
    Focus(helmetItems, id);
}

void ui_racer_panel::OnSelectSuitItem(int id) {
    GameData* data = GameData::instance();
    if (data->ContainsPurchaseSuit(id)) data->SavePurchaseSuitByID(id);
    // Suits need no preview field, because OnDisable overwrites the suit with the selected one or
    // the remembered material.
    GameData::SetSuitToRider(data->selectRider(), data->CreateSuit(id));
    DeselectOthers(suitItems, id);
    Focus(suitItems, id);
}

void ui_racer_panel::Focus(const Items& items, int id) {
    // The scroll runs as a coroutine on this object, so nothing is started while the panel is
    // inactive.
    if (!gameObject()->activeInHierarchy()) return;
    for (const auto& item : items)
        if (item && item->itemData.id == id) {
            StartCoroutine(FocusAtEndOfFrame(item));
            return;
        }
}

// The Ref is taken by value because the coroutine outlives the caller's loop variable. It waits
// for the end of the frame since OpenTab has just shown and hidden tiles, and their positions may
// still change. Tile and list are tested after the wait, as either may be gone by then.
engine::Routine ui_racer_panel::FocusAtEndOfFrame(engine::Ref<RacerShopItem> item) {
    co_await engine::WaitForEndOfFrame();
    if (item && racerShopScrollRect) ScrollViewFocusFunctions::FocusOnItem(racerShopScrollRect.get(), item->RT());
}
