/*
 * Reads a circuit file into a TrackDefinition and holds the two-way table between surface names
 * and ground layers. FromJson carries on after a problem it reports: the message goes into errors,
 * and the value falls back to a default or the bad point or zone is dropped. The caller therefore
 * gets a definition back even from a broken file and has to look at errors to tell. Zones and the
 * run-off go through SurfaceLayer, so a file gives surfaces by name, not by number. The points are
 * checked as a whole once they have been read.
 */
#include "content/tracks/TrackDefinition.h"
#include "content/tracks/TrackLayers.h"
#include "engine/core/LayerMask.h"

#include <fmt/format.h>

#include <cmath>

// The match is exact, including case: "grass" gives -1, and FromJson reports that as an unknown
// surface.
int TrackLayers::SurfaceLayer(const std::string& name) {
    if (name == "Normal") return Normal;
    if (name == "NormalDirt") return NormalDirt;
    if (name == "Curb") return Curb;
    if (name == "Dirt") return Dirt;
    if (name == "Grass") return Grass;
    return -1;
}

const char* TrackLayers::SurfaceName(int layer) {
    switch (layer) {
        case Normal: return "Normal";
        case NormalDirt: return "NormalDirt";
        case Curb: return "Curb";
        case Dirt: return "Dirt";
        case Grass: return "Grass";
        default: return "";
    }
}

void TrackLayers::RegisterNames() {
    engine::LayerMask::SetLayerName(RespawnImmunity, "RespawnImmunity");
    engine::LayerMask::SetLayerName(Motorbike, "Motorbike");
    engine::LayerMask::SetLayerName(RoadLimit, "RoadLimit");
    for (int layer : {Normal, NormalDirt, Curb, Dirt, Grass}) engine::LayerMask::SetLayerName(layer, SurfaceName(layer));
    engine::LayerMask::SetLayerName(FinishLine, "FinishLine");
    engine::LayerMask::SetLayerName(TutorialFinish, "TutorialFinish");
}

namespace {

// A missing key is normal and gives the default silently; only a value of the wrong kind is
// reported. `where` opens the message, so the reader of the log knows which circuit it concerns.
float Num(const engine::Json& j, const char* key, float def, std::vector<std::string>& errors, const std::string& where) {
    if (!j.contains(key)) return def;
    if (!j[key].is_number()) {
        errors.push_back(fmt::format("{}: \"{}\" is not a number", where, key));
        return def;
    }
    return j[key].get<float>();
}

// A number stored in an int field: a value beyond int (or not finite) keeps the default.
int Whole(const engine::Json& j, const char* key, int def, std::vector<std::string>& errors, const std::string& where) {
    const float v = Num(j, key, static_cast<float>(def), errors, where);
    // Checked before the cast because converting a float beyond int's range is undefined. The
    // upper bound is exclusive, since 2147483648 is one more than the largest int. The test is
    // negated so that a NaN, which fails both comparisons, is refused too. Fractions are cut off:
    // 70.9 becomes 70.
    if (!(v >= -2147483648.0f && v < 2147483648.0f)) {
        errors.push_back(fmt::format("{}: \"{}\" is out of range", where, key));
        return def;
    }
    return static_cast<int>(v);
}

// A text field; a value of another kind keeps the default (reading it as a text would throw).
std::string Text(const engine::Json& j, const char* key, const std::string& def, std::vector<std::string>& errors,
                 const std::string& where) {
    if (!j.contains(key)) return def;
    if (!j[key].is_string()) {
        errors.push_back(fmt::format("{}: \"{}\" is not a text", where, key));
        return def;
    }
    return j[key].get<std::string>();
}

}  // namespace

TrackDefinition TrackDefinition::FromJson(const engine::Json& j, std::vector<std::string>& errors) {
    TrackDefinition t;
    if (!j.is_object()) {
        errors.push_back("track file is not a JSON object");
        return t;
    }
    t.name = Text(j, "name", std::string(), errors, "track");
    if (t.name.empty()) errors.push_back("track has no name");
    // Later messages start with the track's name, or with "track" when there is none.
    const std::string where = t.name.empty() ? std::string("track") : t.name;
    t.character = Text(j, "character", std::string(), errors, where);
    t.mapID = Whole(j, "mapID", 0, errors, where);
    t.width = Num(j, "width", t.width, errors, where);
    t.startWidth = Num(j, "startWidth", t.startWidth, errors, where);
    t.lineSpacing = Num(j, "lineSpacing", t.lineSpacing, errors, where);
    t.runoff = Num(j, "runoff", t.runoff, errors, where);
    t.kerbWidth = Num(j, "kerbWidth", t.kerbWidth, errors, where);
    t.kerbRadius = Num(j, "kerbRadius", t.kerbRadius, errors, where);
    t.wallHeight = Num(j, "wallHeight", t.wallHeight, errors, where);
    t.startDistance = Num(j, "startDistance", t.startDistance, errors, where);
    if (j.contains("runoffSurface")) {
        int layer = j["runoffSurface"].is_string() ? TrackLayers::SurfaceLayer(j["runoffSurface"].get<std::string>()) : -1;
        // Curb is refused as a run-off surface, though a zone may use it. On an error the default
        // run-off layer stays.
        if (layer < 0 || layer == TrackLayers::Curb)
            errors.push_back(where + ": unknown runoffSurface");
        else
            t.runoffLayer = layer;
    }
    // The spacing goes back to its default rather than to the nearest limit: 20 becomes 12.5, not
    // 15. The width below is raised to its limit instead, so 5 becomes 8.
    if (t.lineSpacing < 10 || t.lineSpacing > 15) {
        errors.push_back(fmt::format("{}: lineSpacing {} outside 10..15 m", where, t.lineSpacing));
        t.lineSpacing = 12.5f;
    }
    if (t.width < 8) {
        errors.push_back(fmt::format("{}: width {} under 8 m", where, t.width));
        t.width = 8;
    }
    if (j.contains("points") && j["points"].is_array()) {
        for (const auto& p : j["points"]) {
            ControlPoint c;
            // The short form [x, z] leaves width at -1, meaning the track's own, and bank and
            // height at 0. An object can set all five, and a coordinate it omits is 0.
            if (p.is_array() && p.size() >= 2 && p[0].is_number() && p[1].is_number()) {
                c.x = p[0].get<float>();
                c.z = p[1].get<float>();
            } else if (p.is_object()) {
                c.x = Num(p, "x", 0, errors, where);
                c.z = Num(p, "z", 0, errors, where);
                c.width = Num(p, "width", -1, errors, where);
                c.bank = Num(p, "bank", 0, errors, where);
                c.height = Num(p, "height", 0, errors, where);
            } else {
                errors.push_back(where + ": a control point is neither [x, z] nor an object");
                continue;
            }
            t.points.push_back(c);
        }
    }
    // The road is laid half a metre at a time along the lap, so a lap beyond any circuit's length (or a
    // number too large for a float) is a damaged file: its points are not used.
    double lap = 0;
    bool finite = true;
    for (std::size_t i = 0; i < t.points.size(); ++i) {
        const ControlPoint& a = t.points[i];
        // The remainder pairs the last point with the first, so the closing stretch counts towards
        // the lap.
        const ControlPoint& b = t.points[(i + 1) % t.points.size()];
        finite = finite && std::isfinite(a.x) && std::isfinite(a.z) && std::isfinite(a.height) && std::isfinite(a.width) &&
                 std::isfinite(a.bank);
        lap += std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.z) - a.z,
                          static_cast<double>(b.height) - a.height);
    }
    // Written as a negated <= so that a NaN lap is refused as well. At the limit of 100,000 m,
    // half-metre steps already mean about 200,000 samples.
    if (!finite || !(lap <= MaxLapLength)) {
        errors.push_back(fmt::format("{}: the control points make a lap of {:.0f} m, beyond {:.0f} m; none is used", where,
                                     lap, MaxLapLength));
        t.points.clear();
    }
    // Also true after the points were cleared above, so an overlong lap is reported with both
    // messages.
    if (t.points.size() < 4) errors.push_back(where + ": a circuit needs at least 4 control points");
    if (j.contains("zones") && j["zones"].is_array()) {
        for (const auto& z : j["zones"]) {
            if (!z.is_object()) {
                errors.push_back(where + ": a zone is not an object");
                continue;
            }
            Zone zone;
            zone.from = Num(z, "from", 0, errors, where);
            zone.to = Num(z, "to", 0, errors, where);
            zone.where = Text(z, "where", "both", errors, where);
            // A zone without a surface ends up at -1 like a misspelt one, because there is no
            // default surface. Such a zone is left out whole.
            zone.layer = TrackLayers::SurfaceLayer(Text(z, "surface", std::string(), errors, where));
            if (zone.layer < 0) {
                errors.push_back(where + ": zone with an unknown surface");
                continue;
            }
            if (zone.where != "road" && zone.where != "left" && zone.where != "right" && zone.where != "both") {
                errors.push_back(where + ": zone \"where\" must be road, left, right or both");
                continue;
            }
            t.zones.push_back(zone);
        }
    }
    if (j.contains("tutorial") && j["tutorial"].is_object()) {
        const auto& tu = j["tutorial"];
        // The presence of the object switches the tutorial on, even if it is empty. Entries of
        // mapTypes that are not texts are passed over without a message.
        t.tutorial.enabled = true;
        if (tu.contains("mapTypes") && tu["mapTypes"].is_array())
            for (const auto& m : tu["mapTypes"])
                if (m.is_string()) t.tutorial.mapTypes.push_back(m.get<std::string>());
        t.tutorial.finishLine = Whole(tu, "finishLine", 70, errors, where);
        t.tutorial.brakeLine = Whole(tu, "brakeLine", -1, errors, where);
    }
    for (const auto& e : errors) engine::Debug::LogError("[Track] " + e);
    return t;
}
