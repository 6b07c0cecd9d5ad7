// The colour arithmetic of a shoe: counting and scoring colours, choosing the laces to take and
// to give back, moving laces between shoes, and regrouping a shoe's laces by colour. The rules
// are the plain functions of game/rules; here they run on a copy of the shoes and what they did
// is done to the lace lists and targets. Nothing flies until the merge pass sends the laces.
#include <algorithm>
#include <array>

#include "game/GameCommon.h"
#include "game/flow/Managers.h"
#include "game/play/RulesReplay.h"
#include "game/play/ShoeManager.h"
#include "game/rules/Laces.h"
#include "game/shoes/Lace.h"
#include "game/shoes/Shoes.h"
#include "game/shoes/Slot.h"

namespace game {

namespace {

rules::Shoe CopyOf(const Shoes* shoe) {
    return RulesShoe(*shoe);
}

Lace* LaceAt(const Shoes* shoe, int k) {
    return k < 0 ? nullptr : shoe->laces[static_cast<size_t>(k)];
}

}  // namespace

int Shoes::SlotCount() const {
    return LevelSlotCount(this);
}

int Shoes::CountColor(int colID, bool ignoreLockingStatus) const {
    return CopyOf(this).CountColor(colID, ignoreLockingStatus);
}

void Shoes::CalculateParamsColor(int colID) {
    const ShoeManager* sm = Managers::shoeManager;
    const rules::Score s = rules::CalculateParamsColor(
        CopyOf(this), colID, {sm->colorWeight, sm->freeSlotWeight, sm->otherColorCountWeight, sm->colorCountWeight});
    matchColorNumber = s.matchColorNumber;
    otherColorNumber = s.otherColorNumber;
    freeSlotNumber = s.freeSlotNumber;
    colorCount = s.colorCount;
    weight = s.weight;
}

Lace* Shoes::FindLaceWithColor(int colID) const {
    return LaceAt(this, rules::FindLaceWithColor(CopyOf(this), colID));
}

Lace* Shoes::FindLaceNotColor(int colID) const {
    return LaceAt(this, rules::FindLaceNotColor(CopyOf(this), colID, SlotCount()));
}

void Shoes::TakeLacesFromOther(Shoes* other, int colID) {
    if (!other || other == this) return;
    RulesReplay replay;
    rules::Shoe self = replay.Copy(this);
    rules::Shoe them = replay.Copy(other);
    rules::TakeLacesFromOther(self, them, colID, SlotCount(), replay);
}

void Shoes::TakeAllLaces(int colID, const std::vector<Shoes*>& shoes) {
    RulesReplay replay;
    // One copy per shoe, however often the list names it; the gatherer is itself when listed.
    std::vector<Shoes*> objects{this};
    std::vector<rules::Shoe> copies{replay.Copy(this)};
    std::vector<size_t> listed;
    for (Shoes* s : shoes) {
        if (!s) continue;
        auto it = std::find(objects.begin(), objects.end(), s);
        if (it == objects.end()) {
            objects.push_back(s);
            copies.push_back(replay.Copy(s));
            it = objects.end() - 1;
        }
        listed.push_back(static_cast<size_t>(it - objects.begin()));
    }
    std::vector<rules::Shoe*> holders;
    for (size_t k : listed) holders.push_back(&copies[k]);
    rules::TakeAllLaces(copies[0], colID, holders, SlotCount(), replay);
}

bool Shoes::IsComplete() const {
    return rules::IsComplete(CopyOf(this), SlotCount());
}

bool Shoes::IsLocked() const {
    return rules::IsLocked(CopyOf(this), SlotCount());
}

void Shoes::SortLaces() {
    // A shoe holds at most as many laces as it has slots; the copy holds no more than that.
    if (laces.size() > rules::LaceList::kCapacity) return;
    // Each lace of the copy carries its place in this list, so the order comes back without a
    // table (this runs for every holder of every cycle and every shoe whose laces are sent).
    rules::Shoe s = RulesShoe(*this);
    for (size_t k = 0; k < s.laces.size(); ++k) s.laces[k].id = static_cast<int16_t>(k);
    rules::SortLaces(s);
    std::array<Lace*, rules::LaceList::kCapacity> before{};
    std::copy(laces.begin(), laces.end(), before.begin());
    for (size_t k = 0; k < s.laces.size(); ++k) laces[k] = before[static_cast<size_t>(s.laces[k].id)];
    for (size_t k = 0; k < laces.size(); ++k) laces[k]->target = k < slots.size() ? slots[k] : laces[k]->slot;
}

void Shoes::SendLaces() {
    // Grouping grouped laces changes nothing and a lace in its target slot stays put, so a shoe
    // whose laces nothing has touched since they were all home has nothing to do.
    if (!lacesTouched_) return;
    SortLaces();
    // Starting a flight leaves the shoe's lace list as it is.
    for (Lace* lace : laces) lace->MoveToTargetSlot();
    // A lace waiting to set off still stands in its old slot, and a later pass sends it again.
    lacesTouched_ = std::any_of(laces.begin(), laces.end(), [](const Lace* l) { return l->slot != l->target; });
}

void Shoes::Finished() {
    finished = true;
    if (collider) collider->enabled = false;
    RemoveFirst(ShoeManager::connectingShoes, this);
    if (border) border->SetActive(true);
}

void Shoes::SetColor() {
    if (laces.empty()) return;
    colorID = laces.front()->colorID;
    StartSequence(SetColor_());
}

}  // namespace game
