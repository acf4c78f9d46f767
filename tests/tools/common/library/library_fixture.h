/*
 * Gives library tests a temporary support root through an environment variable and swaps the
 * tools' category code in for the length of each test, undoing both in TearDown.
 */
#pragma once
// A support root of the test's own with the tools' library versions
// installed, and files written into it.

#include "engine/model/support_folders.h"
#include "shell/library/content_library_manager.h"
#include "tests/support/engine_fixture.h"
#include "tools/common/library/library_categories.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class ToolLibraryTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        setenv(kSupportRootVariable, dir.path().toStdString().c_str(), 1);
        InstallToolLibraryCategories();
    }
    void TearDown() override
    {
        RestoreToolLibraryCategories();
        unsetenv(kSupportRootVariable);
        EngineTest::TearDown();
    }
    static void Write(const std::string& path, const std::string& text = "")
    {
        // An output stream does not create folders and fails silently without them, so they are
        // made first. Existing files are overwritten, and without a text the file is empty.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << text;
    }

    ContentLibraryManager& manager = ContentLibraryManager::sharedContentLibraryManager();
    QTemporaryDir dir;
};
