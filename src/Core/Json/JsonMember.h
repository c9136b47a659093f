#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Core/Json/JsonConverters.h"
#include "Core/Json/JsonFwd.h"

namespace ViviruZI::inline Core {

/// One row of a record's table: a key, the field behind it and, optionally, a converter for this field alone.
template <class Record>
class JsonMember {
public:
    template <class Field, class Converter = JsonConverter<Field>>
    JsonMember(std::string_view key, Field Record::* field, Converter = {})
        : _key(key),
          _field(reinterpret_cast<AnyField>(field)),
          _read(&ReadField<Field, Converter>),
          _write(&WriteField<Field, Converter>)
    {
    }

    void Read(const JsonValue& object, Record& record) const
    {
        const JsonValue* value = object.FindIgnoreCase(_key);
        if (!value || value->IsNull()) {
            return;
        }
        try {
            _read(*value, record, _field);
        } catch (JsonError& error) {
            error.EncloseInMember(_key);
            throw;
        }
    }

    void Write(const Record& record, JsonObject& object) const { object.emplace_back(_key, _write(record, _field)); }

private:
    /// A pointer to a member survives the cast to another member type and back, which lets all rows share one type.
    using AnyField = char Record::*;

    template <class Field, class Converter>
    static void ReadField(const JsonValue& value, Record& record, AnyField field)
    {
        record.*reinterpret_cast<Field Record::*>(field) = Converter::ReadJson(value);
    }

    template <class Field, class Converter>
    static JsonValue WriteField(const Record& record, AnyField field)
    {
        const Field& value = record.*reinterpret_cast<Field Record::*>(field);
        if constexpr (std::same_as<Converter, JsonConverter<Field>> && requires { value.capacity(); }) {
            if (value.empty()) {
                return nullptr;
            }
        }
        return Converter::WriteJson(value);
    }

    std::string_view _key;
    AnyField _field;
    void (*_read)(const JsonValue&, Record&, AnyField);
    JsonValue (*_write)(const Record&, AnyField);
};

/// The converter for a text or list member that is never absent, so that an empty one is written as "" or [].
template <class T>
struct JsonKeepEmpty : JsonConverter<T> {};

template <class T>
concept JsonRecord = requires {
    { T::JsonTable() } -> std::same_as<JsonMembers<T>>;
};

template <JsonRecord Record>
struct JsonConverter<Record> {
    static Record ReadJson(const JsonValue& value)
    {
        value.AsObject();
        Record record{};
        for (const JsonMember<Record>& member : Members()) {
            member.Read(value, record);
        }
        return record;
    }

    static JsonValue WriteJson(const Record& record)
    {
        JsonObject object;
        object.reserve(Members().size());
        for (const JsonMember<Record>& member : Members()) {
            member.Write(record, object);
        }
        return object;
    }

private:
    static const JsonMembers<Record>& Members()
    {
        static const JsonMembers<Record> members = Record::JsonTable();
        return members;
    }
};

} // namespace ViviruZI::inline Core
