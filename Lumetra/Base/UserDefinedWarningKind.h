#pragma once

// What the confirmation dialog is about: cancel checks, add limits and deletions
// of user-defined entries, and the results of a settings import or export. The
// kind alone decides the dialog's buttons, title and message. Qt-free.

#include <cstdint>

enum UserDefinedWarningKind : std::int32_t
{
    UserDefinedSizeCancelNotWarning = 0,
    UserDefinedColorCancelNotWarning = 1,
    WatermarkCancelNotWarning = 2,
    UserDefinedSizeCancelExistWarning = 3,
    UserDefinedColorCancelExistWarning = 4,
    WatermarkCancelExistWarning = 5,
    UserDefinedSizeAdd = 6,
    UserDefinedColorAdd = 7,
    UserDefinedProfileAdd = 8,
    WatermarkAdd = 9,
    UserDefinedSizeDelete = 10,
    UserDefinedColorDelete = 11,
    UserDefinedProfileDelete = 12,
    WatermarkDelete = 13,
    ImportError = 14,
    ImportSucceed = 15,
    ExportError = 16,
    ExportSucceed = 17,
};
