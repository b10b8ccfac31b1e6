// The named result codes keep the numbers callers, scripts and older code compare against:
// a renumbered constant would silently change what every operation reports.
#include "document/OrvelDoc.h"
#include "resources/ParamRes.h"

#include <gtest/gtest.h>

namespace {

static_assert(LOAD_MEMORY_DONE == 0 && LOAD_MEMORY_SLOTS_FULL == -1 && LOAD_MEMORY_NO_PATH == -2 &&
              LOAD_MEMORY_CANNOT_OPEN == -3 && LOAD_MEMORY_NO_MEMORY == -4);
static_assert(SAVE_MEMORY_DONE == 0 && SAVE_MEMORY_NO_IMAGE == -1 &&
              SAVE_MEMORY_CANNOT_WRITE == -3);
static_assert(REMOVE_MEMORY_DONE == 0 && REMOVE_MEMORY_WORKING_IMAGE == -1 &&
              REMOVE_MEMORY_NO_IMAGE == -2);
static_assert(RESDEF_DONE == 0 && RESDEF_CANNOT_OPEN == -1 && RESDEF_CANNOT_WRITE == -1 &&
              RESDEF_NO_IMAGE == -2);
static_assert(PROJECT_DONE == 0 && PROJECT_CANNOT_OPEN == -1 && PROJECT_CANNOT_WRITE == -1 &&
              PROJECT_DAMAGED == -2);
static_assert(ITEM_DONE == 0 && ITEM_NOT_IN_LIST == 1);
static_assert(COMMAND_DONE == 0 && COMMAND_CANCELLED == 1);

// Each operation hands back the constant of the case it met.
TEST(ResultCodes, OperationsReturnTheirNamedCodes) {
    COrvelDoc doc;
    EXPECT_EQ(doc.SaveMemory("/nonexistent/x.bin"), SAVE_MEMORY_NO_IMAGE);
    EXPECT_EQ(doc.LoadResDef("/nonexistent/x.rdt"), RESDEF_NO_IMAGE);
    EXPECT_EQ(doc.LoadMemory(""), LOAD_MEMORY_NO_PATH);
    EXPECT_EQ(doc.LoadMemory("/nonexistent/x.bin"), LOAD_MEMORY_CANNOT_OPEN);
    EXPECT_EQ(doc.LoadProject("/nonexistent/x.tvp"), PROJECT_CANNOT_OPEN);
    ASSERT_NE(doc.AddImage(16), nullptr);
    EXPECT_EQ(doc.LoadResDef("/nonexistent/x.rdt"), RESDEF_CANNOT_OPEN);
    EXPECT_EQ(doc.SaveResDef("/nonexistent/dir/x.rdt"), RESDEF_CANNOT_WRITE);
    EXPECT_EQ(doc.SaveMemory("/nonexistent/dir/x.bin"), SAVE_MEMORY_CANNOT_WRITE);
    EXPECT_EQ(doc.StoreProject("/nonexistent/dir/x.tvp"), PROJECT_CANNOT_WRITE);
    EXPECT_EQ(doc.RemoveMemory(0), REMOVE_MEMORY_WORKING_IMAGE);
    EXPECT_EQ(doc.RemoveMemory(1), REMOVE_MEMORY_NO_IMAGE);
    CParamRes other(&doc); // not in the list
    EXPECT_EQ(doc.DeleteParam(&other), ITEM_NOT_IN_LIST);
    EXPECT_EQ(doc.OpenParamView(&other), ITEM_NOT_IN_LIST);
    EXPECT_EQ(doc.DeleteParam(doc.AddParam()), ITEM_DONE);
}

} // namespace
