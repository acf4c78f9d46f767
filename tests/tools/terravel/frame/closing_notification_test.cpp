// The terrain tool's closing notifications on the session bus: the shared
// identifiers and the terrain file under AuxDictTopographyKey.

#include "tools/terravel/replacements.h"

#include "engine/fileformats/exchange_layout.h"
#include "engine/model/globals.h"
#include "shell/core/document.h"
#include "tests/tools/common/auxlet_program_fixture.h"
#include "tools/common/frame/auxlet_frame.h"
#include "toollink/auxlet_link.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

namespace {

class TerrainClosingTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        StartAuxletFrame(118);
        ASSERT_TRUE(watcher.listen());
    }

    std::vector<AuxletNotification> seen;
    AuxletNotificationListener watcher{[this](const AuxletNotification& n) {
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
    ASSERT_TRUE(SendCloseAuxletUpdateNotificationForDocument(document->documentModel()));
    ASSERT_TRUE(PumpUntil([this] { return seen.size() >= 4; }, 3000));
    ASSERT_EQ(seen.size(), 4u);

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

}  // namespace
