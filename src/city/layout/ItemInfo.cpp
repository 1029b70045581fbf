/*
 * Turns layout text into a list of prop records and back. Parse checks the name of a record, then
 * reads its two vectors through ReadVec, and stops at the first bad record, so a caller gets the
 * complete list or nothing. ToJson puts the outer text together by hand and leaves quoting,
 * escaping and number formatting to nlohmann.
 */
#include "city/layout/ItemInfo.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace city {

namespace {

using Json = nlohmann::json;

// Writes `out` only once all three axes have passed; on failure it is untouched and `error` names
// the key, and the axis if that is at fault.
bool ReadVec(const Json& object, const char* key, engine::Vec3& out, std::string& error) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_object()) {
        error = std::string("record without an object \"") + key + "\"";
        return false;
    }
    const char* axes[] = {"x", "y", "z"};
    float values[3] = {};
    for (int i = 0; i < 3; ++i) {
        const auto axis = it->find(axes[i]);
        if (axis == it->end() || !axis->is_number()) {
            error = std::string("\"") + key + "\" without a number \"" + axes[i] + "\"";
            return false;
        }
        values[i] = axis->get<float>();
        // Beyond a float's range the number reads as an infinity: a prop nowhere, which the
        // writer could not even write back.
        if (!std::isfinite(values[i])) {
            error = std::string("\"") + key + "\" with \"" + axes[i] + "\" out of range";
            return false;
        }
    }
    out = {values[0], values[1], values[2]};
    return true;
}

Json WriteVec(engine::Vec3 v) {
    Json out = Json::object();
    out["x"] = v.x;
    out["y"] = v.y;
    out["z"] = v.z;
    return out;
}

}  // namespace

std::optional<ItemInfos> ItemInfos::Parse(std::string_view text, std::string* error) {
    std::string problem;
    // With exceptions switched off, a syntax error comes back as a discarded value instead of a
    // throw.
    const Json root = Json::parse(text, nullptr, false);
    ItemInfos infos;
    if (root.is_discarded()) {
        problem = "not JSON";
    } else if (!root.is_object() || !root.contains("list") || !root["list"].is_array()) {
        problem = "no array \"list\"";
    } else {
        for (const Json& record : root["list"]) {
            ItemInfo info;
            if (!record.is_object() || !record.contains("name") || !record["name"].is_string()) {
                problem = "record without a text \"name\"";
                break;
            }
            info.name = record["name"].get<std::string>();
            // The || stops at the first vector that fails, so `problem` describes that one and is
            // not overwritten by the next.
            if (!ReadVec(record, "pos", info.pos, problem) || !ReadVec(record, "eulerAngles", info.eulerAngles, problem)) {
                break;
            }
            infos.list.push_back(std::move(info));
        }
    }
    // An empty `problem` is the mark of success. A new failing branch above must set it, since a
    // bare break would return a shortened list as if it were whole.
    if (!problem.empty()) {
        if (error) *error = problem;
        return std::nullopt;
    }
    return infos;
}

std::string ItemInfos::ToJson() const {
    // nlohmann's default object sorts keys; the file keeps name, pos, eulerAngles in that order.
    std::string out = "{\"list\":[";
    for (size_t i = 0; i < list.size(); ++i) {
        const ItemInfo& info = list[i];
        if (i) out += ',';
        out += "{\"name\":" + Json(info.name).dump() + ",\"pos\":" + WriteVec(info.pos).dump() +
               ",\"eulerAngles\":" + WriteVec(info.eulerAngles).dump() + "}";
    }
    out += "]}";
    return out;
}

}  // namespace city
