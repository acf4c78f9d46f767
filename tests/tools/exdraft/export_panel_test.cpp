/*
 * Checks how the export choices are read from and written to QSettings, and which scale goes with
 * a unit system. The settings test clears its store at both ends, because every read goes through
 * it.
 */
#include "tools/exdraft/export_panel.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

TEST(ExportChoicesTest, StoredValuesOutOfRangeReadAsDefaults)
{
    QStandardPaths::setTestModeEnabled(true);
    // A default QSettings picks its store by application name, so the name must be set before
    // clear() runs.
    QCoreApplication::setApplicationName(QStringLiteral("ExdraftChoicesTest"));
    QSettings().clear();
    const ExportChoices fresh = StoredExportChoices();
    EXPECT_EQ(fresh.format, 0);
    EXPECT_EQ(fresh.version, 3);
    EXPECT_FALSE(fresh.contours);

    QSettings settings;
    settings.setValue(DXFExportFormatKey, 5);
    settings.setValue(DXFExportVersionKey, 9);
    EXPECT_EQ(StoredExportChoices().format, 0);
    EXPECT_EQ(StoredExportChoices().version, 3);

    // Version 0 is in range but differs from the default 3, so a stored zero must not be taken for
    // a missing value.
    StoreExportChoices({1, 0, true});
    const ExportChoices stored = StoredExportChoices();
    EXPECT_EQ(stored.format, 1);
    EXPECT_EQ(stored.version, 0);
    EXPECT_TRUE(stored.contours);
    QSettings().clear();
}

TEST(ExportChoicesTest, ScaleFollowsTheUnitSystem)
{
    EXPECT_DOUBLE_EQ(ExportScaleForUnitSystem(3), 2.0);
    EXPECT_DOUBLE_EQ(ExportScaleForUnitSystem(4), 78.74);
}

}  // namespace
