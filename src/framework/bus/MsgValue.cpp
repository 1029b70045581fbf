/*
 * Names the type of a message argument for error lines, using the type recorded beside a pointer
 * or an enum.
 */
#include "framework/bus/MsgValue.h"

#include "engine/template/TypeName.h"

namespace framework {

std::string MsgValue::Describe() const {
    switch (GetKind()) {
        case Kind::Int: return "Int";
        case Kind::Long: return "Long";
        case Kind::Float: return "Float";
        case Kind::Double: return "Double";
        case Kind::Bool: return "Bool";
        case Kind::Text: return "Text";
        case Kind::Vector3: return "Vector3";
        case Kind::Vector2: return "Vector2";
        case Kind::Object: {
            const auto& ref = *Get<ObjectRef>();
            // Only a bare nullptr has no recorded type; a null pointer of a known type still
            // prints that type.
            if (!ref.type) return "Object<nullptr>";
            // typeid drops the const of the pointee, so the stored flag puts it back.
            return std::string("Object<") + (ref.isConst ? "const " : "") + engine::Demangle(ref.type->name()) + ">";
        }
        case Kind::Enum: return "Enum<" + engine::Demangle(Get<EnumRef>()->type->name()) + ">";
    }
    return "Unknown";
}

}  // namespace framework
