/*
 * Checks that the deletion list, a doubly linked list of object ids, keeps the order in which ids
 * were added, and that an update drops those whose object is in the document again.
 */
#include "tools/common/deletion_list.h"

#include "engine/model/builders.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint32_t> Listed()
{
    std::vector<uint32_t> ids;
    for (const DeletionListEntry* e = gDeletionList; e; e = e->next) {
        // The next entry must point back at this one; the last has none and is compared with
        // itself.
        EXPECT_EQ(e->next ? e->next->prev : e, e);
        ids.push_back(e->objectID);
    }
    return ids;
}

class DeletionListTest : public EngineTest {};

TEST_F(DeletionListTest, EntriesKeepTheirOrderAndGoWhenTheObjectIsBack)
{
    EXPECT_EQ(AddDeletionListEntry(5), nullptr);  // no document
    NewDocument();
    Objex* back = BuildRect(0, 0, 10, 10, gCurDocument->itsLayers, true);
    ASSERT_TRUE(back);
    // The same id goes in twice, and the update must remove both entries.
    for (uint32_t id : {7u, back->objectID, 9u, back->objectID})
        ASSERT_NE(AddDeletionListEntry(id), nullptr);
    EXPECT_EQ(Listed(), (std::vector<uint32_t>{7, back->objectID, 9, back->objectID}));
    UpdateDeletionList();  // as after an undo brought the object back
    EXPECT_EQ(Listed(), (std::vector<uint32_t>{7, 9}));
    ASSERT_NE(AddDeletionListEntry(11), nullptr);
    EXPECT_EQ(Listed(), (std::vector<uint32_t>{7, 9, 11}));
}

}  // namespace
