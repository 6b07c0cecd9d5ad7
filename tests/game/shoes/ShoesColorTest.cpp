// The colour arithmetic of a shoe, by tables of small cases. Colours are letters ('A' is colour
// 0); a lower-case letter is a lace locked for the merge pass (see ShoeScene.h).
#include <gtest/gtest.h>

#include "tests/game/shoes/ShoeScene.h"

namespace shoes_test {
namespace {

class ShoesColor : public ::testing::Test {
protected:
    ShoeScene s;
    static int IndexOf(const Shoes* shoe, const Lace* lace) {
        for (size_t k = 0; k < shoe->laces.size(); ++k)
            if (shoe->laces[k] == lace) return static_cast<int>(k);
        return -1;
    }
};

TEST_F(ShoesColor, CountColorSkipsLockedLacesUnlessTold) {
    Shoes* shoe = s.MakeShoe(6, "AaBAb");
    EXPECT_EQ(shoe->CountColor(0, true), 3);
    EXPECT_EQ(shoe->CountColor(0, false), 2);
    EXPECT_EQ(shoe->CountColor(1, true), 2);
    EXPECT_EQ(shoe->CountColor(1, false), 1);
    EXPECT_EQ(shoe->CountColor(4, true), 0);
}

TEST_F(ShoesColor, CollectorScoreTable) {
    // Weights as powers of ten, so the weight spells out the four values.
    s.sm->colorWeight = 1000;
    s.sm->otherColorCountWeight = 100;
    s.sm->freeSlotWeight = 10;
    s.sm->colorCountWeight = 1;
    struct Case {
        int slots;
        const char* laces;
        int col;
        int match, freeSlots, other, colors;
    };
    const Case cases[] = {
        {4, "", 0, 0, 6, 6, 6},  // an empty shoe, either template
        {6, "", 0, 0, 6, 6, 6},
        {6, "AAb", 0, 2, 5, 5, 4},  // a locked lace of another colour takes a free slot away
        {6, "AAB", 0, 2, 6, 5, 4},
        {4, "BCD", 0, 0, 6, 3, 3},  // the colour itself absent
        {4, "bcDA", 0, 1, 4, 3, 2},
        {4, "AAAA", 1, 0, 6, 2, 5},
    };
    for (const Case& c : cases) {
        Shoes* shoe = s.MakeShoe(c.slots, c.laces);
        shoe->CalculateParamsColor(c.col);
        SCOPED_TRACE(std::string(c.laces) + " for " + static_cast<char>('A' + c.col));
        EXPECT_EQ(shoe->matchColorNumber, c.match);
        EXPECT_EQ(shoe->freeSlotNumber, c.freeSlots);
        EXPECT_EQ(shoe->otherColorNumber, c.other);
        EXPECT_EQ(shoe->colorCount, c.colors);
        EXPECT_EQ(shoe->weight, 1000 * c.match + 100 * c.other + 10 * c.freeSlots + c.colors);
    }
}

TEST_F(ShoesColor, LaceToTakeAndLaceToGiveBack) {
    struct Case {
        int slots;
        const char* laces;
        int col;
        int withColor;  // index of FindLaceWithColor's lace, -1 none
        int notColor;   // index of FindLaceNotColor's lace, -1 none
    };
    const Case cases[] = {
        {4, "ABAB", 0, 2, 3},   // the last one of each kind
        {4, "AbAb", 0, 2, -1},  // full, but every other colour is locked
        {4, "aBaB", 0, -1, 3},  // every lace of the colour is locked
        {6, "ABC", 0, 0, -1},   // a free slot: nothing needs giving back
        {4, "ABC", 1, 1, -1},  {6, "ABCDEF", 0, 0, 5}, {4, "", 0, -1, -1},
    };
    for (const Case& c : cases) {
        Shoes* shoe = s.MakeShoe(c.slots, c.laces);
        SCOPED_TRACE(c.laces);
        EXPECT_EQ(IndexOf(shoe, shoe->FindLaceWithColor(c.col)), c.withColor);
        EXPECT_EQ(IndexOf(shoe, shoe->FindLaceNotColor(c.col)), c.notColor);
    }
}

TEST_F(ShoesColor, TakeLacesFromOtherTable) {
    struct Case {
        int slots;
        const char* self;
        const char* other;
        const char* selfAfter;
        const char* otherAfter;
    };
    // Always taking colour A.
    const Case cases[] = {
        {4, "AB", "AC", "ABa", "C"},      // a free slot: the lace simply comes over, locked
        {4, "ABCD", "AA", "ABaa", "DC"},  // full: one of its other colours goes back per lace
        {4, "Abcd", "AA", "Abcd", "AA"},  // full with every other colour locked: nothing moves
        {4, "B", "aC", "B", "aC"},        // the other's only A is locked: nothing moves
        {4, "AAA", "AAA", "AAAa", "AA"},  // stops once it holds A in every slot
        {4, "bbbb", "A", "bbbb", "A"},    // a locked shoe neither takes nor gives
        {6, "ABC", "AA", "ABCaa", ""},    // six slots, three laces: two free slots filled
        {4, "BC", "DE", "BC", "DE"},      // no A anywhere
    };
    for (const Case& c : cases) {
        ShoeManager::lockedLaces.clear();
        Shoes* self = s.MakeShoe(c.slots, c.self);
        Shoes* other = s.MakeShoe(c.slots, c.other);
        self->TakeLacesFromOther(other, 0);
        SCOPED_TRACE(std::string(c.self) + " takes A from " + c.other);
        EXPECT_EQ(ShoeScene::Letters(self), c.selfAfter);
        EXPECT_EQ(ShoeScene::Letters(other), c.otherAfter);
    }
}

TEST_F(ShoesColor, TakenLacesHeadForTheNextFreeSlot) {
    Shoes* self = s.MakeShoe(6, "ABC");
    Shoes* other = s.MakeShoe(6, "AA");
    Lace* second = other->laces[1];
    Lace* first = other->laces[0];
    self->TakeLacesFromOther(other, 0);
    // The giver's last lace first.
    EXPECT_EQ(second->target, self->slots[3]);
    EXPECT_EQ(first->target, self->slots[4]);
    // Nothing flies yet: the laces still stand where they were.
    EXPECT_EQ(second->slot, other->slots[1]);
}

TEST_F(ShoesColor, ExchangedLacesHeadForEachOthersSlots) {
    Shoes* self = s.MakeShoe(4, "ABCD");
    Shoes* other = s.MakeShoe(4, "AA");
    Lace* c = self->laces[2];
    Lace* d = self->laces[3];
    Lace* a0 = other->laces[0];
    Lace* a1 = other->laces[1];
    self->TakeLacesFromOther(other, 0);
    EXPECT_EQ(a1->target, self->slots[3]);
    EXPECT_EQ(d->target, other->slots[1]);
    EXPECT_EQ(a0->target, self->slots[2]);
    EXPECT_EQ(c->target, other->slots[0]);
    EXPECT_FALSE(ShoeScene::Locked(c));
    EXPECT_FALSE(ShoeScene::Locked(d));
}

TEST_F(ShoesColor, TakeAllLacesTable) {
    struct Case {
        int slots;
        std::vector<const char*> holders;  // holders[gatherer] gathers A from the list
        int gatherer;
        std::vector<const char*> after;
    };
    const Case cases[] = {
        // The gatherer completes on the first holder: the second keeps its laces.
        {4, {"AA", "AAA", "AA"}, 0, {"aaaa", "A", "AA"}},
        // Full: it trades its other colours, last first, holder after holder.
        {4, {"ABCD", "A", "AA"}, 0, {"aaaa", "D", "CB"}},
        // Locking its own A makes it a locked shoe: it stops before taking anything.
        {4, {"Abbb", "AA"}, 0, {"abbb", "AA"}},
        // Holders without the colour and the gatherer itself are passed over, wherever it stands.
        {4, {"BC", "A", "AB"}, 1, {"BC", "aa", "B"}},
        // Not enough A to complete: the list simply ends.
        {6, {"AB", "AC", "DA"}, 0, {"aBaa", "C", "D"}},
    };
    for (const Case& c : cases) {
        ShoeManager::lockedLaces.clear();
        std::vector<Shoes*> shoes;
        for (const char* h : c.holders) shoes.push_back(s.MakeShoe(c.slots, h));
        shoes[static_cast<size_t>(c.gatherer)]->TakeAllLaces(0, shoes);
        SCOPED_TRACE(::testing::PrintToString(c.holders));
        for (size_t k = 0; k < shoes.size(); ++k) EXPECT_EQ(ShoeScene::Letters(shoes[k]), c.after[k]) << "shoe " << k;
    }
}

TEST_F(ShoesColor, CompleteAndLockedTable) {
    struct Case {
        int slots;
        const char* laces;
        bool complete, locked;
    };
    const Case cases[] = {
        {4, "AAAA", true, false},   {4, "AAA", false, false},  {4, "AAAB", false, false}, {4, "", false, false},
        {4, "aaaa", true, true},    {4, "aaaB", false, false}, {4, "aab", false, false},  {4, "abcd", false, true},
        {6, "AAAAAA", true, false}, {6, "AAAA", false, false}, {6, "aaaaaa", true, true},
    };
    for (const Case& c : cases) {
        Shoes* shoe = s.MakeShoe(c.slots, c.laces);
        SCOPED_TRACE(c.laces);
        EXPECT_EQ(shoe->IsComplete(), c.complete);
        EXPECT_EQ(shoe->IsLocked(), c.locked);
    }
}

TEST_F(ShoesColor, SlotCountIsTheLevelTemplates) {
    Shoes* shoe = s.MakeShoe(4, "AAAA");
    EXPECT_EQ(shoe->SlotCount(), 4);
    EXPECT_TRUE(shoe->IsComplete());
    Shoes* six = s.MakeShoe(6);
    ShoeManager::shoesTemplate = six;
    EXPECT_EQ(shoe->SlotCount(), 6);
    EXPECT_FALSE(shoe->IsComplete());
}

TEST_F(ShoesColor, SortLacesTable) {
    const std::pair<const char*, const char*> cases[] = {
        {"ABBCCC", "CCCBBA"}, {"ABCC", "CCBA"},  // C is exchanged to the front past A, which lands behind B
        {"ABAB", "AABB"},                        // equal counts never exchange
        {"BAA", "AAB"},       {"CABCAB", "CCAABB"}, {"", ""},
    };
    for (const auto& [before, after] : cases) {
        Shoes* shoe = s.MakeShoe(6, before);
        std::vector<Lace*> original = shoe->laces;
        shoe->SortLaces();
        SCOPED_TRACE(before);
        EXPECT_EQ(ShoeScene::Letters(shoe), after);
        // Laces of one colour keep their order, and lace k is sent to slot k.
        for (size_t k = 0; k < shoe->laces.size(); ++k) {
            EXPECT_EQ(shoe->laces[k]->target, shoe->slots[k]);
            for (size_t j = k + 1; j < shoe->laces.size(); ++j)
                if (shoe->laces[k]->colorID == shoe->laces[j]->colorID) {
                    EXPECT_LT(std::find(original.begin(), original.end(), shoe->laces[k]),
                              std::find(original.begin(), original.end(), shoe->laces[j]));
                }
        }
    }
}

TEST_F(ShoesColor, FinishedLeavesTheGroupAndShowsTheBorder) {
    Shoes* shoe = s.MakeShoe(4, "AAAA");
    Shoes* other = s.MakeShoe(4, "B");
    ShoeManager::connectingShoes = {other, shoe};
    shoe->collider->enabled = true;
    shoe->Finished();
    EXPECT_TRUE(shoe->finished);
    EXPECT_FALSE(shoe->collider->enabled);
    EXPECT_TRUE(shoe->border->ActiveSelf());
    EXPECT_EQ(ShoeManager::connectingShoes, std::vector<Shoes*>{other});
    EXPECT_EQ(shoe->colorID, -1);  // the colour comes later, with SetColor
}

TEST_F(ShoesColor, SetColorTakesTheFirstLacesColourAndStartsTheFinish) {
    Shoes* shoe = s.MakeShoe(4, "CCCC");
    shoe->SetColor();
    EXPECT_EQ(shoe->colorID, 2);
    EXPECT_EQ(shoe->anim->LastTrigger(), "Finished");
}

}  // namespace
}  // namespace shoes_test
