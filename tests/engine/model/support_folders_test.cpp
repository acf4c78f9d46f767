/*
 * Checks how the suite's folder paths are put together, by comparing each returned path with one
 * built by hand from a scratch folder. The path functions take no arguments, so the tests steer
 * them through environment variables, which must be set before the calls. With the support root
 * variable set, paths hang below it; with it unset, they come from the XDG data folders. The
 * scoped helpers put the old variables back and delete the scratch folders when a test ends, so
 * the tests do not disturb each other.
 */
#include "engine/model/support_folders.h"
#include "platform/session.h"
#include "tests/engine/model/temp_content.h"
#include "tests/support/engine_fixture.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class SupportFoldersTest : public EngineTest {};

TEST_F(SupportFoldersTest, EveryFolderLiesBelowItsRootUnderTheTestRoot)
{
    // Must stay alive through the whole test: its constructor points the support root variable at
    // the new folder, and its destructor restores the variable.
    TempSupportRoot support;
    const std::string root = support.root().string();
    const struct {
        const char* name;
        OptionalPath (*function)();
        const char* expected;  // below the test root
    } cases[] = {
        {"application support", &LocalDomainApplicationSupportPath, "/machine"},
        {"user application support", &UserDomainApplicationSupportPath, "/user"},
        {"shared", &LocalDomainUserSharedPath, "/shared"},
        {"textures", &LocalDomainTexturePath, "/machine/Velmor! Software/Textures"},
        {"2D symbols", &LocalDomainOEMSym2DPath, "/machine/Velmor! Software/Objects/Symbol2D"},
        {"3D symbols", &LocalDomainOEMSym3DPath, "/machine/Velmor! Software/Objects/Symbol3D"},
        {"providers", &LocalDomainContentProviderPath, "/machine/Velmor! Software/Providers"},
        {"tools", LocalDomainAuxletPath.Current(), "/machine/Velmor! Software/Domisto Studio Pro 12.0.0/Plugins"},
        {"shared textures", &LocalDomainUserSharedTexturePath, "/shared/Velmor! Software/Textures"},
        {"plants", &LocalDomainPlantPath, "/shared/Velmor! Software/Textures"},
        {"custom plants", &LocalDomainCustomPlantPath, "/shared/Velmor! Software/Textures/CustomPlants"},
        {"custom textures", &LocalDomainCustomTexturePath, "/shared/Velmor! Software/Textures/CustomTextures"},
        {"accessories", &LocalDomainAccessoriesPath,
         "/shared/Velmor! Software/Textures/CustomTextures/Accessories"},
        {"trim", &LocalDomainCustomTrimPath, "/shared/Velmor! Software/Components/Trim"},
        {"windows", &LocalDomainCustomWindowPath, "/shared/Velmor! Software/Components/Windows"},
        {"doors", &LocalDomainCustomDoorPath, "/shared/Velmor! Software/Components/Doors"},
        {"2D objects", &LocalDomain2DObjectPath, "/shared/Velmor! Software/2DSymbols"},
        {"3D objects", &LocalDomain3DObjectPath, "/shared/Velmor! Software/Objects"},
        {"templates", &LocalDomainTemplatePath, "/shared/Velmor! Software/Templates"},
        {"paint", &LocalDomainPaintPath, "/shared/Velmor! Software/Paint"},
        {"content", &LocalDomainContentPath, "/shared/Velmor! Software/Content"},
        {"tutorials", &ApplicationTutorialPath, "/shared/Velmor! Software/Tutorials/Domisto Studio Pro 12.0.0"},
    };
    // Each result is an optional path, so an empty one fails the comparison just as a wrong one
    // does. For "paint" the expected text is the root followed by "/shared/Velmor!
    // Software/Paint".
    for (const auto& c : cases)
        EXPECT_EQ(c.function(), root + c.expected) << c.name;
    EXPECT_FALSE(fs::exists(support.root() / "machine")) << "building a path creates nothing";
}

TEST_F(SupportFoldersTest, TrailingSlashOfTheRootIsDropped)
{
    TempContent folder;
    // Two slashes are added, so dropping just one would still leave a doubled slash before
    // "shared".
    ScopedEnvironment env(kSupportRootVariable, (folder.root().string() + "//").c_str());
    EXPECT_EQ(LocalDomainPaintPath(), folder.root().string() + "/shared/Velmor! Software/Paint");
}

TEST_F(SupportFoldersTest, WithoutTestRootTheRootsComeFromTheDataFolders)
{
    TempContent folders;
    const fs::path first = folders.root() / "first";
    const fs::path second = folders.root() / "second";
    const fs::path home = folders.root() / "home";
    fs::create_directories(first);
    fs::create_directories(home);
    ScopedEnvironment noRoot(kSupportRootVariable, nullptr);
    ScopedEnvironment dataHome("XDG_DATA_HOME", home.c_str());
    // The first folder exists without the suite's folder in it, and the second does not exist at
    // all yet.
    ScopedEnvironment dataDirs("XDG_DATA_DIRS", (first.string() + ":" + second.string()).c_str());

    // No data folder holds the suite yet: the first one.
    EXPECT_EQ(LocalDomainApplicationSupportPath(), (first / "domisto-studio-pro").string());
    // The first one that holds it.
    fs::create_directories(second / "domisto-studio-pro");
    // The same call now gives another answer, so the search has to look at the disk again instead
    // of keeping its first result.
    EXPECT_EQ(LocalDomainApplicationSupportPath(), (second / "domisto-studio-pro").string());
    EXPECT_EQ(LocalDomainTexturePath(), (second / "domisto-studio-pro/Velmor! Software/Textures").string());

    EXPECT_EQ(UserDomainApplicationSupportPath(), (home / "domisto-studio-pro").string());
    // Without a test root the shared folder belongs to the user's data folder and is spelled
    // "Shared", unlike the "/shared" below a test root.
    EXPECT_EQ(LocalDomainCustomTexturePath(),
              (home / "domisto-studio-pro/Shared/Velmor! Software/Textures/CustomTextures").string());
}

// Has the signature of ApplicationTemporaryPath, so that it can take its place.
OptionalPath ToolTemporaryPath() { return TemporaryPathForBundle("com.velmorworks.portano"); }

TEST_F(SupportFoldersTest, TemporaryPathIsNamedAfterTheProgramInThePrivateFolder)
{
    const std::optional<fs::path> privateFolder = PrivateTempFolder();
    // Stops the test here if there is no private folder, because the lines below dereference it.
    ASSERT_TRUE(privateFolder);
    EXPECT_EQ(ApplicationTemporaryPath(), (*privateFolder / "com.velmorworks.domistopro").string());
    {
        // The block limits the replacement's lifetime to the one check made inside it.
        ScopedReplacement<OptionalPath()> tool(ApplicationTemporaryPath, &ToolTemporaryPath);
        EXPECT_EQ(ApplicationTemporaryPath(), (*privateFolder / "com.velmorworks.portano").string());
    }
    EXPECT_EQ(TemporaryPathForBundle(""), std::nullopt);
}

}  // namespace
