// The loudspeaker (SpeakerRepair.cpp): each wire fits only its own socket.
#include "tests/game/activities/cleaning/CleaningFixture.h"

namespace lagovine::test {
namespace {

TEST_F(CleaningRules, AWireFitsOnlyItsOwnSocket) {
    untilWiresLive();
    expectOnlyOwnPlaceTakes("SpeakerRepairingBg/item0",
                            {"SpeakerRepairingBg/colled1", "SpeakerRepairingBg/colled2"},
                            "SpeakerRepairingBg/colled0", "sounds/put-in-dustbin.mp3");
}

} // namespace
} // namespace lagovine::test
