/*
 * Holds one table of sprites by name for each run and answers lookups from it; an unregistered
 * name gives a placeholder sprite that carries the name.
 */
#include "lobby/Pictures.h"

#include "engine/core/PerRun.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

#include <map>

namespace {

using PictureTable = std::map<std::string, std::shared_ptr<engine::Sprite>>;

// Pictures are made with a run's content, so a new run starts with none.
PictureTable& Table() {
    static engine::PerRun<PictureTable> table;
    return table.get();
}

}  // namespace

// Registering a name again replaces its picture; images already showing the old sprite keep it.
void Pictures::Register(const std::string& name, std::shared_ptr<engine::Sprite> sprite) { Table()[name] = std::move(sprite); }

bool Pictures::Has(const std::string& name) { return Table().count(name) > 0; }

std::shared_ptr<engine::Sprite> Pictures::Find(const std::string* name) {
    if (!name) return nullptr;
    auto it = Table().find(*name);
    if (it != Table().end()) return it->second;
    // The placeholder is not stored, so Has stays false and a later Register still takes effect.
    return std::make_shared<engine::Sprite>(*name, nullptr, engine::Rect{});
}

void Pictures::Show(engine::Image* image, const std::string* name) {
    if (image) image->sprite = Find(name);
}
