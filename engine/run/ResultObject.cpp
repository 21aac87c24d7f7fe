// The results object owns what a validation run built; it is freed through the handle table.
#include "engine/EngineContext.h"
#include "engine/EngineStores.h"
#include "engine/ResultClass.h"
#include "engine/checks/StructureListing.h"
#include "engine/run/MsgStore.h"
#include "engine/run/TagCountStore.h"
#include "engine/run/ValidateArgs.h"

ResultClass::~ResultClass() {
    if (engineStarted() && engineContext().currentResults == this)
        engineContext().currentResults = nullptr;
    delete messages;
    delete tagCounts;
    delete validation;
}

bool structureRowTarget(const zel::run::ValidateArgsClass& state, int32_t row, int32_t& line,
                        int32_t& character) {
    if (state.listing2First < 0 || row < state.listing2First || !state.structure)
        return false;
    // Made again for each question: a click on a row asks twice, and the store no longer changes.
    const zel::checks::StructureListing listing(state.structure, state.listing2Flags);
    const int32_t entry = listing.firstItem(row - state.listing2First);
    if (entry < 0)
        return false;
    const zel::run::StructureEntry& e = *state.structure->entry(entry);
    line = e.line;
    character = e.character;
    return true;
}
