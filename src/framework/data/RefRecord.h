#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/Log.h"
#include "engine/Singleton.h"
#include "framework/data/RefBase.h"
#include "framework/data/RefMap.h"

namespace framework {

// The records of one record class, kept in a singleton so that a test can start from empty
// tables; the game fills them once at start-up and only reads them afterwards.
template <class Record>
class RefCache : public engine::Singleton<RefCache<Record>> {
public:
    RefMap<typename Record::KeyType, Record> map;
};

// The table name of a record class: its name without "Ref", in lower case ("RefWindTrail" is
// read from "windtrail").
std::string TableNameOf(std::string_view className);

// Common part of every record class. Derived names itself in kClassName and its key column in
// kKeyName:
//
//     class RefUnits : public RefRecord<RefUnits, int32_t> {
//     public:
//         static constexpr std::string_view kClassName = "RefUnits";
//         static constexpr std::string_view kKeyName = "UnitsID";
//         ...
//     };
//
//     if (const RefUnits* row = RefUnits::GetRef(3)) use(row->Part);
template <class Derived, class Key>
class RefRecord : public RefBase {
public:
    using KeyType = Key;
    using Map = RefMap<Key, Derived>;

    // Every record of the table, in table order.
    static const Map& cacheMap() { return RefCache<Derived>::Instance().map; }

    // The record stored under the key; nullptr, with the error "error <class> key:<key>",
    // when there is none.
    static const Derived* GetRef(const Key& key) {
        const Derived* record = cacheMap().Find(key);
        if (!record) engine::Log::Error("error " + std::string(Derived::kClassName) + " key:" + KeyText(key));
        return record;
    }

    static std::string TableName() { return TableNameOf(Derived::kClassName); }

    std::string_view GetFirstKeyName() const override { return Derived::kKeyName; }
    std::string_view RefName() const override { return Derived::kClassName; }

private:
    static std::string KeyText(const Key& key) {
        if constexpr (std::is_arithmetic_v<Key>) {
            return std::to_string(key);
        } else {
            return std::string(key);
        }
    }
};

}  // namespace framework
