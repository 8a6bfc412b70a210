// What a deep copy works with: its error, the clones made so far and the relationships it leaves out.

#include "document/pasteboard/DeepCloner.h"

#include "document/pasteboard/DeepCloneError.h"

#include <gtest/gtest.h>

namespace {

TEST(DeepClonerTest, ErrorDescribesTheObjectWithoutContext)
{
    const pelorama::document::DeepCloneError error(
        pelorama::document::DeepCloneError::Code::entityWithoutContext);
    EXPECT_EQ(error.description(), "Entity without managed object context");

    pelorama::document::DeepCloner cloner;
    cloner.blacklistedRelationships().append(
        pelorama::document::BlacklistedRelationship{"Screenshot", "drawableMappings"});
    EXPECT_TRUE(cloner.cloneMap().empty());
    EXPECT_TRUE(cloner.blacklistedRelationships().contains(
        pelorama::document::BlacklistedRelationship{"Screenshot", "drawableMappings"}));
}

} // namespace
