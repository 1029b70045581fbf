#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec3.h"

namespace city {

// One prop of a layout: the template to take from the pool folder "Item", and the world pose
// it was authored at.
struct ItemInfo {
    std::string name;
    engine::Vec3 pos;
    engine::Vec3 eulerAngles;
};

// A layout file: {"list": [{"name": ..., "pos": {"x","y","z"}, "eulerAngles": {"x","y","z"}}, ...]}
// in authoring order, which is also the order props are created in.
struct ItemInfos {
    std::vector<ItemInfo> list;

    // Nothing on malformed text; `error` (if given) then says what is wrong.
    static std::optional<ItemInfos> Parse(std::string_view text, std::string* error = nullptr);
    std::string ToJson() const;
};

}  // namespace city
