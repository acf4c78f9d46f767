// The terrain tool's closing notifications on the session bus: the shared
// identifiers and the terrain file under AuxDictTopographyKey.

#include "tools/terravel/replacements.h"

#include "engine/fileformats/exchange_layout.h"
#include "engine/model/builders.h"
#include "engine/model/deleting.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/shell_services.h"
#include "engine/model/terrain_grid.h"
#include "shell/core/application.h"
#include "shell/core/document.h"
#include "tests/tools/common/auxlet_program_fixture.h"
#include "tools/common/frame/auxlet_frame.h"
#include "toollink/auxlet_link.h"
#include "tools/terravel/terrain/terrain_generation.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Checks what the tool announces on the session bus when it closes, and that a close request
// arriving during terrain generation is put off until the generation is done. The fixture starts
// the frame as auxlet 118 and listens before a test sends anything. Notifications and deferred
// quits are handled only while events are processed, so the tests act first, then pump with a time
// limit and then compare.
class TerrainClosingTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        StartAuxletFrame(118);
        ASSERT_TRUE(watcher.listen());
    }

    // Declared before the watcher, whose callback appends to it: members are destroyed in reverse
    // order, so the list outlives the listener.
    std::vector<AuxletNotification> seen;
    AuxletNotificationListener watcher{[this](const AuxletNotification& n) {
        // The bus is shared with other processes, so only messages from this process's own bus
        // name count, and close requests among them are left out.
        if (n.sender == AuxletBusName() && n.name != QLatin1String(kAuxletHubReqClose))
            seen.push_back(n);
    }};
    ScopedReplacement<QVariantMap(const DocumentModel*)> info_{AuxletClosingUserInfo, &TerrainAuxletClosingUserInfo};
};

TEST_F(TerrainClosingTest, BothNotificationsNameTheTerrainFileWhenThereIsOne)
{
    QDVDocument* document = documents->newDocument();
    ASSERT_NE(document, nullptr);
    const ScopedGlobal<int32_t> owner(gAuxletOwnerDocumentID, 4343);
    const QString terrain = QStringLiteral("/tmp/plots/garden.qto");
    document->setFileName(terrain);
    ASSERT_TRUE(SendCloseAuxletUpdateNotificationForDocument(document->documentModel()));
    ASSERT_TRUE(SendCloseAuxletNoUpdateNotificationForDocument(document->documentModel()));
    document->setFileName(QString());
    ASSERT_TRUE(SendCloseAuxletUpdateNotificationForDocument(document->documentModel()));
    // A path longer than the host's settings can hold is not sent at all.
    document->setFileName(QStringLiteral("/") + QString(600, QLatin1Char('x')));
    // The notification still goes out; only the path key is missing from it, which is why four
    // messages are expected and not three.
    ASSERT_TRUE(SendCloseAuxletUpdateNotificationForDocument(document->documentModel()));
    ASSERT_TRUE(PumpUntil([this] { return seen.size() >= 4; }, 3000));
    ASSERT_EQ(seen.size(), 4u);

    // The whole map is compared, so an unexpected extra key fails the test as surely as a missing
    // one.
    QVariantMap expected = AuxletUserInfo(118, static_cast<int32_t>(getuid()), 4343);
    EXPECT_EQ(AuxletUserInfoLong(seen[0].userInfo, AuxDictUserIDKey), static_cast<long>(getuid()));
    expected.insert(QString::fromLatin1(AuxDictTopographyKey), terrain);
    EXPECT_EQ(seen[0].name, QLatin1String(kAuxletClosingUpdate));
    EXPECT_EQ(seen[0].userInfo, expected);
    EXPECT_EQ(seen[1].name, QLatin1String(kAuxletClosingNoUpdate));
    EXPECT_EQ(seen[1].userInfo, expected);
    EXPECT_FALSE(seen[2].userInfo.contains(QString::fromLatin1(AuxDictTopographyKey)));
    EXPECT_FALSE(seen[3].userInfo.contains(QString::fromLatin1(AuxDictTopographyKey)));
}

// At namespace scope because the replacement that counts is a lambda without captures; each use
// resets it first.
int sTerminations = 0;

TEST_F(TerrainClosingTest, TheHostsCloseRequestWaitsUntilTheGridIsDone)
{
    QDVDocument* document = documents->newDocument();
    ASSERT_NE(document, nullptr);
    // Counts the terminations instead of ending the test process.
    ScopedReplacement<void()> terminate(TerminateApplication, [] { ++sTerminations; });
    ScopedReplacement<bool()> busy(AuxletIsBusy, &TopoGenerationRunning);
    ScopedReplacement<void()> grid(SetupTopoGrid, &TerrainSetupTopoGrid);
    sTerminations = 0;
    // Two contour lines at different elevations, penWidth 0 and 100, give the generation a slope
    // to work out.
    for (float z : {-1200.0f, 1200.0f}) {
        Objex* line = BuildLine(-2400.0f, z, 2400.0f, z, gCurDocument->itsCurLayer, true);
        line->type = kTopoLineObj;
        line->penWidth = z > 0 ? 100.0f : 0.0f;
    }
    // The request arrives while a poll serves the queue.
    static int sPolls = 0;
    sPolls = 0;
    // Asks to quit at the second poll, in the middle of the generation. Returning false reports no
    // Escape, so the generation is not cancelled and runs on.
    gShellServices.TakeMainWindowEscape = [] {
        if (++sPolls == 2)
            ForceQuitAuxlet();
        return false;
    };
    gForceTopoSetup = 1;
    SetLotElevation();
    gForceTopoSetup = 0;
    EXPECT_GE(sPolls, 2);
    EXPECT_EQ(sTerminations, 0) << "the quit ran inside the generation";
    // The count was still 0 when the generation returned; the one termination comes later, once
    // events are pumped.
    ASSERT_TRUE(PumpUntil([] { return sTerminations == 1; }, 2000));
    DeleteLayerObjects(gCurDocument->itsCurLayer);
}

}  // namespace
