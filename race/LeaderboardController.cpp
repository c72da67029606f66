/*
 * Builds and keeps the standings rows and the floating bike tags. Where templates are set,
 * CreateLeaderboard clones a row for the player and for each computer bike, and a tag for each
 * computer bike with a render object; a racer's row and tag share one MotorbikeLeaderboardInfo, so
 * a place written by the row reaches the tag. After StartProcessing a coroutine repeatedly sorts
 * and renumbers the rows and scrolls to the player's, until StopProcess ends it; ManualProcessing
 * does a single sort on demand. In a knockout the rows also read KnockoutGame for the countdown
 * and the bike next to go.
 */
#include "race/LeaderboardController.h"

#include "data/GameData.h"
#include "data/VeskManager.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "foundation/CollectionExtend.h"
#include "engine/render/Camera.h"
#include "foundation/SceneObjectTool.h"
#include "lobby/ScrollViewFocusFunctions.h"
#include "race/InGameCameraEffect.h"
#include "race/InGameManager.h"
#include "race/KnockoutGame.h"
#include "vehicle/LinkController.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace {

MotorbikeModel* ModelOf(const MotorbikeController* bike) { return bike ? bike->model.get() : nullptr; }

KnockoutGame* RaceKnockout() {
    const InGameManager* manager = InGameManager::instance();
    return manager ? engine::As<KnockoutGame>(manager->knockoutMode.get()) : nullptr;
}

void ShowLogo(engine::Image* image, const std::shared_ptr<engine::Sprite>& logo) {
    if (!image) return;
    image->sprite = logo;
    // A racer without a logo shows no empty box where it would be.
    image->SetEnabled(logo != nullptr);
}

}  // namespace

// ---- MotorbikeLeaderboardInfo -------------------------------------------------------------------

void MotorbikeLeaderboardInfo::SetInfo(const std::string& name, std::shared_ptr<engine::Sprite> logo,
                                       MotorbikeController* bike) {
    racerName = name;
    sponsorLogo = std::move(logo);
    motorbike = bike;
    if (MotorbikeModel* model = ModelOf(bike)) model->racerName = name;
}

int MotorbikeLeaderboardInfo::CompareTo(const MotorbikeLeaderboardInfo& other) const {
    const MotorbikeController* mine = motorbike.get();
    const MotorbikeController* theirs = other.motorbike.get();
    if (!mine || !theirs) {
        // A missing bike counts as key 0. The larger key goes first, so 120 against 80 gives -1.
        const float a = mine ? mine->positionValue : 0.0f, b = theirs ? theirs->positionValue : 0.0f;
        return b < a ? -1 : b > a ? 1 : 0;
    }
    // Finished racers keep the places of their finish, whatever they do after it.
    if (ResultBoard::RanksAhead(mine->resultBoard, mine->positionValue, theirs->resultBoard, theirs->positionValue)) return -1;
    if (ResultBoard::RanksAhead(theirs->resultBoard, theirs->positionValue, mine->resultBoard, mine->positionValue)) return 1;
    return 0;
}

// ---- LeaderboardInGameTag -----------------------------------------------------------------------

void LeaderboardInGameTag::Awake() {
    if (!rt) rt = GetComponent<engine::RectTransform>();
}

void LeaderboardInGameTag::SetupTag(std::shared_ptr<MotorbikeLeaderboardInfo> newInfo, bool extra) {
    info = std::move(newInfo);
    isExtra = extra;
    if (!info) return;
    ShowLogo(sponsor.get(), info->sponsorLogo);
    if (nameText) nameText->text = info->racerName;
    // An extra row is filled again on later sorts for whoever is last, so it does not listen for
    // eliminations; it could otherwise dim for a racer it no longer shows.
    if (!extra) {
        Unsubscribe();
        if (MotorbikeModel* model = ModelOf(info->motorbike.get())) {
            model->onEliminated.Add({this, &LeaderboardInGameTag::OnEliminated});
            _subscribedBike = info->motorbike;
        }
    }
}

void LeaderboardInGameTag::SetPosition(int newPosition) {
    // Places come in counted from 0 and are shown from 1, so 0 becomes "1". The shared info
    // carries the number on to the floating tag.
    if (info) info->currentPosition = newPosition + 1;
    if (positionText) positionText->text = std::to_string(newPosition + 1);
    transform()->SetSiblingIndex(newPosition);
}

void LeaderboardInGameTag::ShowEliminateCountDown() {
    if (lastPlacerCountDownGO) lastPlacerCountDownGO->SetActive(true);
}

void LeaderboardInGameTag::HideEliminateCountDown() {
    if (lastPlacerCountDownGO) lastPlacerCountDownGO->SetActive(false);
}

void LeaderboardInGameTag::OnEliminated() {
    if (canvasGroup) canvasGroup->alpha = 0.2f;
}

void LeaderboardInGameTag::Unsubscribe() {
    // Goes by the remembered bike, not by info, because SetupTag has already replaced info when it
    // calls this.
    if (MotorbikeModel* model = ModelOf(_subscribedBike.get()))
        model->onEliminated.Remove({this, &LeaderboardInGameTag::OnEliminated});
    _subscribedBike = nullptr;
}

// The model's event holds a pointer to this row, so it is taken back before the row goes.
void LeaderboardInGameTag::OnDestroy() { Unsubscribe(); }

void LeaderboardInGameTag::Update() {
    if (!lastPlacerCountDownGO || !countDownText) return;
    if (const KnockoutGame* knockout = RaceKnockout())
        countDownText->text = std::to_string(static_cast<int>(std::ceil(knockout->currentTime))) + "S";
}

// ---- NewBotInfoController -----------------------------------------------------------------------

void NewBotInfoController::Start() {
    tr = transform();
    // Zero scale hides the tag while its object stays active, so Update and RefreshPosition go on
    // running in the meantime.
    transform()->SetLocalScale(engine::Vector3::zero());
}

void NewBotInfoController::SetInfo(std::shared_ptr<MotorbikeLeaderboardInfo> info) {
    botInfo = std::move(info);
    if (!botInfo) return;
    if (textName) textName->text = botInfo->racerName;
    ShowLogo(iconFlag.get(), botInfo->sponsorLogo);
    if (MotorbikeModel* model = ModelOf(botInfo->motorbike.get())) target = model->render;
    // Each call starts another endless refresh loop, so call this once per tag.
    StartCoroutine(RefreshPosition());
}

engine::Routine NewBotInfoController::RefreshPosition() {
    for (;;) {
        // currentPosition is written by the racer's row through the shared info; polling picks the
        // change up within about a tenth of a second.
        if (textPosition && botInfo) textPosition->text = std::to_string(botInfo->currentPosition);
        co_await engine::WaitForSeconds(0.1f);
    }
}

void NewBotInfoController::Show() { transform()->SetLocalScale(engine::Vector3::one()); }
void NewBotInfoController::Hide() { transform()->SetLocalScale(engine::Vector3::zero()); }

void NewBotInfoController::Update() {
    engine::Transform* self = transform();
    const float dt = engine::Time::deltaTime();
    // Closes a share of the remaining gap each frame: smoothing 5 at 0.02 s gives 10%. The clamp
    // stops a frame longer than 0.2 s from overshooting.
    if (target)
        self->SetPosition(engine::Vector3::Lerp(self->position(), target->position(),
                                                engine::Mathf::Clamp01(smoothing * dt)));
    if (delayTime > 0) {
        delayTime -= dt;
        return;
    }
    if (!cameraTr) {
        const InGameCameraEffect* effect = InGameCameraEffect::instance.get();
        if (effect && effect->camera) {
            cameraTr = effect->camera->transform();
            // The visible part is drawn in the world, through the same camera.
            for (engine::GameObject* go : {gameObject(), inforRenderer.get()})
                if (engine::Canvas* canvas = go ? go->GetComponent<engine::Canvas>() : nullptr)
                    canvas->worldCamera = effect->camera;
        }
        return;
    }
    engine::GameObject* visible = inforRenderer.get();
    if (!visible) return;
    const engine::Vector3 camForward = cameraTr->forward();
    // The forward vector has length 1, so the test asks for more than 4 units of depth in front of
    // the camera: at 5 the product is 4 and the tag shows, at 3.5 it is 2.5 and it does not.
    const bool ahead =
        engine::Vector3::Dot(camForward, self->position() - (cameraTr->position() + camForward)) > 3;
    if (ahead != visible->activeSelf()) {
        visible->SetActive(ahead);
        // A second's pause after hiding keeps the tag from flickering when a bike hovers around
        // that depth.
        if (!ahead) delayTime = 1;
    }
    // A tag pointing back at the camera would show its reverse side. No pause is set here, so the
    // next frame tests it again.
    if (visible->activeSelf() && engine::Vector3::Dot(camForward, self->forward()) < 0) visible->SetActive(false);
    // Only the turn around the vertical axis is kept, so the tag stays upright when the bike
    // leans.
    if (visible->activeSelf()) self->SetEulerAngles({0, self->eulerAngles().y, 0});
}

// ---- BotInfoController --------------------------------------------------------------------------

void BotInfoController::Start() {
    // The target must be set before Start; otherwise the offset stays as it was.
    if (target) offset = transform()->position() - target->position();
}

void BotInfoController::Update() {
    if (!target) return;
    engine::Transform* self = transform();
    self->SetPosition(engine::Vector3::Lerp(self->position(), target->position() + offset,
                                            engine::Mathf::Clamp01(smoothing * engine::Time::deltaTime())));
    const engine::Vector3 e = target->eulerAngles();
    // Roll is dropped, so a leaning target does not tilt the tag.
    self->SetEulerAngles({e.x, e.y, 0});
}

// ---- LeaderboardController ----------------------------------------------------------------------

std::shared_ptr<engine::Sprite> LeaderboardController::SponsorSprite(const std::string& name) {
    if (name.empty()) return nullptr;
    if (logoSource)
        if (std::shared_ptr<engine::Sprite> logo = logoSource(name)) return logo;
    // Also reached when the source has no picture for the name. The result is not null, so
    // ShowLogo leaves the image on.
    return std::make_shared<engine::Sprite>(name, nullptr, engine::Rect{});
}

LeaderboardInGameTag* LeaderboardController::NewRow(const LeaderboardInGameTag* source) {
    if (!source) return nullptr;
    auto* row = SceneObjectTool::Instantiate<LeaderboardInGameTag>(source->gameObject());
    if (!row) return nullptr;
    row->gameObject()->SetActive(true);
    engine::Transform* content =
        leaderboardView && leaderboardView->content ? leaderboardView->content->transform() : transform();
    row->transform()->SetParent(content, false);
    if (!row->rt) row->rt = row->GetComponent<engine::RectTransform>();
    return row;
}

void LeaderboardController::CreateLeaderboard(MotorbikeController* playerBike,
                                              const std::vector<std::shared_ptr<LinkController>>& botLinks) {
    std::deque<std::shared_ptr<engine::Sprite>> logos;
    if (const GameData* data = GameData::instance())
        for (const std::string& name : data->sponsorSprites) logos.push_back(SponsorSprite(name));
    if (logos.empty()) engine::Debug::LogWarning("[Leaderboard] no sponsor sprites; racers are shown without logos.");

    // With keepLast the final logo stays in the queue and is shared by the remaining racers: from
    // A, B, C the player gets A and four bots get B, C, C, C. With a single logo the player takes
    // it and the bots have none.
    auto takeLogo = [&logos](bool keepLast) -> std::shared_ptr<engine::Sprite> {
        if (logos.empty()) return nullptr;
        std::shared_ptr<engine::Sprite> logo = logos.front();
        if (!keepLast || logos.size() >= 2) logos.pop_front();
        return logo;
    };

    playerTag = NewRow(playerTagTemplate.get());
    auto playerInfo = std::make_shared<MotorbikeLeaderboardInfo>();
    playerInfo->SetInfo("You", takeLogo(false), playerBike);
    if (playerTag) playerTag->SetupTag(playerInfo, false);

    std::vector<std::string> names;
    if (VeskManager* manager = VeskManager::Instance.get()) names = CollectionExtend::Shuffle(manager->listBotNames);
    std::size_t nextName = 0;

    for (std::size_t i = 0; i < botLinks.size(); ++i) {
        const LinkController* link = botLinks[i].get();
        MotorbikeController* bike = link ? link->motorbike.get() : nullptr;
        if (!bike) continue;
        // Names come from the shuffled list in turn, and "John" fills in once it runs out. Bikes
        // skipped above use up neither a name nor a logo.
        const std::string name = nextName < names.size() ? names[nextName++] : "John";
        auto info = std::make_shared<MotorbikeLeaderboardInfo>();
        info->SetInfo(name, takeLogo(true), bike);
        if (LeaderboardInGameTag* row = NewRow(botTagTemplate.get())) {
            row->SetupTag(info, false);
            row->SetPosition(static_cast<int>(i));
            racers.emplace_back(row);
        }
        MotorbikeModel* model = ModelOf(bike);
        if (botInfoTag && model && model->render) {
            auto* tag = SceneObjectTool::Instantiate<NewBotInfoController>(botInfoTag->gameObject());
            if (tag) {
                tag->gameObject()->SetActive(true);
                tag->transform()->SetParent(model->render.get(), false);
                tag->SetInfo(info);
                botInfoTags.emplace_back(tag);
            }
        }
    }
    if (playerTag) {
        playerTag->SetPosition(static_cast<int>(racers.size()));
        racers.push_back(playerTag);
    }
    Expand();
}

engine::RectTransform* LeaderboardController::Viewport() const {
    if (!leaderboardView) return nullptr;
    if (leaderboardView->viewport) return leaderboardView->viewport.get();
    return leaderboardView->GetComponent<engine::RectTransform>();
}

void LeaderboardController::Show() {
    if (canvasGroup) engine::UITweens::Fade(canvasGroup.get(), 1, 1);
}

void LeaderboardController::Hide() {
    if (canvasGroup) canvasGroup->alpha = 0;
}

void LeaderboardController::Expand() {
    if (engine::RectTransform* view = Viewport()) view->SetSizeDelta({view->sizeDelta().x, expandedHeight});
}

// Shrinks the list over a second, unlike Expand, which sets the height at once, and brings out the
// floating tags that their Start hid.
void LeaderboardController::Collaspe() {
    if (engine::RectTransform* view = Viewport())
        engine::UITweens::SizeDelta(view, {view->sizeDelta().x, collapsedHeight}, 1);
    for (const auto& tag : botInfoTags)
        if (tag) tag->Show();
}

void LeaderboardController::StartProcessing() {
    isRunning = true;
    processRoutine = StartCoroutine(ProcessLeaderboard());
    _processStarted = true;
}

void LeaderboardController::StopProcess() {
    isRunning = false;
    // Stopping the coroutine cuts off its current wait; the flag alone would let it run on to its
    // next loop check. _processStarted guards against a handle that was never filled.
    if (_processStarted) StopCoroutine(processRoutine);
    _processStarted = false;
}

std::shared_ptr<MotorbikeLeaderboardInfo> LeaderboardController::GetRacerInfo(int index) const {
    if (index < 0 || index >= RacerCount() || !racers[static_cast<std::size_t>(index)]) return nullptr;
    return racers[static_cast<std::size_t>(index)]->info;
}

void LeaderboardController::SortingRacer() {
    // The comparison dereferences both the row and its info, so rows lacking either must go first.
    std::erase_if(racers, [](const engine::Ref<LeaderboardInGameTag>& r) { return !r || !r->info; });
    std::sort(racers.begin(), racers.end(), [](const auto& a, const auto& b) { return a->info->CompareTo(*b->info) < 0; });
    const KnockoutGame* knockout = RaceKnockout();
    const engine::RectTransform* view = Viewport();
    const engine::RectTransform* content = leaderboardView ? leaderboardView->content.get() : nullptr;
    for (std::size_t k = 0; k < racers.size(); ++k) {
        LeaderboardInGameTag* row = racers[k].get();
        const int place = static_cast<int>(k);
        row->SetPosition(place);
        if (!knockout) continue;
        if (!knockout->currentLoser || row->info->motorbike.get() != knockout->currentLoser.get()) {
            row->HideEliminateCountDown();
            continue;
        }
        const float rowY = row->rt ? row->rt->anchoredPosition().y : 0.0f;
        const float contentY = content ? content->anchoredPosition().y : 0.0f;
        // Y grows upwards. In a view 120 high, a row at -200 with the content scrolled up by 100
        // lies at -100 and is visible; at scroll 0 it lies at -200, below the edge. Without a view
        // the row counts as visible.
        const bool visible = !view || rowY + contentY > -view->rect().height;
        LeaderboardInGameTag* extra = extraLastPlacerTag.get();
        if (visible) {
            if (extra) extra->gameObject()->SetActive(false);
            row->ShowEliminateCountDown();
        } else if (extra) {
            extra->gameObject()->SetActive(true);
            extra->SetupTag(row->info, true);
            extra->SetPosition(place);
            row->HideEliminateCountDown();
        }
    }
}

engine::Routine LeaderboardController::ProcessLeaderboard() {
    co_await engine::WaitForEndOfFrame();
    float timePassed = 0;
    // For two seconds the list only holds the player's row in view; this loop sorts after that, so
    // the starting order stays up meanwhile.
    while (timePassed < 2) {
        co_await engine::WaitForEndOfFrame();
        timePassed += engine::Time::deltaTime();
        if (playerTag) ScrollViewFocusFunctions::FocusOnItem(leaderboardView.get(), playerTag->rt.get());
    }
    while (isRunning) {
        SortingRacer();
        // Waiting for the scroll to finish keeps this loop from reordering rows in the middle of
        // it.
        if (leaderboardView && playerTag && playerTag->rt)
            co_await StartCoroutine(ScrollViewFocusFunctions::FocusOnItemSmooth(leaderboardView.get(), playerTag->rt.get(), 2.5f));
        co_await engine::WaitForSeconds(0.1f);
    }
}

void LeaderboardController::ManualProcessing() {
    SortingRacer();
    const InGameManager* manager = InGameManager::instance();
    if (!manager || !manager->isCheat || !playerTag) return;
    const MotorbikeController* userBike =
        manager->userLink ? manager->userLink->motorbike.get() : playerTag->info->motorbike.get();
    auto found = std::find_if(racers.begin(), racers.end(),
                              [userBike](const auto& r) { return r->info->motorbike.get() == userBike; });
    if (found == racers.end()) return;
    const int index = static_cast<int>(found - racers.begin());
    // lapPosition counts from 1: with 5 rows, 3 gives index 2, 9 is held to 4, and 0 or the
    // initial -1 is held to 0.
    const int wanted = std::clamp(manager->lapPosition - 1, 0, RacerCount() - 1);
    if (index == wanted) return;
    // Copied before the erase, which invalidates the iterator.
    engine::Ref<LeaderboardInGameTag> row = *found;
    racers.erase(found);
    // The list is one shorter here, so the largest index, 4 of 5 rows, falls at its end and is
    // still valid.
    racers.insert(racers.begin() + wanted, row);
    // Moving one row shifts those between the old and new index, so all are numbered again.
    for (std::size_t k = 0; k < racers.size(); ++k) racers[k]->SetPosition(static_cast<int>(k));
}
