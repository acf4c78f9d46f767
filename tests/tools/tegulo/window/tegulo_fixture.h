#pragma once
// The roof tool's shell in this process: the host's application objects of
// the shell fixture with the roof tool's versions installed (the host's
// writer makes the exchange file first), every slot given back after the
// test.

#include "engine/fileformats/document_file.h"
#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/fileformats/exchange_write.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/dispatch.h"
#include "engine/model/selection.h"
#include "engine/model/slots.h"
#include "engine/model/support_folders.h"
#include "engine/model/top_level_commands.h"
#include "engine/plan/selection_handles.h"
#include "engine/tracking/slots.h"
#include "shell/core/document.h"
#include "shell/core/preferences.h"
#include "shell/core/slots.h"
#include "tests/shell/core/host_fixture.h"
#include "tests/tools/tegulo/roof/structure_fixture.h"
#include "tools/common/assistant/assistant_controller.h"
#include "tools/common/tool_result.h"
#include "tools/tegulo/replacements.h"
#include "tools/tegulo/roof_preferences.h"

#include <QSettings>

#include <functional>

// An L-shaped house on the first floor and a square storey over its corner.
inline void BuildTwoStoreyL(DocumentModel* model)
{
    gCurDocument = model;
    BuildStructure(GetLayerFromName("First Floor"), {{0, 0}, {480, 0}, {480, 240}, {240, 240}, {240, 480}, {0, 480}});
    BuildStructure(GetLayerFromName("Second Floor"), {{0, 0}, {240, 0}, {240, 240}, {0, 240}});
}

// A 240 by 160 house on the first floor.
inline void BuildOneHouse(DocumentModel* model)
{
    gCurDocument = model;
    BuildStructure(GetLayerFromName("First Floor"), {{0, 0}, {240, 0}, {240, 160}, {0, 160}});
}

class TeguloShellTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        QSettings().setValue(ASXShowAssistantKey, false);
    }
    void TearDown() override
    {
        AssistantController::releaseSharedAssistantController();
        RestoreTeguloReplacements();
        HostTest::TearDown();
    }

    // The host's writer leaves the design that `fill` makes (on a document of
    // its own) for the roof tool; the tool's versions are installed after, as
    // in the tool's own process, and the tool's first document made.
    QDVDocument* handOver(const std::function<void(DocumentModel*)>& fill, int32_t unitSystem = 3)
    {
        QDVDocument* host = documents->newDocument();
        if (!host)
            return nullptr;
        gCurDocument = host->documentModel();
        gCurDocument->itsDocState->unitSystem = unitSystem;
        gCurDocument->itsDocID = 4711;
        if (fill)
            fill(gCurDocument);
        const std::optional<std::filesystem::path> path = PlugInExchangeFilePath(kTeguloBundleIdentifier);
        if (!path || !PlugInFileWrite(path->c_str(), kTeguloAuxletID, 12000, 12000))
            return nullptr;
        host->setDocumentEdited(false);
        documents->closeDocument(host);
        InstallTeguloReplacements();
        // The tool's own document is the first of the controller's list.
        QDVDocument* tool = documents->newDocument();
        gCurDocument = tool ? tool->documentModel() : nullptr;
        return tool;
    }
};
