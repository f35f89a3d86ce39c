// SPDX-License-Identifier: MIT
// The collection classes: items in the order of adding, created empty by the collection
// and freed with it.
#include "platform/Collection.h"
#include "platform/SysUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace md5b64 {
namespace {

// An item that counts the live instances of its class, so that a test can see it freed.
class TCountedItem : public TCollectionItem {
public:
  TCountedItem() { ++Live; }
  ~TCountedItem() override { --Live; }

  static inline int Live = 0;
  std::string Name;
  int Number = 0;
};

class TOtherItem : public TCollectionItem {};

class CollectionTest : public testing::Test {
protected:
  // SetUp resets the shared Live count before each test, so items freed or leaked by one test
  // never shift the counts another test checks.
  void SetUp() override { TCountedItem::Live = 0; }

  // Adds items named after the letters of Names.
  static void AddNamed(TCollection& Collection, const std::string& Names) {
    // Each letter becomes the one-character Name of a new item. The static_cast holds only because
    // every collection in this file is built with TCountedItem as its item class.
    for (const char C : Names)
      static_cast<TCountedItem&>(Collection.Add()).Name = std::string(1, C);
  }
  // Joins the one-letter names in index order, so a deletion shows directly in the returned text.
  static std::string NamesOf(const TCollection& Collection) {
    std::string Names;
    for (std::size_t I = 0; I < Collection.Count(); ++I)
      Names += static_cast<TCountedItem&>(Collection.Items(I)).Name;
    return Names;
  }
};

TEST_F(CollectionTest, AddCreatesEmptyItemsOfTheItemClassInOrder) {
  // The item class is fixed when the collection is built, and every Add creates an item of that
  // class.
  TCollection Collection(TCollectionItemClass::Of<TCountedItem>());
  EXPECT_EQ(Collection.Count(), 0U);
  EXPECT_TRUE(Collection.ItemClass() == TCollectionItemClass::Of<TCountedItem>());
  EXPECT_FALSE(Collection.ItemClass() == TCollectionItemClass::Of<TOtherItem>());

  TCollectionItem& First = Collection.Add();
  // dynamic_cast rather than static_cast, so the test fails if Add returned a bare TCollectionItem
  // instead of the item class.
  auto* Counted = dynamic_cast<TCountedItem*>(&First);
  ASSERT_NE(Counted, nullptr);
  EXPECT_EQ(Counted->Name, "");
  EXPECT_EQ(Counted->Number, 0);
  EXPECT_EQ(First.Collection(), &Collection);
  EXPECT_EQ(First.Index(), 0U);

  // The first item's Name is empty, so the joined names of all four items read just "bcd".
  AddNamed(Collection, "bcd");
  EXPECT_EQ(Collection.Count(), 4U);
  EXPECT_EQ(NamesOf(Collection), "bcd");
  EXPECT_EQ(Collection.Items(3).Index(), 3U);
  // Adding more items leaves the first one at its original address.
  EXPECT_EQ(&Collection.Items(0), &First);
  EXPECT_EQ(TCountedItem::Live, 4);
}

TEST_F(CollectionTest, IndexOutsideTheListRaisesListError) {
  TCollection Collection(TCollectionItemClass::Of<TCountedItem>());
  AddNamed(Collection, "abc");
  try {
    // Index 3 equals Count, one past the last item, and the message carries that index.
    Collection.Items(3);
    ADD_FAILURE() << "no error raised";
  } catch (const EListError& Error) {
    EXPECT_EQ(Error.Message(), "List index out of bounds (3)");
  }
  EXPECT_THROW(Collection.Delete(3), EListError);
  // Casting -1 gives the largest size_t, so a wrapped-around negative index is rejected too.
  EXPECT_THROW(Collection.Items(static_cast<std::size_t>(-1)), EListError);
  // Every failed call leaves all three items in place.
  EXPECT_EQ(Collection.Count(), 3U);

  // An item made outside a collection has no place in one.
  TCountedItem Loose;
  EXPECT_EQ(Loose.Collection(), nullptr);
  EXPECT_THROW(Loose.Index(), EListError);
}

TEST_F(CollectionTest, DeleteAndClearFreeItems) {
  TCollection Collection(TCollectionItemClass::Of<TCountedItem>());
  AddNamed(Collection, "abcde");
  // Deleting the item at index 1 of "abcde" shifts the later items down, and each reports its new
  // index: 'c' moves from 2 to 1.
  Collection.Delete(1);
  EXPECT_EQ(NamesOf(Collection), "acde");
  EXPECT_EQ(Collection.Items(1).Index(), 1U);
  // Index 3 of "acde" is 'e' and index 0 is 'a', which leaves "cd" with two live items.
  Collection.Delete(3);
  Collection.Delete(0);
  EXPECT_EQ(NamesOf(Collection), "cd");
  EXPECT_EQ(TCountedItem::Live, 2);
  Collection.Clear();
  EXPECT_EQ(Collection.Count(), 0U);
  EXPECT_EQ(TCountedItem::Live, 0);
  // After Clear the collection still accepts new items.
  AddNamed(Collection, "x");
  EXPECT_EQ(NamesOf(Collection), "x");
}

// Destroying the collection at the end of the block destroys all eight items it created.
TEST_F(CollectionTest, CollectionFreesItsItemsWithItself) {
  {
    TCollection Collection(TCollectionItemClass::Of<TCountedItem>());
    AddNamed(Collection, "abcdefgh");
    EXPECT_EQ(TCountedItem::Live, 8);
  }
  EXPECT_EQ(TCountedItem::Live, 0);
}

} // namespace
} // namespace md5b64
