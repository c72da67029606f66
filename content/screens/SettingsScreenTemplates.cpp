/*
 * Builds the settings screen and the country picker in code and registers both builders as
 * templates. Each builder creates its root inactive, adds the screen component, builds the widgets
 * while storing them in that component's fields, and activates the root last. Presses and value
 * changes go through listeners that call the component's handlers. The settings screen has five
 * tabs and five pages in matching order. The picker prepares a single row of flag cells and hands
 * it to a scroll helper as the base item.
 */
#include "content/screens/SettingsScreenTemplates.h"

#include "content/screens/SettingsPictures.h"
#include "content/ui/UiBits.h"
#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Masks.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "screens/ControllerButton.h"
#include "screens/UI.h"
#include "screens/UIScrollViewHelper.h"
#include "screens/UI_SelectCountry.h"
#include "screens/UI_Setting.h"

#include <memory>
#include <string>
#include <vector>

namespace content {

namespace {

using engine::GameObject;
using engine::Transform;

const Color kBackdrop(0.06f, 0.07f, 0.1f, 0.97f);
const Color kTab(0.2f, 0.24f, 0.32f, 1);
const Color kTile(0.16f, 0.19f, 0.26f, 1);
const Color kTitle(0.95f, 0.55f, 0.1f, 1);

// The libraries the game is built on, for the credits.
const char* const kLibraries[] = {"SDL2", "OpenGL 3.3 through libepoxy", "Bullet Physics", "OpenAL Soft", "glm",
                                  "nlohmann-json", "OpenSSL libcrypto", "fmt", "FreeType", "DejaVu and WenQuanYi fonts",
                                  "stb_image", "Dear ImGui", "libcurl"};

// Returns the transform, since the builders mostly use the node as a parent for further widgets.
Transform* Node(const std::string& name, Transform* parent, const UIPlace& place) {
    return UIFactory::NewNode(name, parent, place)->transform();
}

// Adds a sprite to the plain helper of the same name. That call has to be qualified, because
// within this namespace the function here hides the outer one.
engine::Image* Picture(const std::string& name, Transform* parent, const UIPlace& place, std::shared_ptr<engine::Sprite> sprite) {
    engine::Image* image = content::Picture(name, parent, place);
    image->sprite = std::move(sprite);
    return image;
}

// A toggle of a one-choice group.
engine::Toggle* Choice(const std::string& name, Transform* parent, const UIPlace& place, const std::string& text,
                       engine::ToggleGroup* group) {
    engine::Toggle* toggle = UIFactory::NewToggle(name, parent, place, text);
    toggle->SetGroup(group);
    return toggle;
}

// A caption, a bar and the value's label: one sensitivity of the controller page.
GameObject* SensitivityRow(const std::string& name, const std::string& caption, Transform* parent, float y,
                           engine::Ref<engine::Scrollbar>& bar, engine::Ref<engine::Text>& label) {
    // The caller passes the screen's own fields as bar and label, and they are filled here. The
    // returned row object is stored as well, so that caption, bar and label can be shown or hidden
    // as one. Rows sit at x 300 in the parent, a number the picture placement further down relies
    // on.
    Transform* root = Node(name + "Root", parent, UIPlace::At({0.5f, 0.5f}, {300, y}, {700, 60}));
    Caption("Caption", root, UIPlace::At({0, 0.5f}, {90, 0}, {180, 50}), caption, 28, Color::white(), engine::TextAnchor::MiddleLeft);
    engine::Scrollbar* scrollbar = UIFactory::NewScrollbar(name, root, UIPlace::At({0.5f, 0.5f}, {40, 0}, {360, 36}), false);
    scrollbar->SetSize(0.1f);
    bar = scrollbar;
    label = Caption(name + "Label", root, UIPlace::At({1, 0.5f}, {-50, 0}, {100, 50}), "", 30);
    return root->gameObject();
}

engine::RectTransform* Arrow(const std::string& name, Transform* parent, Vector2 at, Vector2 size, float turn,
                             const std::shared_ptr<engine::Sprite>& sprite) {
    engine::Image* image = Picture(name, parent, UIPlace::At({0.5f, 0.5f}, at, size), sprite);
    // The arrow sprite points right, so a turn of 90 points it up and -90 points it down.
    image->transform()->SetLocalEulerAngles(engine::Vector3(0, 0, turn));
    return image->rectTransform();
}

// Fills the graphics tiles and the speed unit toggles. The order of both lists matters: tile i
// reports i to OnClickGraphic, and the unit toggles are stored with KM/H first.
void BuildDisplayPage(UI_Setting* s, Transform* page) {
    // Listeners capture this reference by value and test it on each call, rather than holding the
    // raw pointer.
    const engine::Ref<UI_Setting> self(s);
    Caption("GraphicsCaption", page, UIPlace::At({0.5f, 1}, {0, -50}, {900, 60}), "GRAPHICS", 40, kTitle);
    const char* names[] = {"Low", "Medium", "High"};
    const char* labels[] = {"LOW", "MEDIUM", "HIGH"};
    // Pointers to the screen's fields let one loop fill all three. Names, labels, images and texts
    // must keep the same order, since i is also the graphics level passed on.
    engine::Ref<engine::Image>* images[] = {&s->imgGraphicLow, &s->imgGraphicMedium, &s->imgGraphicHigh};
    engine::Ref<engine::Text>* texts[] = {&s->textGraphicLow, &s->textGraphicMedium, &s->textGraphicHigh};
    for (int i = 0; i < 3; ++i) {
        engine::Button* tile = ActionButton(names[i], page, UIPlace::At({0.5f, 0.5f}, {-420.0f + 420 * i, 160}, {360, 200}), labels[i],
                                      UI_Setting::nonSelectColor, [self, i] { if (self) self->OnClickGraphic(i); });
        *images[i] = tile->GetComponent<engine::Image>();
        // The argument true includes inactive children in the search. The result is used without a
        // test, so the button has to come with a label.
        engine::Text* text = tile->GetComponentInChildren<engine::Text>(true);
        text->fontSize = 44;
        *texts[i] = text;
    }
    Caption("SpeedUnitCaption", page, UIPlace::At({0.5f, 0.5f}, {0, -60}, {900, 60}), "SPEED UNIT", 40, kTitle);
    Transform* units = Node("SpeedUnit", page, UIPlace::At({0.5f, 0.5f}, {0, -150}, {700, 80}));
    auto* group = units->gameObject()->AddComponent<engine::ToggleGroup>();
    const char* unitNames[] = {"KPH", "MPH"};
    for (int i = 0; i < 2; ++i) {
        engine::Toggle* t = Choice(unitNames[i], units, UIPlace::At({0.5f, 0.5f}, {-170.0f + 340 * i, 0}, {280, 70}),
                                   i == 0 ? "KM/H" : "MPH", group);
        // A change within the group switches one toggle off and another on. Reacting only to on
        // gives one handler call per change.
        t->onValueChanged.Add([self](bool on) { if (self && on) self->UI_OnSpeedUnitClick(); });
        s->UI_speedUnit.toggles.emplace_back(t);
    }
}

// Puts three scheme tiles on top and a detail area below, with preview toggles, sensitivity rows
// and a mirror choice. The steering rows for buttons and touch and the tilt row share one place,
// as do the two throttle rows, so the page is readable only while one scheme's rows are active.
// The row objects are stored in the screen for that purpose.
void BuildControllerPage(UI_Setting* s, Transform* page) {
    const engine::Ref<UI_Setting> self(s);
    Caption("SchemeCaption", page, UIPlace::At({0.5f, 1}, {0, -34}, {900, 56}), "CONTROL SCHEME", 40, kTitle);
    // The tiles offer the buttons and both tilt schemes. The touch schemes appear only among the
    // preview toggles below.
    const SchemePicture pictures[] = {SchemePicture::Buttons, SchemePicture::Tilt1, SchemePicture::Tilt2};
    const char* captions[] = {"BUTTONS", "TILT 1", "TILT 2"};
    engine::Ref<ControllerButton>* buttons[] = {&s->imgController1, &s->imgController2, &s->imgController3};
    for (int i = 0; i < 3; ++i) {
        engine::Button* b = ActionButton("Scheme" + std::to_string(i + 1), page, UIPlace::At({0.5f, 0.5f}, {-440.0f + 440 * i, 192}, {380, 220}),
                                   "", kTile, [self, i] { if (self) self->OnClickController(i); });
        // The tile gets its own caption further down, so the button's empty label is switched off.
        if (engine::Text* empty = b->GetComponentInChildren<engine::Text>(true)) empty->gameObject()->SetActive(false);
        // A full plate in the selection colour with an inner plate inset by 6 leaves a border of
        // 6. The inner plate is a child of the outer one, so the two appear and vanish together.
        engine::Image* selected = UIFactory::NewImage("Selected", b->transform(), UIPlace::Fill(), UI_Setting::selectColor);
        // The plates cover the whole tile, so they must let presses through to the button.
        selected->raycastTarget = false;
        engine::Image* inner = UIFactory::NewImage("Inner", selected->transform(), UIPlace::Fill(6), kTile);
        inner->raycastTarget = false;
        // Fully transparent: it gives the unselected state an object to switch without changing
        // the tile's look.
        engine::Image* unselected = UIFactory::NewImage("Unselected", b->transform(), UIPlace::Fill(), Color(0, 0, 0, 0));
        unselected->raycastTarget = false;
        // Created after the plates so that the picture and the name lie over them.
        Picture("Preview", b->transform(), UIPlace::At({0.5f, 0.5f}, {0, 18}, {250, 150}), MakeSchemePicture(pictures[i]));
        Caption("Name", b->transform(), UIPlace::At({0.5f, 0}, {0, 26}, {340, 44}), captions[i], 32);
        auto* look = b->gameObject()->AddComponent<ControllerButton>();
        look->selectGO = selected->gameObject();
        look->unSelectGO = unselected->gameObject();
        *buttons[i] = look;
    }

    // The previews below: what each scheme looks like, mirrored or not, and its sensitivities.
    Transform* detail = Node("Detail", page, UIPlace::At({0.5f, 0.5f}, {0, 100}, {1400, 10}));
    Transform* types = Node("PreviewType", detail, UIPlace::At({0.5f, 0.5f}, {0, -60}, {1400, 60}));
    auto* typeGroup = types->gameObject()->AddComponent<engine::ToggleGroup>();
    const char* typeNames[] = {"PreviewButtons", "PreviewTouch1", "PreviewTouch2", "PreviewTilt1", "PreviewTilt2"};
    const char* typeLabels[] = {"BUTTONS", "TOUCH 1", "TOUCH 2", "TILT 1", "TILT 2"};
    for (int i = 0; i < 5; ++i) {
        engine::Toggle* t = Choice(typeNames[i], types, UIPlace::At({0.5f, 0.5f}, {-560.0f + 280 * i, 0}, {250, 56}), typeLabels[i], typeGroup);
        // Same filter as for the speed unit: only the toggle that turns on calls the handler. The
        // toggles are stored in the order of the names above.
        t->onValueChanged.Add([self](bool on) { if (self && on) self->UI_OnControllerTypeClick(); });
        s->UI_controller.toggles.emplace_back(t);
    }
    // One arrow and one grip sprite are drawn here and shared by all images that show them.
    const auto arrow = MakeSchemePicture(SchemePicture::Arrow);
    const auto grip = MakeSchemePicture(SchemePicture::Grip);
    // Position and size as seen from the centre of the detail node, not from a row.
    const Vector2 pictureAt(-360, -250), pictureSize(260, 156);

    GameObject* buttonHandle = SensitivityRow("UI_buttonHandleSensitivity", "STEERING", detail, -160, s->UI_buttonHandleSensitivity,
                                              s->UI_buttonHandleSensitivityLabel);
    s->UI_buttonHandleSensitivityRoot = buttonHandle;
    Transform* bh = buttonHandle->transform();
    // The row sits at (300, -160); the pictures are placed from the detail's centre.
    const Vector2 fromRow(-300, 160);
    s->UI_controllerButton_Image =
        Picture("UI_controllerButton_Image", bh, UIPlace::At({0.5f, 0.5f}, pictureAt + fromRow, pictureSize), MakeSchemePicture(SchemePicture::Buttons))
            ->transform();
    // The picture reaches 130 to the left of its centre and the grip 28 to each side, so an offset
    // of 170 leaves a gap of 12.
    s->UI_controllerButton_HandleGripIcon =
        Picture("UI_controllerButton_HandleGripIcon", bh, UIPlace::At({0.5f, 0.5f}, pictureAt + fromRow + Vector2(-170, 0), {56, 56}), grip)
            ->transform();
    // Placed 70 below the steering row; rows are 60 high, so 10 stays free between them.
    s->UI_buttonAcceleratorSensitivityRoot = SensitivityRow("UI_buttonAcceleratorSensitivity", "THROTTLE", detail, -230,
                                                            s->UI_buttonAcceleratorSensitivity, s->UI_buttonAcceleratorSensitivityLabel);

    GameObject* touchHandle = SensitivityRow("UI_touchHandleSensitivity", "STEERING", detail, -160, s->UI_touchHandleSensitivity,
                                             s->UI_touchHandleSensitivityLabel);
    s->UI_touchHandleSensitivityRoot = touchHandle;
    Transform* th = touchHandle->transform();
    // The two touch pictures stand side by side where the other schemes show one large picture.
    // Their centres are 140 apart and each is 130 wide, which leaves 10 between them.
    const Vector2 touch1 = pictureAt + fromRow + Vector2(-70, 0), touch2 = pictureAt + fromRow + Vector2(70, 0);
    const Vector2 smallPicture(130, 78);
    s->UI_controllerTouch1_Image =
        Picture("UI_controllerTouch1_Image", th, UIPlace::At({0.5f, 0.5f}, touch1, smallPicture), MakeSchemePicture(SchemePicture::Touch1))->transform();
    s->UI_controllerTouch2_Image =
        Picture("UI_controllerTouch2_Image", th, UIPlace::At({0.5f, 0.5f}, touch2, smallPicture), MakeSchemePicture(SchemePicture::Touch2))->transform();
    // Centred 62 below its picture, whose lower edge is at 39, so the 24 high arrow starts 11
    // beneath it. The square arrow sprite is stretched to 79 by 24.
    s->UI_controllerTouch1_ArrowLeftRight = Arrow("UI_controllerTouch1_ArrowLeftRight", th, touch1 + Vector2(0, -62), {79, 24}, 0, arrow);
    s->UI_controllerTouch2_ArrowLeftRight = Arrow("UI_controllerTouch2_ArrowLeftRight", th, touch2 + Vector2(0, -62), {79, 24}, 0, arrow);
    GameObject* touchAccelerator = SensitivityRow("UI_touchAcceleratorSensitivity", "THROTTLE", detail, -230,
                                                  s->UI_touchAcceleratorSensitivity, s->UI_touchAcceleratorSensitivityLabel);
    s->UI_touchAcceleratorSensitivityRoot = touchAccelerator;
    s->UI_controllerTouch1_ArrowUpDown =
        Arrow("UI_controllerTouch1_ArrowUpDown", touchAccelerator->transform(), touch1 + Vector2(-300, 230) + Vector2(-90, 0), {63, 24}, 90, arrow);

    GameObject* tilt = SensitivityRow("UI_accelerometerSensitivity", "TILT", detail, -160, s->UI_accelerometerSensitivity,
                                      s->UI_accelerometerSensitivityLabel);
    s->UI_accelerometerSensitivityRoot = tilt;
    Transform* tr = tilt->transform();
    s->UI_controllerAccelerometer1_Image =
        Picture("UI_controllerAccelerometer1_Image", tr, UIPlace::At({0.5f, 0.5f}, pictureAt + fromRow, pictureSize), MakeSchemePicture(SchemePicture::Tilt1))
            ->transform();
    s->UI_controllerAccelerometer1_HandleGripIcon =
        Picture("UI_controllerAccelerometer1_HandleGripIcon", tr, UIPlace::At({0.5f, 0.5f}, pictureAt + fromRow + Vector2(-170, 0), {56, 56}), grip)
            ->transform();
    const Vector2 tiltAt = pictureAt + fromRow;
    // Sizes apply before the turn, so a 24 by 55 arrow turned by 90 degrees looks 55 wide and 24
    // high. At 160 from the centre it begins at 132.5, just past the picture's edge at 130. The
    // second pair sits 40 further right and overlaps the first, so the two pairs are meant to be
    // seen one at a time.
    s->UI_controllerAccelerometer1_ArrowUp = Arrow("UI_controllerAccelerometer1_ArrowUp", tr, tiltAt + Vector2(160, 40), {24, 55}, 90, arrow);
    s->UI_controllerAccelerometer1_ArrowDown = Arrow("UI_controllerAccelerometer1_ArrowDown", tr, tiltAt + Vector2(160, -40), {24, 55}, -90, arrow);
    s->UI_controllerAccelerometer2_ArrowUp = Arrow("UI_controllerAccelerometer2_ArrowUp", tr, tiltAt + Vector2(200, 40), {24, 55}, 90, arrow);
    s->UI_controllerAccelerometer2_ArrowDown = Arrow("UI_controllerAccelerometer2_ArrowDown", tr, tiltAt + Vector2(200, -40), {24, 55}, -90, arrow);

    // Dereferences the bar, so it may run only after SensitivityRow has filled the field. The
    // listener holds its own copies of self and handler and can outlive this function. It drops
    // the new value, so the handler has to read the bar itself.
    auto bind = [&](engine::Ref<engine::Scrollbar>& bar, void (UI_Setting::*handler)()) {
        bar->onValueChanged.Add([self, handler](float) { if (self) (self.get()->*handler)(); });
    };
    bind(s->UI_buttonHandleSensitivity, &UI_Setting::UI_OnButtonHandleSensitivityValueChange);
    bind(s->UI_buttonAcceleratorSensitivity, &UI_Setting::UI_OnButtonAcceleratorSensitivityValueChange);
    bind(s->UI_touchHandleSensitivity, &UI_Setting::UI_OnTouchHandleSensitivityValueChange);
    bind(s->UI_touchAcceleratorSensitivity, &UI_Setting::UI_OnTouchAcceleratorSensitivityValueChange);
    bind(s->UI_accelerometerSensitivity, &UI_Setting::UI_OnAccelerometerSensitivityValueChange);

    Transform* mirror = Node("UI_controllerReverseRoot", detail, UIPlace::At({0.5f, 0.5f}, {300, UI_Setting::CONTROLLER_REVERSE_ROOT_Y_TOUCH}, {700, 60}));
    // Stored as a transform, unlike the sensitivity rows, which are stored as objects.
    s->UI_controllerReverseRoot = mirror;
    Caption("Caption", mirror, UIPlace::At({0, 0.5f}, {90, 0}, {180, 50}), "MIRROR", 28, Color::white(), engine::TextAnchor::MiddleLeft);
    auto* mirrorGroup = mirror->gameObject()->AddComponent<engine::ToggleGroup>();
    const char* mirrorNames[] = {"Normal", "Mirrored"};
    for (int i = 0; i < 2; ++i) {
        engine::Toggle* t = Choice(mirrorNames[i], mirror, UIPlace::At({0.5f, 0.5f}, {-20.0f + 240 * i, 0}, {220, 56}), i == 0 ? "NORMAL" : "MIRRORED", mirrorGroup);
        // Only the toggle that turns on reports, so a switch between normal and mirrored calls the
        // handler once.
        t->onValueChanged.Add([self](bool on) { if (self && on) self->UI_OnControllerReverseClick(); });
        s->UI_controllerReverse.toggles.emplace_back(t);
    }
}

// Lays out caption, slider and value side by side: they span -570 to -270, -260 to 380 and 420 to
// 580, so widening one means moving its neighbours. The slider is returned and the value's label
// goes out through text, which starts empty.
engine::Slider* Volume(const std::string& name, const std::string& caption, Transform* page, float y, engine::Ref<engine::Text>& text) {
    Caption(name + "Caption", page, UIPlace::At({0.5f, 0.5f}, {-420, y}, {300, 60}), caption, 40, kTitle, engine::TextAnchor::MiddleLeft);
    engine::Slider* slider = UIFactory::NewSlider(name, page, UIPlace::At({0.5f, 0.5f}, {60, y}, {640, 44}));
    text = Caption(name + "Value", page, UIPlace::At({0.5f, 0.5f}, {500, y}, {160, 60}), "", 40);
    return slider;
}

// Each slider is stored in the screen before its listener is added. The listeners ignore the
// passed value, so the handlers have to take it from the stored slider.
void BuildAudioPage(UI_Setting* s, Transform* page) {
    const engine::Ref<UI_Setting> self(s);
    s->sliderMusic = Volume("Music", "MUSIC", page, 120, s->textMusicVolume);
    s->sliderMusic->onValueChanged.Add([self](float) { if (self) self->OnSliderMusic(); });
    s->sliderSFX = Volume("Effects", "EFFECTS", page, -60, s->textSoundVolume);
    s->sliderSFX->onValueChanged.Add([self](float) { if (self) self->OnSliderSound(); });
}

// Holds the language choice, the country flag and the link buttons. The language toggles depend on
// the game data, so that data must be loaded before the screen is built.
void BuildUserPage(UI_Setting* s, Transform* page) {
    const engine::Ref<UI_Setting> self(s);
    Caption("LanguageCaption", page, UIPlace::At({0.5f, 1}, {0, -40}, {900, 60}), "LANGUAGE", 40, kTitle);
    Transform* languages = Node("Languages", page, UIPlace::At({0.5f, 1}, {0, -170}, {1300, 180}));
    auto* group = languages->gameObject()->AddComponent<engine::ToggleGroup>();
    const GameData* data = GameData::instance();
    // Without game data the list is empty and no language toggle is made. One branch is a
    // temporary, so the expression yields a copy of the records, and the const reference keeps it
    // alive until the function ends.
    const auto& records = data ? data->localizeDatas : std::vector<GameData::LocalizeData>{};
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Four toggles to a row: record 5 lands in column 1, row 1, at (-160, -120). Two rows, or
        // eight languages, fit the node's height of 180, and further rows would hang out below it.
        const int column = static_cast<int>(i % 4), row = static_cast<int>(i / 4);
        const auto& record = records[i];
        engine::Toggle* t = Choice(record.language, languages,
                                   UIPlace::At({0.5f, 1}, {-480.0f + 320 * column, -40.0f - 80 * row}, {290, 64}),
                                   record.showText.empty() ? record.language : record.showText, group);
        // The handler receives the toggle's object to tell which language was chosen; the toggle
        // was created with the record's language as its name.
        const engine::Ref<engine::GameObject> object(t->gameObject());
        t->onValueChanged.Add([self, object](bool on) { if (self && on) self->UI_OnLanguageClick(object.get()); });
        s->UI_languages.toggles.emplace_back(t);
    }

    Caption("CountryCaption", page, UIPlace::At({0.5f, 0.5f}, {-350, -20}, {400, 60}), "COUNTRY", 40, kTitle);
    // 144 by 96 keeps the 3 to 2 shape of the 96 by 64 flag textures.
    engine::Button* flag = ActionButton("Flag", page, UIPlace::At({0.5f, 0.5f}, {-350, -120}, {144, 96}), "", Color::white(),
                                  [self] { if (self) self->UI_OnFlagClick(); });
    if (engine::Text* empty = flag->GetComponentInChildren<engine::Text>(true)) empty->gameObject()->SetActive(false);
    // The button's own image serves as the flag, so the whole flag can be pressed.
    s->UI_flag = flag->GetComponent<engine::Image>();
    // Leads to the same handler as pressing the flag itself.
    ActionButton("ChangeCountry", page, UIPlace::At({0.5f, 0.5f}, {-350, -240}, {260, 80}), "CHANGE", kPlainButton,
           [self] { if (self) self->UI_OnFlagClick(); });

    Caption("LinksCaption", page, UIPlace::At({0.5f, 0.5f}, {300, -20}, {400, 60}), "HELP AND LINKS", 40, kTitle);
    ActionButton("Help", page, UIPlace::At({0.5f, 0.5f}, {300, -110}, {420, 76}), "HELP MAIL", kTab, [self] { if (self) self->UI_OnHelpMailClick(); });
    ActionButton("Privacy", page, UIPlace::At({0.5f, 0.5f}, {300, -200}, {420, 76}), "PRIVACY POLICY", kTab,
           [self] { if (self) self->UI_OnPrivacyPolicyClick(); });
    ActionButton("Facebook", page, UIPlace::At({0.5f, 0.5f}, {300, -290}, {420, 76}), "FACEBOOK", kTab,
           [self] { if (self) self->UI_OnFacebookClick(); });
}

// Needs no screen component, because it holds only fixed text with no fields to fill and no
// listeners.
void BuildCreditsPage(Transform* page) {
    Caption("Game", page, UIPlace::At({0.5f, 1}, {0, -70}, {1200, 100}), "MOTORACE", 80, kTitle);
    Caption("About", page, UIPlace::At({0.5f, 1}, {0, -150}, {1200, 50}), "A motorbike racing game", 32);
    Caption("MadeWith", page, UIPlace::At({0.5f, 1}, {0, -230}, {1200, 50}), "Made with", 34, kTitle);
    const int count = static_cast<int>(std::size(kLibraries));
    for (int i = 0; i < count; ++i) {
        // Fills two columns row by row. The thirteenth entry has i = 12, so it stands in the left
        // column of row 6 at y -638, still inside the page height of 760.
        const int column = i % 2, row = i / 2;
        Caption("Library" + std::to_string(i + 1), page, UIPlace::At({0.5f, 1}, {-300.0f + 600 * column, -290.0f - 58 * row}, {580, 50}),
                kLibraries[i], 30);
    }
}

// Builds the frame of the settings screen, then the tabs, then the pages through the page
// builders, which fill the fields of the component added here.
GameObject* BuildSetting() {
    // Comes first so that the flags are registered before the screen that shows one becomes
    // active.
    RegisterCountryFlags();
    engine::RectTransform* rect = UIFactory::NewNode("UI_Setting", nullptr, UIPlace::Fill());
    GameObject* go = rect->gameObject();
    // Kept inactive during the build, so that nothing set off by activation meets a field that is
    // still empty.
    go->SetActive(false);
    go->AddComponent<engine::UIPanel>();
    auto* s = go->AddComponent<UI_Setting>();
    const engine::Ref<UI_Setting> self(s);
    Transform* root = go->transform();
    // The backdrop takes every press meant for the lobby under it.
    UIFactory::NewImage("Dim", root, UIPlace::Fill(), kBackdrop)->raycastTarget = true;
    Caption("Title", root, UIPlace::At({0.5f, 1}, {0, -80}, {900, 90}), "SETTINGS", 64);
    // The hidden target of the developers' keypad, over the title.
    Transform* secret = Node("Secret", root, UIPlace::At({0.5f, 1}, {0, -80}, {500, 100}));
    // Receives presses without drawing anything, which leaves the title's look unchanged.
    secret->gameObject()->AddComponent<engine::UIHitArea>();
    secret->gameObject()->AddComponent<engine::PointerListener>()->onClick.Add([self] { if (self) self->OnClickCheat(); });

    ActionButton("BACK", root, UIPlace::At({0, 1}, {130, -80}, {200, 90}), "BACK", kTab, [self] { if (self) self->OnBack(); });
    ActionButton("Close", root, UIPlace::At({0.5f, 0}, {170, 80}, {320, 100}), "CLOSE", kPlainButton, [self] { if (self) self->OnBack(); });

    Transform* tabs = Node("Tabs", root, UIPlace::At({0, 0.5f}, {200, 0}, {300, 640}));
    // Holds pointers to member functions, so one loop can connect each tab to its own handler.
    struct Tab {
        const char* name;
        const char* label;
        void (UI_Setting::*handler)();
    };
    // Keep this order in step with pageNames below: tab i belongs to page i. Both loops also use
    // the fixed count of 5.
    const Tab tabList[] = {{"Display", "DISPLAY", &UI_Setting::UI_OnDisplayClick},
                           {"Controls", "CONTROLS", &UI_Setting::UI_OnControllerClick},
                           {"Audio", "AUDIO", &UI_Setting::UI_OnAudioClick},
                           {"User", "PLAYER", &UI_Setting::UI_OnUserClick},
                           {"Credits", "CREDITS", &UI_Setting::UI_OnCreditsClick}};
    for (int i = 0; i < 5; ++i) {
        const Tab& tab = tabList[i];
        // The handler is copied into the listener because tabList ends with this function. The
        // last tab is centred at -580 and ends at -630, just inside the node's 640.
        ActionButton(tab.name, tabs, UIPlace::At({0.5f, 1}, {0, -60.0f - 130 * i}, {280, 100}), tab.label, kTab,
               [self, handler = tab.handler] { if (self) (self.get()->*handler)(); });
    }

    Transform* pages = Node("Pages", root, UIPlace::At({0.5f, 0.5f}, {170, 20}, {1400, 760}));
    UIFactory::NewImage("Frame", pages, UIPlace::Fill(), Color(0.1f, 0.12f, 0.17f, 1))->raycastTarget = false;
    const char* pageNames[] = {"DisplayPage", "ControllerPage", "AudioPage", "UserPage", "CreditsPage"};
    for (int i = 0; i < 5; ++i) {
        Transform* page = Node(pageNames[i], pages, UIPlace::Fill());
        // The page's place in UI_insides is its index, so pages must be added in tab order.
        s->UI_insides.emplace_back(page->gameObject());
        switch (i) {
            case 0: BuildDisplayPage(s, page); break;
            case 1: BuildControllerPage(s, page); break;
            case 2: BuildAudioPage(s, page); break;
            case 3: BuildUserPage(s, page); break;
            // Index 4, the credits page, is the one that arrives here.
            default: BuildCreditsPage(page); break;
        }
        // Only the first page starts active. The switch comes after the page is filled, so all
        // five are complete by then.
        page->gameObject()->SetActive(i == 0);
    }
    // Must stay the last step, after all fields and listeners are in place.
    go->SetActive(true);
    return go;
}

// ---- the country picker ----

constexpr int kFlagsPerRow = 4;
// The view height of 520 holds three rows of 150 and part of a fourth, which hints that the list
// scrolls.
constexpr float kRowHeight = 150;
constexpr float kCellWidth = 250;
constexpr float kViewHeight = 520;

// Builds a popup with a title flag, a close button and a scrolling list. Only one row of cells is
// made, without any country in it, and the scroll helper receives it as its base item.
GameObject* BuildSelectCountry() {
    RegisterCountryFlags();
    engine::RectTransform* rect = UIFactory::NewNode("UI_SelectCountry", nullptr, UIPlace::Fill());
    GameObject* go = rect->gameObject();
    go->SetActive(false);
    go->AddComponent<engine::UIPanel>();
    auto* screen = go->AddComponent<UI_SelectCountry>();
    // Must equal the number of cells built into the row below, so both use the same constant.
    screen->WIDTH_COUNT = kFlagsPerRow;
    const engine::Ref<UI_SelectCountry> self(screen);
    Transform* root = go->transform();
    // Takes the presses that miss the popup, so they do not reach whatever lies under it.
    UIFactory::NewImage("Dim", root, UIPlace::Fill(), kDimBackdrop)->raycastTarget = true;
    engine::Image* frame = UIFactory::NewImage("Frame", root, UIPlace::At({0.5f, 0.5f}, {}, {1160, 900}), kPopupFrame);
    Transform* f = frame->transform();
    Caption("Title", f, UIPlace::At({0.5f, 1}, {60, -70}, {600, 80}), "COUNTRY", 56);
    engine::Image* titleFlag = UIFactory::NewImage("TitleFlag", f, UIPlace::At({0.5f, 1}, {-230, -70}, {108, 72}));
    titleFlag->raycastTarget = false;
    screen->UI_titleFlag = titleFlag;
    ActionButton("Close", f, UIPlace::At({0.5f, 0}, {0, 70}, {300, 90}), "CLOSE", kPlainButton, [self] { if (self) self->OnBack(); });

    // The list: a clipping panel that scrolls its content, and a row of flag cells as the template.
    const float width = kCellWidth * kFlagsPerRow;
    engine::RectTransform* listRect = UIFactory::NewNode("Flags", f, UIPlace::At({0.5f, 0.5f}, {-10, 10}, {width, kViewHeight}));
    GameObject* list = listRect->gameObject();
    engine::Image* back = UIFactory::NewImage("Back", list->transform(), UIPlace::Fill(), Color(0.12f, 0.14f, 0.19f, 1));
    // The plate takes presses in the gaps between the cells as well.
    back->raycastTarget = true;
    auto* panel = list->AddComponent<engine::UIPanel>();
    panel->clipping = engine::UIPanel::Clipping::Clip;
    // Matches the size of the list node. If one changes without the other, rows are cut too early
    // or show outside the list.
    panel->baseClipRegion = engine::Vector4(0, 0, width, kViewHeight);
    // Anchor and pivot are both at the top centre, so the content grows downwards when its height
    // is raised. It starts at the height of one row.
    engine::RectTransform* content = UIFactory::NewNode("Content", list->transform(), {{0.5f, 1}, {0.5f, 1}, {}, {width, kRowHeight}, {0.5f, 1}});
    auto* scroll = list->AddComponent<engine::ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    scroll->movementType = engine::ScrollRect::MovementType::Elastic;
    // A child of the frame and not of the list, because it stands outside the clipped area: the
    // list ends at 490 and the bar begins at 508.
    engine::Scrollbar* bar = UIFactory::NewScrollbar("Bar", f, UIPlace::At({0.5f, 0.5f}, {width / 2 + 20, 10}, {24, kViewHeight}), true);
    scroll->verticalScrollbar = bar;

    // Half a row below the top edge, so the row's upper side lines up with the content's.
    engine::RectTransform* row = UIFactory::NewNode("Row", content->transform(), UIPlace::At({0.5f, 1}, {0, -kRowHeight / 2}, {width, kRowHeight}));
    auto* rowLinker = row->gameObject()->AddComponent<UI_SelectCountry_UILinker>();
    for (int c = 0; c < kFlagsPerRow; ++c) {
        // Centres the cells on the row: x is -375, -125, 125 and 375. Dividing by 2.0f matters,
        // since integer division would turn 1.5 into 1 and shift all cells to the right.
        const float x = kCellWidth * (static_cast<float>(c) - (kFlagsPerRow - 1) / 2.0f);
        engine::Toggle* toggle = UIFactory::NewToggle("Flag" + std::to_string(c + 1), row->transform(),
                                                      UIPlace::At({0.5f, 0.5f}, {x, 0}, {kCellWidth - 20, kRowHeight - 14}), "");
        // The whole cell is the box; the check mark is a plate behind the flag.
        if (engine::Graphic* box = toggle->targetGraphic.get()) {
            box->rectTransform()->Stretch();
            box->color = Color(0.2f, 0.23f, 0.3f, 1);
        }
        if (engine::Graphic* mark = toggle->graphic.get()) {
            // A frame of the selection colour round the chosen flag, the label still readable.
            mark->rectTransform()->Stretch(4, 4, 4, 4);
            mark->color = Color(UI_Setting::selectColor.r, UI_Setting::selectColor.g, UI_Setting::selectColor.b, 0.45f);
        }
        // Raised by 18 to leave room for the label: its lower edge is 18 below the cell's centre,
        // while the label's top is 22 below it.
        engine::Image* image = UIFactory::NewImage("Image", toggle->transform(), UIPlace::At({0.5f, 0.5f}, {0, 18}, {108, 72}));
        image->raycastTarget = false;
        engine::Text* label = toggle->GetComponentInChildren<engine::Text>(true);
        // Anchored along the whole bottom edge, so the size of (0, 40) set below means full cell
        // width and a height of 40. With the pivot at the bottom, the position of 6 is the gap
        // under the label.
        label->rectTransform()->SetAnchors({0, 0}, {1, 0});
        label->rectTransform()->SetPivot({0.5f, 0});
        label->rectTransform()->SetSizeDelta({0, 40});
        label->rectTransform()->SetAnchoredPosition({0, 6});
        label->alignment = engine::TextAnchor::MiddleCenter;
        label->fontSize = 24;
        // Image and label both let presses through, so the toggle reacts over the whole cell.
        label->raycastTarget = false;
        auto* cell = toggle->gameObject()->AddComponent<UI_SelectCountry_FlagUILinker>();
        cell->toggle = toggle;
        cell->image = image;
        cell->label = label;
        // Cell and row refer to each other, so either can be reached from the other.
        cell->uiLinker = rowLinker;
        rowLinker->flagUILinkers.emplace_back(cell);
        const engine::Ref<UI_SelectCountry_FlagUILinker> cellRef(cell);
        // Unlike the toggles of the settings screen, both on and off reach the handler, and the
        // cells join no group here. The cell is passed along to show which flag was pressed, and
        // is tested like the screen before use.
        toggle->onValueChanged.Add([self, cellRef](bool) { if (self && cellRef) self->UI_OnFlagClick(cellRef.get()); });
    }
    // Ties the list together: the clipping panel, the scroll view and the row used as base item.
    // The item height must equal the row's real height, so it takes the same constant.
    auto* helper = list->AddComponent<UIScrollViewHelper>();
    helper->uiPanel = panel;
    helper->uiScrollView = scroll;
    helper->itemBase = row->transform();
    helper->itemHeight = kRowHeight;
    screen->UI_scrollViewHelper = helper;
    // Activated only once the helper and all cells are connected, as in the settings screen.
    go->SetActive(true);
    return go;
}

}  // namespace

// Passes the builders as functions and does not call them, so registering draws no flags and needs
// no game data.
void RegisterSettingsScreenTemplates() {
    engine::Resources::RegisterTemplate(std::string(UI::ASSET_PATH) + "UI_Setting", BuildSetting);
    engine::Resources::RegisterTemplate(std::string(UI::ASSET_PATH) + "UI_SelectCountry", BuildSelectCountry);
}

}  // namespace content
