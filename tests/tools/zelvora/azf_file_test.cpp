// The tool's own exchange reader against files the host's writer made, the
// data block both ways, the reconciliation with the database and the result
// file.

#include "tools/zelvora/azf_file.h"
#include "tools/zelvora/zlv_tables.h"
#include "tests/tools/zelvora/zlv_support.h"

#include <QDir>
#include <QProcess>

namespace {

// Runs the host's real writer as a separate program and feeds the files it leaves to the reader,
// which fills global state and may change the location database. A test builds a block, has the
// host files made, reads one back as bytes and passes it on with a context that fixes the clock
// and counts questions. Because the results land in globals, the tests reset those between reads
// whose values they compare. The last test goes the other way and takes the written result apart
// field by field.
class AZFFileTest : public ZelvoraTest {
protected:
    // The host's files for this design, with the given block.
    void MakeHostFiles(const QByteArray& block)
    {
        // An ASSERT here leaves only this helper, so the calling test goes on and fails later at
        // its reads. The file is closed before the maker starts, so that no bytes are still
        // buffered when the other process opens it. The maker writes host_noblock.azf before it
        // stores the block, so that file carries none whatever is passed in.
        QFile out(Path("block.bin"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(block);
        out.close();
        QProcess maker;
        maker.start(QStringLiteral(ZLV_MAKE_HOST_EXCHANGE), {dir.path(), Path("block.bin")});
        ASSERT_TRUE(maker.waitForFinished(60000));
        ASSERT_EQ(maker.exitCode(), 0) << maker.readAllStandardError().constData();
    }

    // ASSERT needs a function returning void, so a file that won't open is reported with EXPECT
    // and reading goes on.
    QByteArray Bytes(const char* name)
    {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        return file.readAll();
    }

    AZFReadContext Context(ZLVLocationDatabase* db)
    {
        AZFReadContext context;
        context.database = db;
        // A fixed clock whose parts differ from the 1 January, 12:00:00 default, so a test can
        // tell which of the two was used.
        context.now = QDateTime(QDate(2031, 5, 6), QTime(7, 8, 9));
        context.askImport = [this](const ZLVLocationRecord&, const ZLVLocationRecord&) {
            ++asked;
            return askAnswer;
        };
        return context;
    }

    // A block of the state with a place.
    static QByteArray Block(const char* city, int16_t country, float longitude, float latitude, int16_t zone)
    {
        ZLVState s;
        // This and adjustLighting are on because a design without a block ends with both off;
        // finding them on shows they came from the block.
        s.useDST = true;
        s.localTime.year = 2024;
        s.localTime.month = 6;
        s.localTime.day = 21;
        s.localTime.hour = 12;
        s.countryCode = country;
        std::strncpy(s.city.data(), city, 49);
        s.longitude = longitude;
        s.latitude = latitude;
        s.UTCOffsetID = zone;
        s.DSTRuleID = 0;
        s.adjustLighting = true;
        SetSceneBrightAndShdwContrastDefaults(s.sceneBrightness);
        s.shadowContrast.fill(7);
        s.shadingIntensity.fill(50);
        return WriteZLVBlock(s);
    }

    // Counts the calls of askImport. One test runs several reads on the same fixture, so it sets
    // this back to 0 before each.
    int asked = 0;
    // What askImport returns: in the cases below 0 takes the database's entry, 1 the design's, and
    // 5 leaves both sides as they were.
    int askAnswer = 2;
};

TEST_F(AZFFileTest, HostFilesAreReadToTheirEnd)
{
    ZLVLocationDatabase db = LoadedDatabase();
    const ZLVLocationRecord* berlin = db.DuplicateRecordExistsInDB("Berlin", 49);
    ASSERT_NE(berlin, nullptr);
    // The place is copied from the database itself, so there is nothing to reconcile and the
    // question count stays 0.
    MakeHostFiles(Block("Berlin", 49, berlin->longitude(), berlin->latitude(), berlin->UTCOffsetID()));
    for (const char* name : {"host11000.azf", "host12000.azf"}) {
        SCOPED_TRACE(name);
        // Without this the second file could pass on values left by the first.
        ResetZLVGlobals();
        const QByteArray file = Bytes(name);
        ASSERT_TRUE(ReadAZFBytes(file, Context(&db)));
        EXPECT_EQ(LastAZFReadTrace().endPosition, static_cast<std::size_t>(file.size()));
        EXPECT_EQ(LastAZFReadTrace().strayTags, 0);
        // Every record: 11 at the top, a door part and a trim profile, and
        // the mesh group with its member that only 12000 carries.
        EXPECT_EQ(LastAZFReadTrace().objects, name[5] == '1' ? 13 : 15);
        // The next five values come from the document settings in BuildDesign, not from the block;
        // its shadingContrast of 1.75, for instance, arrives as gDesign3DLightIntensity.
        EXPECT_FLOAT_EQ(gTrueNorth, -30.0f);
        EXPECT_FLOAT_EQ(gDesignShadingIntensity, 1234.5f);
        EXPECT_EQ(gDesignSunBrightness, 77);
        EXPECT_FLOAT_EQ(gDesign3DLightIntensity, 1.75f);
        EXPECT_TRUE(gDesignAdjustBackgroundLighting);
        EXPECT_STREQ(gZLVState.city.data(), "Berlin");
        EXPECT_EQ(gZLVState.localTime.month, 6);
        EXPECT_TRUE(gZLVState.useDST);
        EXPECT_TRUE(gZLVState.adjustLighting);
        EXPECT_EQ(gZLVState.shadowContrast[5], 7);
        // Both names have '1' at index 4, so index 5 decides: '1' in host11000, '2' in host12000.
        EXPECT_EQ(gAZFHeader.version, name[4] == '1' && name[5] == '1' ? 11000 : 12000);
        EXPECT_EQ(asked, 0);
    }
}

TEST_F(AZFFileTest, ADesignWithoutSunSettingsStartsInTheUnitedStates)
{
    ZLVLocationDatabase db = LoadedDatabase();
    MakeHostFiles(QByteArray());
    const ZLVLocationRecord& first = db.table()[141].front();
    // The host leaves the block out, or sends it empty (600, 0, 601).
    QByteArray empty = Bytes("host_noblock.azf");
    const QByteArray none = empty;
    // Little-endian: 58 02 is 0x0258, or 600, then a four-byte length of 0, then 59 02 for 601.
    // The file without a block stops where these bytes belong, so appending them is enough.
    empty.append(QByteArray::fromHex("5802" "00000000" "5902"));
    for (const QByteArray& file : {none, empty, Bytes("host12000.azf")}) {
        ResetZLVGlobals();
        ASSERT_TRUE(ReadAZFBytes(file, Context(&db)));
        EXPECT_EQ(gZLVState.countryCode, 141);
        EXPECT_STREQ(gZLVState.city.data(), first.city());
        // Only the year follows the context's clock here; the rest is fixed at 1 January, noon.
        EXPECT_EQ(gZLVState.localTime.year, 2031);
        EXPECT_EQ(gZLVState.localTime.month, 1);
        EXPECT_EQ(gZLVState.localTime.day, 1);
        EXPECT_EQ(gZLVState.localTime.hour, 12);
        EXPECT_EQ(gZLVState.localTime.minute, 0);
        EXPECT_EQ(gZLVState.localTime.second, 0);
        EXPECT_FALSE(gZLVState.useDST);
        EXPECT_FALSE(gZLVState.adjustLighting);
        EXPECT_EQ(gZLVState.sceneBrightness[12], 100);
        EXPECT_EQ(gZLVState.shadingIntensity[0], 50);
    }
    // With both synchronize preferences on, the clock's date and time.
    ResetZLVGlobals();
    // The preferences sit in the same state the reader fills, so they are set after the reset and
    // before the read.
    gZLVState.synchronizeDate = gZLVState.synchronizeTime = true;
    ASSERT_TRUE(ReadAZFBytes(none, Context(&db)));
    EXPECT_EQ(gZLVState.localTime.month, 5);
    EXPECT_EQ(gZLVState.localTime.minute, 8);
}

TEST_F(AZFFileTest, BadBlocksAndVersionsFail)
{
    ZLVLocationDatabase db = LoadedDatabase();
    QByteArray block = Block("Berlin", 49, 13.0f, 52.0f, 14);
    block[0] = 0x29;  // identifier 9001
    MakeHostFiles(block);
    EXPECT_FALSE(ReadAZFBytes(Bytes("host12000.azf"), Context(&db)));
    EXPECT_NE(gAuxletOwnerDocumentID, 0);  // the header was read
    QByteArray other = Bytes("host12000.azf");
    // The version follows the first four bytes. 12000 is stored as E0 2E; E8 26 makes it 0x26E8,
    // which is 9960.
    other[4] = static_cast<char>(0xE8);  // version 10000 + ...
    other[5] = 0x26;
    EXPECT_FALSE(ReadAZFBytes(other, Context(&db)));
    EXPECT_FALSE(ReadAZFFile(Path("missing.azf"), Context(&db)));
    // Every cut of a host file fails cleanly, except the one right after
    // the objects, which is how the host sends a design without a block.
    MakeHostFiles(Block("Berlin", 49, 13.0f, 52.0f, 14));
    const QByteArray whole = Bytes("host12000.azf");
    // Counted back from the end: the closing tag (2), the block, its length (4) and the opening
    // tag (2).
    const qsizetype afterObjects = whole.size() - 2 - 4 - kZLVBlockSize - 2;
    for (qsizetype cut = 0; cut < whole.size(); ++cut)
        EXPECT_EQ(ReadAZFBytes(whole.left(cut), Context(&db)), cut == afterObjects) << cut;
}

TEST_F(AZFFileTest, TheDesignsPlaceMeetsTheDatabase)
{
    struct Case {
        const char* name;
        int16_t policy;
        int answer;
        float designLatitude;
        float wantStateLatitude;
        float wantDatabaseLatitude;
        int wantAsked;
    };
    ZLVLocationDatabase reference = LoadedDatabase();
    const float stored = reference.DuplicateRecordExistsInDB("Berlin", 49)->latitude();
    const float longitude = reference.DuplicateRecordExistsInDB("Berlin", 49)->longitude();
    // Where the policy alone decides, the answer is the opposite choice, so a question asked by
    // mistake would also show in the latitudes.
    const Case cases[] = {
        {"same", 2, 1, stored, stored, stored, 0},
        {"database wins", 0, 1, 10.0f, stored, stored, 0},
        {"design wins", 1, 0, 10.0f, 10.0f, 10.0f, 0},
        {"asked, database", 2, 0, 10.0f, stored, stored, 1},
        {"asked, design", 2, 1, 10.0f, 10.0f, 10.0f, 1},
        {"asked, nothing", 2, 5, 10.0f, 10.0f, stored, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have left its changed place in this file; each case must start from
        // the stored latitude.
        QFile::remove(Path("user.dat"));
        ResetZLVGlobals();
        ZLVLocationDatabase db = LoadedDatabase();
        // The capitals differ from the "Berlin" looked up below, so the design's place has to
        // match the entry regardless of case.
        MakeHostFiles(Block("BERLIN", 49, longitude, c.designLatitude, 14));
        gZLVState.DBOverridePolicy = c.policy;
        asked = 0;
        askAnswer = c.answer;
        ASSERT_TRUE(ReadAZFBytes(Bytes("host12000.azf"), Context(&db)));
        EXPECT_EQ(asked, c.wantAsked);
        EXPECT_FLOAT_EQ(gZLVState.latitude, c.wantStateLatitude);
        EXPECT_FLOAT_EQ(db.DuplicateRecordExistsInDB("Berlin", 49)->latitude(), c.wantDatabaseLatitude);
    }
    // A place the database does not know is added to it and written.
    QFile::remove(Path("user.dat"));
    ResetZLVGlobals();
    ZLVLocationDatabase db = LoadedDatabase();
    MakeHostFiles(Block("Kleinmachnow", 49, 13.2f, 52.4f, 14));
    ASSERT_TRUE(ReadAZFBytes(Bytes("host12000.azf"), Context(&db)));
    EXPECT_NE(db.DuplicateRecordExistsInDB("Kleinmachnow", 49), nullptr);
    EXPECT_TRUE(QFile::exists(Path("user.dat")));
}

TEST_F(AZFFileTest, TheResultHoldsHeaderAndBlockOnly)
{
    gAZFHeader.version = 11000;
    gAZFHeader.platform = 2;
    gAuxletOwnerDocumentID = 4711;
    const ZLVLocationRecord paris(44, "Paris", 2.35f, 48.85f, 14, 3);
    ASSERT_TRUE(WriteAZFFile(Path("data.azf"), &paris));
    QFile file(Path("data.azf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // 12 bytes of header, 2 for the tag 600, 4 for the length, 236 of block and 2 for the tag 601.
    ASSERT_EQ(bytes.size(), 256);
    ZLVByteReader in(bytes);
    EXPECT_EQ(in.I32(), 128);
    EXPECT_EQ(in.I32(), 11000);
    EXPECT_EQ(in.I16(), 2);
    EXPECT_EQ(in.I16(), 500);
    EXPECT_EQ(in.I16(), 600);
    EXPECT_EQ(in.I32(), 236);
    ZLVState back;
    ASSERT_TRUE(ReadZLVBlock(in, back));
    EXPECT_EQ(in.I16(), 601);
    EXPECT_TRUE(in.atEnd());
    EXPECT_STREQ(back.city.data(), "Paris");
    EXPECT_EQ(back.countryCode, 44);
    EXPECT_EQ(back.DSTRuleID, 3);
    // The block starts at 4 + 4 + 2 + 2 + 2 + 4 = 18. Writing the state back must give the same
    // bytes, which also covers fields not compared above.
    EXPECT_EQ(WriteZLVBlock(back), bytes.mid(18, 236));
}

}  // namespace
