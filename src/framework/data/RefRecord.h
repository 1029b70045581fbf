#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "engine/Log.h"
#include "engine/Singleton.h"
#include "framework/data/OrderedMap.h"
#include "framework/data/RefBase.h"

namespace framework {

// The records of one record class, kept in a singleton so that a test can start from empty
// tables; the game fills them once at start-up and only reads them afterwards.
template <class Record>
class RefCache : public engine::Singleton<RefCache<Record>> {
public:
    OrderedMap<typename Record::KeyType, Record> map;
};

// The table name of a record class: its name without "Ref", in lower case ("RefWindTrail" is
// read from "windtrail").
std::string TableNameOf(std::string_view className);

// One column of a record class's table: the column's name and the field its cell fills. The
// field's type chooses how the cell is read (RefBase::ReadField).
template <class Record, class Field>
struct Column {
    std::string_view name;
    Field Record::*field;
};

template <class Record, class Field>
Column(std::string_view, Field Record::*) -> Column<Record, Field>;

// Common part of every record class. Derived names itself in kClassName and its key column in
// kKeyName, and reads its row through a table of its columns:
//
//     class RefUnits : public RefRecord<RefUnits, int32_t> {
//     public:
//         static constexpr std::string_view kClassName = "RefUnits";
//         static constexpr std::string_view kKeyName = "UnitsID";
//         int32_t UnitsID = 0;
//         std::string Part;
//         void LoadByLine(const TableRow& value, int rowLine) override;
//     };
//
//     void RefUnits::LoadByLine(const TableRow& value, int rowLine) {
//         static constexpr std::tuple kColumns{
//             Column{"UnitsID", &RefUnits::UnitsID},
//             Column{"Part", &RefUnits::Part},
//         };
//         ReadColumns(value, rowLine, kColumns);
//     }
//
//     if (const RefUnits* row = RefUnits::GetRef(3)) use(row->Part);
template <class Derived, class Key>
class RefRecord : public RefBase {
public:
    using KeyType = Key;
    using Map = OrderedMap<Key, Derived>;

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

protected:
    // Starts reading the row, then fills every field from its column's cell in the order the
    // columns are listed, which is the order their errors are logged in.
    template <class... Fields>
    void ReadColumns(const TableRow& value, int rowLine, const std::tuple<Column<Derived, Fields>...>& columns) {
        RefBase::LoadByLine(value, rowLine);
        std::apply([this](const auto&... column) { (ReadColumn(column), ...); }, columns);
    }

private:
    template <class Field>
    void ReadColumn(const Column<Derived, Field>& column) {
        static_cast<Derived&>(*this).*column.field = ReadField<Field>(column.name);
    }

    static std::string KeyText(const Key& key) {
        if constexpr (std::is_arithmetic_v<Key>) {
            return std::to_string(key);
        } else {
            return std::string(key);
        }
    }
};

}  // namespace framework
