#pragma once

namespace city {

// The kind of one breakable part of a prop; decides how it breaks up and how its reset counts.
enum class SceneItemType : int { Box = 0, House = 1, BoxSlice = 2, Common = 3, BigHouse = 4 };

// Layers the prop templates use for parts that behave differently while absorbed.
inline constexpr int kPeopleLayer = 6;
inline constexpr int kHouseDebrisLayer = 7;
inline constexpr int kSliceLayer = 8;

}  // namespace city
