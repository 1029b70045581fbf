// Item layouts (the city's and the arena's prop lists): the reader, and the writer's text read
// back, which must give the same props.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "city/layout/ItemInfo.h"
#include "engine/Log.h"

namespace {

bool SameItemFuzzProps(const city::ItemInfos& a, const city::ItemInfos& b) {
    if (a.list.size() != b.list.size()) return false;
    for (size_t i = 0; i < a.list.size(); ++i) {
        const city::ItemInfo& x = a.list[i];
        const city::ItemInfo& y = b.list[i];
        if (x.name != y.name || !(x.pos == y.pos) || !(x.eulerAngles == y.eulerAngles)) return false;
    }
    return true;
}

bool PrepareItemLayoutFuzz() {
    engine::Log::Instance().ClearSinks();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = PrepareItemLayoutFuzz();
    (void)ready;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<city::ItemInfos> layout = city::ItemInfos::Parse(text, &error);
    if (!layout) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    const std::optional<city::ItemInfos> again = city::ItemInfos::Parse(layout->ToJson());
    if (!again || !SameItemFuzzProps(*layout, *again)) std::abort();
    return 0;
}
