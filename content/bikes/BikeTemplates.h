#pragma once
// The bike templates: one per bike model of the catalogue, at the record's template path
// ("Prefab/Motorbike/<name>": the bike with its tuning) and model path ("Prefab/Motorbike/Model/<name>":
// the visible and collision model, built from primitives and painted in the bike's colours).
#include "engine/math/Color.h"

#include <string>
#include <vector>

class BikeTemplates {
public:
    // The authored tuning of one bike model.
    struct Tuning {
        std::string name;        // the catalogue record's name
        std::string type;        // sound set: "Scooter", "Sport", ...
        bool CVT = false;
        float wheelBase = 1.4f;  // metres between the wheel contacts
        float wheelRadius = 0.31f;
        float bodyHeight = 0.6f;
        engine::Color paint, trim;
    };

    static constexpr const char* TEMPLATE_PATH_PREFIX = "Prefab/Motorbike/";
    static constexpr const char* MODEL_PATH_PREFIX = "Prefab/Motorbike/Model/";

    static const std::vector<Tuning>& Tunings();
    static const Tuning* Find(const std::string& name);
    static std::string TemplatePath(const std::string& name) { return TEMPLATE_PATH_PREFIX + name; }
    static std::string ModelPath(const std::string& name) { return MODEL_PATH_PREFIX + name; }
    // Registers every bike and model template (once; later calls do nothing).
    static void RegisterAll();
};
