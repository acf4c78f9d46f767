/*
 * Checks how object and point identifiers are handed out against the two counters kept in a
 * document's DocState. A test places objects with chosen identifiers in a new document, sets
 * nextObjectID or nextPointID by hand, and then looks at both the returned number and the counter
 * left behind. A call that gives out a new number moves the counter, so expectations within a test
 * depend on the order of its calls.
 */
#include "engine/fileformats/object_ids.h"

#include "engine/model/doc_state.h"
#include "engine/model/objects.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

namespace {

class ObjectIDsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        document = NewDocument();
        ASSERT_NE(document, nullptr);
        settings = document->itsDocState;
    }

    Objex* AddObject(uint32_t id, Objex* parent = nullptr)
    {
        Objex* object = CreateObject(kLineObj, 0, 1, {}, {}, 1.0f, 1, 0, {}, nullptr, nullptr, nullptr,
                                     document->itsLayers, nullptr);
        // Replaces the identifier from creation, so the test decides which numbers are taken.
        object->objectID = id;
        if (parent)
            AppendChildToObject(object, parent);
        else
            AppendObjectToLayer(object, document->itsLayers);
        return object;
    }

    void AddPoint(Objex* object, uint32_t id)
    {
        Poinz* point = CreatePointAt(0, 0, 0, object);
        point->pointID = id;
        AppendPointToObject(point, object);
    }

    DocumentModel* document = nullptr;
    DocState* settings = nullptr;
};

TEST_F(ObjectIDsTest, CountersEndAboveEveryIdentifierAndNeverGoDown)
{
    struct Case {
        uint32_t largestObject, largestPoint, counter, expectedObject, expectedPoint;
    };
    const Case cases[] = {
        {500, 40, 120, 501, 120},   // raised over the largest in use
        {500, 40, 900, 900, 900},   // kept when already above
        {0, 0, 1, 2, 2},            // nothing in use: one past the start value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.largestObject);
        // A new document keeps one case's identifiers out of the next; settings must follow it,
        // since it points at the old document's state.
        document = NewDocument();
        settings = document->itsDocState;
        if (c.largestObject) {
            Objex* group = AddObject(7);
            Objex* member = AddObject(c.largestObject, group);  // members count too
            AddPoint(member, c.largestPoint);
        }
        settings->nextObjectID = c.counter;
        settings->nextPointID = c.counter;
        UpdateAllIDCounters();
        EXPECT_EQ(settings->nextObjectID, c.expectedObject);
        EXPECT_EQ(settings->nextPointID, c.expectedPoint);
    }
}

TEST_F(ObjectIDsTest, ValidateObjectIDKeepsFreeIdentifiersBelowTheCounter)
{
    AddObject(17);
    AddObject(30);
    settings->nextObjectID = 42;
    // Zero asks for a new number: 42 is returned and the counter moves to 43.
    EXPECT_EQ(ValidateObjectID(0), 42u);
    EXPECT_EQ(settings->nextObjectID, 43u);
    EXPECT_EQ(ValidateObjectID(18), 18u);   // free: kept
    EXPECT_EQ(ValidateObjectID(17), 43u);   // taken: a new one
    EXPECT_EQ(ValidateObjectID(50), 44u);   // at or above the counter: a new one
    EXPECT_EQ(settings->nextObjectID, 45u);
}

TEST_F(ObjectIDsTest, AFreshIdentifierIsNeverOneAlreadyInUse)
{
    // A counter that fell behind must not hand out a taken identifier.
    AddObject(5);
    AddObject(6);
    settings->nextObjectID = 5;
    EXPECT_EQ(ValidateObjectID(5), 7u);
    EXPECT_EQ(settings->nextObjectID, 8u);
}

TEST_F(ObjectIDsTest, ValidatePointIDLooksAtPointsOfMembers)
{
    Objex* group = AddObject(1);
    Objex* member = AddObject(2, group);
    AddPoint(member, 9);
    settings->nextPointID = 20;
    // Point 9 sits on a member, so the search has to go down through the group; the counter's 20
    // is given instead and 21 comes next.
    EXPECT_EQ(ValidatePointID(9), 20u);
    EXPECT_EQ(ValidatePointID(10), 10u);
    EXPECT_EQ(ValidatePointIDWithObject(group, settings, 9), 21u);
    EXPECT_EQ(ValidatePointIDWithObject(group, settings, 11), 11u);
    settings->nextObjectID = 3;
    EXPECT_EQ(ValidateObjectIDWithObject(group, settings, 2), 3u);
    // The counter is at 4 by now, yet 8 is kept: this variant accepts a free number above the
    // counter, where ValidateObjectID refuses 50 above.
    EXPECT_EQ(ValidateObjectIDWithObject(group, settings, 8), 8u);
}

}  // namespace
