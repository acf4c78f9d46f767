// A custom definition opened in the component tool: the pieces up to its end
// go to the scratch layer as in the host, the drawn outlines stored after it
// come back onto the current floor with their bands, replacing the design
// when the replace-on-import option is on.

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/object_section.h"
#include "engine/fileformats/settings_block.h"
#include "engine/fileformats/stream_tags.h"
#include "engine/fileformats/template_file.h"
#include "engine/model/deleting.h"
#include "engine/model/globals.h"
#include "tests/engine/fileformats/stream_test_support.h"
#include "tests/engine/model/temp_content.h"
#include "tests/support/engine_fixture.h"
#include "tests/tools/portano/component_slots.h"
#include "tools/portano/component_files.h"
#include "tools/portano/component_outlines.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ComponentDefinitionsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        source = NewDocument();
        doc = NewDocument();
        ASSERT_TRUE(source && doc);
        path = (files.root() / "Custom.QTG").string();
        scratch = CreateLayer("AttachDefLayer", 1, 1, nullptr);
    }

    void TearDown() override
    {
        RestoreComponentToolSlots();
        DisposeLayer(scratch);
        EngineTest::TearDown();
    }

    // A definition as the library save writes it: one piece, 1999, then the
    // drawn outline (a casing) in the object section.
    Bytes DefinitionFile()
    {
        ScopedGlobal<DocumentModel*> current(gCurDocument, source);
        Objex* piece = MakeObject(kClosedPolygonObj, source->itsCurLayer, 4, 500.0f);
        Objex* casing = MakeObject(kDetailShapeObj, source->itsCurLayer, 4, 0.0f);
        casing->subtype = 3;
        casing->ringCount = 1;
        casing->param4 = kWindowCasingComponent;
        casing->penWidth = 3.0f;
        AppendObjectToLayer(casing, source->itsCurLayer);
        Bytes bytes = WriteWith(11200, [&] {
            WriteLong(11200);
            WriteShort(2);
            DoWriteDocState();
            WriteAnObject(piece);
            WriteShort(kDefinitionEndTag);
            DoWriteObjects();
        });
        DeleteObj(piece);
        return bytes;
    }

    bool ReadDefinition()
    {
        files.Write(path, std::string(file.begin(), file.end()));
        ScopedGlobal<uint8_t> definition(gReadingAttachmentDefinition, 1);
        ScopedGlobal<Layer*> layer(gAttachmentTempLayer, scratch);
        return TemplateFileRead(path.c_str());
    }

    Layer* Plan() const { return doc->itsCurLayer; }

    DocumentModel* source = nullptr;
    DocumentModel* doc = nullptr;
    Layer* scratch = nullptr;
    TempContent files;
    std::string path;
    Bytes file;
};

TEST_F(ComponentDefinitionsTest, TheOutlinesAfterTheDefinitionComeBackWithTheirBands)
{
    file = DefinitionFile();
    Objex* own = MakeObject(kDetailShapeObj, Plan(), 3, 100.0f);
    AppendObjectToLayer(own, Plan());

    // The host stops at the definition's end.
    ASSERT_TRUE(ReadDefinition());
    EXPECT_EQ(CountObjects(scratch), 1);
    EXPECT_EQ(CountObjects(Plan()), 1);

    DefinitionEndStopsReading.Install(&ComponentToolDefinitionEndStopsReading);
    ReadAnObject.Install(&ComponentToolReadAnObject);
    ASSERT_TRUE(ReadDefinition());
    EXPECT_EQ(CountObjects(scratch), 2);
    ASSERT_EQ(CountObjects(Plan()), 2);  // added to the design
    Objex* restored = Plan()->firstObject->next;
    EXPECT_EQ(restored->param4, kWindowCasingComponent);
    EXPECT_NE(restored->typeData, nullptr);

    gReplaceDesignOnImport = 1;
    ASSERT_TRUE(ReadDefinition());
    ASSERT_EQ(CountObjects(Plan()), 1);  // the design was replaced
    EXPECT_EQ(Plan()->firstObject->param4, kWindowCasingComponent);
}

}  // namespace
