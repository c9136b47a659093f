/*
 * Maps a catalogue course to its JSON object.
 */
#include "Data/Content/CourseData.h"

#include "Core/Json/JsonMember.h"

namespace ViviruZI::inline Data {

JsonMembers<CourseData> CourseData::JsonTable()
{
    // `BuyingClient` and `Client` have the same type, so the compiler would not notice if their
    // keys were swapped.
    return {
        {"id", &CourseData::Id},
        {"name", &CourseData::Name},
        {"description", &CourseData::Description},
        {"createdAt", &CourseData::CreatedAt},
        {"buyingClient", &CourseData::BuyingClient},
        {"client", &CourseData::Client},
        {"scenarios", &CourseData::Scenarios},
    };
}

} // namespace ViviruZI::inline Data
