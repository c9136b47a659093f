/*
 * Gives each download status its text, which equals the enumerator's name, through the
 * `DescribeEnum` overload that the argument's type selects.
 */
#include "Data/Services/DownloadProgress.h"

namespace ViviruZI::inline Data {

EnumTable DescribeEnum(DownloadStatus)
{
    using enum DownloadStatus;
    return {"DownloadStatus",
            {
                {Pending, "Pending"},
                {Queued, "Queued"},
                {Downloading, "Downloading"},
                {Completed, "Completed"},
                {Failed, "Failed"},
                {Cancelled, "Cancelled"},
            }};
}

} // namespace ViviruZI::inline Data
