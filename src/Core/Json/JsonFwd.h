#pragma once

#include <vector>

namespace ViviruZI::inline Core {

class EnumTable;
class JsonValue;

template <class Record>
class JsonMember;

/// What a record's `static JsonMembers<Record> JsonTable();` returns. Declaring one needs only this header; see
/// Core/Json/Json.h for defining it.
template <class Record>
using JsonMembers = std::vector<JsonMember<Record>>;

/// How a type is read and written: `static T ReadJson(const JsonValue&)` and `static JsonValue WriteJson(const T&)`.
/// Specialise it to give a type a form of its own.
template <class T>
struct JsonConverter;

} // namespace ViviruZI::inline Core
