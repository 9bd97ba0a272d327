#pragma once

// The job preview's test data: documents of any number of real pages (the
// landscape article's four pages taken in turn), the hand-over of a preview,
// and the click on an item's centre.

#include <QtCore/QPointF>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <filesystem>
#include <string>

#include "Tasks/Shared/LocalSettingsAccess.h"
#include "benchmarks/BenchmarkSupport.h"
#include "common/TestEnvironment.h"
#include "Platform/Storage/AppData.h"

namespace Lumetra::Testing::Preview {

inline std::filesystem::path ArticlePath()
{
    return RealDataDir() / "xps" / "wpf-cocoa-article-landscape-4p.xps";
}

// A document of `pages` pages at `path`.
inline void WriteDocument(int pages, const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    Benchmarks::WriteRepeatedPagesJob(ArticlePath(), pages, path);
}

// The preview file `name` of `pages` pages in the app's "Preview" folder and
// the hand-over keys of a job that asks for it.
inline void SeedPreview(const std::string& name, int pages)
{
    using Tasks::Shared::LocalSettingsAccess;
    WriteDocument(pages, Platform::Storage::AppData::LocalFolder() / "Preview" / name);
    LocalSettingsAccess::SetSectionValue(LocalSettingsAccess::PreviewFileSection, name);
    LocalSettingsAccess::SetSectionValueInt(LocalSettingsAccess::FixDuplexSelection, 0);
    LocalSettingsAccess::SetSectionValueInt(LocalSettingsAccess::RotateBack, 0);
    LocalSettingsAccess::SetSectionValueInt(LocalSettingsAccess::EvenPageRotateBack, 0);
}

inline void ClickItem(QQuickWindow* window, QQuickItem* item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

}  // namespace Lumetra::Testing::Preview
