#pragma once
// Helpers of the sun tool's tests: the database the build installs, a
// private folder, and a state reset per test.

#include "tools/zelvora/location_db.h"
#include "tools/zelvora/zlv_state.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

inline QByteArray InstalledDatabase()
{
    QFile file(QStringLiteral(ZLV_DATABASE_FILE));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ZelvoraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetZLVGlobals();
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override { ResetZLVGlobals(); }

    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // A database over the installed file with its user copy in the folder.
    ZLVLocationDatabase LoadedDatabase()
    {
        ZLVLocationDatabase db(ZLVDatabasePaths{QStringLiteral(ZLV_DATABASE_FILE), Path("user.dat")});
        EXPECT_TRUE(db.CreateZLVLocationHashTable());
        return db;
    }

    QTemporaryDir dir;
};
