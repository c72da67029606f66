/*
 * Loads the sound table, finds items by ID and plays them on reusable objects. Table data flows
 * from LoadTable through Deserialize into categorys and items, and OnInstance then links each
 * counted item to its category. The Play overloads and PlayFadeIn settle volume, pitch and fade,
 * then go through Start, which takes an object from the pool or makes one and returns a handle to
 * it. ReturnToPool puts the object back for a later Start.
 */
#include "foundation/AudioController.h"

#include "foundation/AudioObject.h"
#include "foundation/SceneObjectTool.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

#include <algorithm>

using engine::Json;

namespace {

// A missing or null key leaves out as it was, so the defaults in the structs stand. A value of the
// wrong type throws, and LoadTable catches that.
template <class T>
void read(const Json& j, const char* key, T& out) {
    if (auto it = j.find(key); it != j.end() && !it->is_null()) out = it->get<T>();
}

}  // namespace

// A list can hold null entries for clips that were not given, so its size alone does not tell
// whether anything can be played.
bool AudioController::Item::hasClips() const {
    return std::any_of(clips.begin(), clips.end(), [](const auto& c) { return c != nullptr; });
}

void AudioController::Item::Deserialize(const Json& j) {
    read(j, "categoryID", categoryID);
    read(j, "ID", ID);
    read(j, "volume", volume);
    read(j, "minVolume", minVolume);
    read(j, "maxVolume", maxVolume);
    read(j, "pitch", pitch);
    read(j, "minPitch", minPitch);
    read(j, "maxPitch", maxPitch);
    // Must follow the reads of minVolume and maxVolume. With only minVolume 0.2 given, maxVolume
    // keeps its default 1 and the span becomes 0.8; with none of the three keys the default span
    // stays.
    if (j.contains("diffVolume")) read(j, "diffVolume", diffVolume);
    else if (j.contains("minVolume") || j.contains("maxVolume")) diffVolume = maxVolume - minVolume;
    if (j.contains("diffPitch")) read(j, "diffPitch", diffPitch);
    else if (j.contains("minPitch") || j.contains("maxPitch")) diffPitch = maxPitch - minPitch;
    read(j, "fadeIn", fadeIn);
    read(j, "fadeInTime", fadeInTime);
    read(j, "loop", loop);
    read(j, "show", show);
    if (auto it = j.find("pickClipMode"); it != j.end()) {
        if (it->is_string()) {
            if (*it == "Random") pickClipMode = PickClipMode::Random;
            else if (*it == "Sequence") pickClipMode = PickClipMode::Sequence;
            else engine::Debug::LogWarning("[AudioController] item \"" + ID + "\": unknown pickClipMode " + it->dump());
        } else if (it->is_number_integer()) {
            // As a number, 1 means Random and every other integer means Sequence.
            pickClipMode = it->get<int>() == 1 ? PickClipMode::Random : PickClipMode::Sequence;
        }
    }
    if (auto it = j.find("clips"); it != j.end() && it->is_array()) {
        clips.clear();
        // An empty or non-string entry becomes null instead of being dropped, so later clips keep
        // their index.
        for (const Json& c : *it)
            clips.push_back(c.is_string() && !c.get<std::string>().empty() ? engine::AudioClip::Load(c.get<std::string>())
                                                                          : nullptr);
    }
}

AudioController::AudioController() : _pools(DEFAULT_POOL_SIZE), _poolCount(DEFAULT_POOL_SIZE) {}

AudioController* AudioController::instance() {
    // The handle is tested on each call, so a manager that is no longer live is replaced on the
    // next request.
    if (!_instance.get()) _instance = NewInstance(ASSET_PATH, true);
    return _instance.get();
}

void AudioController::AllocInstance(AudioController* instance) {
    if (!instance || !instance->alive()) return;
    // Registered before OnInstance runs, so a call to instance() made during it finds this manager
    // instead of making a second one.
    _instance = instance;
    instance->OnInstance();
    SceneObjectTool::KeepAcrossScenes(instance->gameObject());
}

void AudioController::OnInstance() {
    SingletonService<AudioController>::OnInstance();
    // A manager made without its template still gets the shipped table.
    if (items.empty() && categorys.empty()) LoadTable(ASSET_PATH);
    // itemCount is public and may exceed the list, so the smaller of the two bounds every index.
    // Items beyond it are neither linked nor checked.
    const int count = std::min(itemCount, static_cast<int>(items.size()));
    // If two categories share an ID, the later one wins, since its pass overwrites the link.
    for (Category& category : categorys)
        for (int i = 0; i < count; ++i)
            if (items[static_cast<size_t>(i)].categoryID == category.ID) items[static_cast<size_t>(i)].category = &category;
    for (int i = 0; i < count; ++i) {
        const Item& item = items[static_cast<size_t>(i)];
        if (!item.category)
            engine::Debug::LogWarning("[AudioController] item \"" + item.ID + "\" names no known category \"" +
                                      item.categoryID + "\"; it plays at category volume 1");
    }
}

bool AudioController::LoadTable(const std::string& path) {
    Json json = engine::Resources::ReadJson(path);
    if (!json.is_object()) {
        engine::Debug::LogError("[AudioController] no sound table at " + path);
        return false;
    }
    // A throw is turned into a logged false, but nothing is rolled back: entries read before the
    // bad value remain.
    try {
        Deserialize(json);
    } catch (const std::exception& e) {
        engine::Debug::LogError("[AudioController] the sound table at " + path + " holds a bad value: " + e.what());
        return false;
    }
    return true;
}

// Each list is replaced only when its key holds an array; otherwise the present one is kept.
// Category links are not made here but in OnInstance, so a table read after that needs its items
// linked again.
void AudioController::Deserialize(const Json& json) {
    if (auto it = json.find("categorys"); it != json.end() && it->is_array()) {
        categorys.clear();
        for (const Json& c : *it) {
            Category category;
            read(c, "ID", category.ID);
            read(c, "volume", category.volume);
            categorys.push_back(category);
        }
    }
    if (auto it = json.find("items"); it != json.end() && it->is_array()) {
        items.clear();
        for (const Json& j : *it) {
            Item item;
            item.Deserialize(j);
            items.push_back(std::move(item));
        }
        itemCount = static_cast<int>(items.size());
    }
    // Comes after the items so that it is clamped against the new list: with 3 items, 10 becomes 3
    // and -1 becomes 0. Without the key, all items read count.
    if (auto it = json.find("itemCount"); it != json.end() && it->is_number_integer())
        itemCount = std::clamp(it->get<int>(), 0, static_cast<int>(items.size()));
}

// The pointer leads into the items vector, so it must not be kept across a reload or anything else
// that resizes the list.
AudioController::Item* AudioController::IDToBaseItem(const std::string& ID) {
    const int count = std::min(itemCount, static_cast<int>(items.size()));
    for (int i = 0; i < count; ++i)
        if (items[static_cast<size_t>(i)].ID == ID) return &items[static_cast<size_t>(i)];
    return nullptr;
}

AudioHandle AudioController::Play(const std::string& ID, engine::Transform* parent) {
    Item* item = IDToBaseItem(ID);
    if (!item) {
        engine::Debug::LogWarning("[AudioController] unknown audio ID \"" + ID + "\"");
        return {};
    }
    return Play(item, parent);
}

AudioHandle AudioController::Play(const std::string& ID, engine::Transform* parent, float volume, float pitch) {
    Item* item = IDToBaseItem(ID);
    if (!item) {
        engine::Debug::LogWarning("[AudioController] unknown audio ID \"" + ID + "\"");
        return {};
    }
    return Play(item, parent, volume, pitch);
}

AudioHandle AudioController::Play(Item* item, engine::Transform* parent) {
    if (!item) return {};
    return Start(item, parent, item->volume, item->pitch, item->fadeIn, item->fadeInTime);
}

AudioHandle AudioController::Play(Item* item, engine::Transform* parent, float volume, float pitch) {
    if (!item) return {};
    // The caller's volume and pitch replace the item's defaults, while the fade still comes from
    // the item.
    return Start(item, parent, volume, pitch, item->fadeIn, item->fadeInTime);
}

AudioHandle AudioController::PlayFadeIn(const std::string& ID, engine::Transform* parent, float fadeInTime) {
    Item* item = IDToBaseItem(ID);
    if (!item) {
        engine::Debug::LogWarning("[AudioController] unknown audio ID \"" + ID + "\"");
        return {};
    }
    return Start(item, parent, item->volume, item->pitch, true, fadeInTime);
}

AudioHandle AudioController::Start(Item* item, engine::Transform* parent, float volume, float pitch, bool fadeIn,
                                   float fadeInTime) {
    // Checked before the pool is touched, so an item that cannot sound uses up no object.
    if (!item->hasClips()) {
        engine::Debug::LogWarning("[AudioController] item \"" + item->ID + "\" has no clips");
        return {};
    }
    // Written as a negated comparison so that NaN is refused along with zero and negative times.
    if (fadeIn && !(fadeInTime > 0.0f)) {
        engine::Debug::LogWarning(fmt::format("[AudioController] fade-in time {} for \"{}\" is not above 0; played without fade",
                                              fadeInTime, item->ID));
        fadeIn = false;
    }
    AudioObject* object = TakeFromPool();
    if (!object) return {};
    object->Play(this, item, parent, volume, pitch, fadeIn, fadeInTime);
    // Objects are reused for later sounds, so the handle carries the serial as well as the
    // pointer. It is read after Play has set the object up.
    return AudioHandle(object, object->serial());
}

AudioObject* AudioController::TakeFromPool() {
    for (auto& slot : _pools)
        if (AudioObject* o = slot.get()) {
            // Emptying the slot hands the object over: it cannot be given out twice and the slot
            // is free for a return. Slots whose object was destroyed read as null and are passed
            // over.
            slot.reset();
            return o;
        }
    return NewAudioObject();
}

AudioObject* AudioController::NewAudioObject() {
    if (AudioObject* base = baseAudioObject.get())
        if (auto* clone = SceneObjectTool::Instantiate<AudioObject>(base->gameObject(), true)) {
            clone->gameObject()->SetActive(true);
            return clone;
        }
    // Reached without a template, or when cloning it gave nothing.
    auto* go = engine::GameObject::Create("AudioObject");
    go->AddComponent<engine::AudioSource>()->SetSpatialBlend(1.0f);
    return go->AddComponent<AudioObject>();
}

int AudioController::pooledObjectCount() const {
    return static_cast<int>(std::count_if(_pools.begin(), _pools.end(), [](const auto& s) { return s.get() != nullptr; }));
}

void AudioController::ReturnToPool(AudioObject* object) {
    if (!object || !object->alive()) return;
    // The first free slot is used, including one whose object has since been destroyed.
    for (auto& slot : _pools)
        if (!slot.get()) {
            slot = object;
            return;
        }
    // All slots are taken, so the pool grows by a block: from 30 to 35, with the object at index
    // 30 and 31 to 34 left empty. _poolCount has to stay equal to the vector's size, because the
    // old count serves as the index.
    const int old = _poolCount;
    _poolCount += DEFAULT_POOL_BLOCK_SIZE;
    _pools.resize(static_cast<size_t>(_poolCount));
    _pools[static_cast<size_t>(old)] = object;
}

void AudioController::OnApplicationPause(bool pause) { applicationPause = pause; }
