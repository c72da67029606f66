#pragma once
// Catalogue records of the shop: one record per bike, rider, suit and helmet. The record lives in
// the catalogue arrays of the GameData asset; the item's scene objects (template and display models)
// are named by resource path.
#include "engine/scene/Resources.h"

#include <string>

class RiderController;

class CatalogItemData {
public:
    enum class Platform : int { Android = 0, iOS = 1, All = 100 };

    virtual ~CatalogItemData() = default;

    Platform platform = Platform::All;
    std::string name;
    int ID = -1;    // identity in saved data
    int GID = -1;   // group (model family)
    int CID = -1;   // colour within the group
    int level = 1;
    std::string model, modelLOD1, modelLOD2;  // display models (template paths)
    std::string template_;                    // the object copied to make the item in a scene
    std::string preshotSpriteName;
    std::string class_;
    std::string companyName, modelName, colorName;
    int year = 0;  // 0 = none
    std::string contents1, contents2;
    bool newProduct = false, hitProduct = false, advertise = false, free = false;
    int coin = 0;
    int oil = 0;

    // Company, year (when not 0), model and colour, joined by single blanks, empty parts left out.
    std::string fullName() const;
    // The same without the colour.
    std::string companyModelName() const;

    // Applies the fields present in `json`; `where` names the record in log lines.
    virtual void Deserialize(const engine::Json& json, const std::string& where);
};

class RiderData : public CatalogItemData {
public:
    RiderController* controller = nullptr;  // the rider model on the template, bound when it is built
    std::string playerShader;               // shader given to the player's own suit and helmet
    void Deserialize(const engine::Json& json, const std::string& where) override;
};

class SuitData : public CatalogItemData {};
class HelmetData : public CatalogItemData {};

// The same description as a plain record without a template of its own.
class GameNonObjectData {
public:
    std::string name;
    int ID = -1;
    int level = 1;
    std::string model, template_;
    std::string preshotSpriteName;
    std::string class_;
    std::string companyName;
    int year = 0;
    std::string modelName, colorName;
    std::string contents1, contents2;
    bool newProduct = false, hitProduct = false, advertise = false;
    int coin = 0;
    int oil = 0;

    std::string fullName() const;
    std::string companyModelName() const;
};
