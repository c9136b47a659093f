#include "BackgroundDownloader/InternalDownloadStatus.h"

#include "Core/Json/EnumTable.h"

namespace ViviruZI::BackgroundDownloader {

using enum InternalDownloadStatus;

EnumTable DescribeEnum(InternalDownloadStatus)
{
    return {"InternalDownloadStatus",
            {
                {Created, "Created"},
                {Downloading, "Downloading"},
                {Waiting, "Waiting"},
                {Completed, "Completed"},
                {Cancelled, "Cancelled"},
                {Failed, "Failed"},
            }};
}

bool IsTerminal(InternalDownloadStatus status)
{
    return status >= Completed;
}

DownloadStatus MapStatus(InternalDownloadStatus status)
{
    switch (status) {
    case Created:
    case Waiting: return DownloadStatus::Pending;
    case Downloading: return DownloadStatus::Downloading;
    case Completed: return DownloadStatus::Completed;
    case Cancelled: return DownloadStatus::Cancelled;
    case Failed: break;
    }
    return DownloadStatus::Failed;
}

} // namespace ViviruZI::BackgroundDownloader
