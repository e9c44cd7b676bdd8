// Touch and keyboard delivery: order, claiming, swallowing, removal inside handlers and the
// view-to-design conversion.
#include "tests/support/CoreFixture.h"

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

namespace coretest {
namespace {

using namespace sol;
using Log = std::vector<std::string>;

// Checks who hears queued input, and in what order, by having listeners write their name and the
// callback into one shared log. A test hangs nodes on the running scene, registers listeners by
// node or by fixed priority, queues events on the director and calls step, which is when they are
// delivered. The whole log is then compared, so a missing, extra or misplaced entry fails. The
// parameterised suites reuse this setup for claiming and for coordinates.
class DispatcherTest : public CoreTest {
protected:
    DispatcherTest() : scene(runScene()) {}

    // A listener that logs "who:began" (and moved, ended, cancelled) and claims as told.
    std::unique_ptr<TouchListener> listener(const std::string& who, bool claims = false,
                                            bool swallows = false) {
        auto l = std::make_unique<TouchListener>();
        l->swallow = swallows;
        // The value returned from onBegan is the claim. The name and the claim are captured by
        // copy because the handler runs long after this call has returned.
        l->onBegan = [this, who, claims](Touch&) {
            heard.push_back(who + ":began");
            return claims;
        };
        l->onMoved = [this, who](Touch&) { heard.push_back(who + ":moved"); };
        l->onEnded = [this, who](Touch&) { heard.push_back(who + ":ended"); };
        l->onCancelled = [this, who](Touch&) { heard.push_back(who + ":cancelled"); };
        return l;
    }
    // The parent takes ownership, so the returned pointer is good only while the node lives.
    Node* child(Node* parent, const std::string& name, int localZ = 0, float globalZ = 0) {
        auto n = std::make_unique<Node>();
        n->setName(name);
        n->setGlobalZOrder(globalZ);
        return parent->addChild(std::move(n), localZ);
    }
    // Queues a whole touch, down, a small move and up, and delivers it in one step, so that a
    // claimant logs moved and ended as well as began.
    void touch(Vec2 at = {100, 100}, int id = 1) {
        director.queueTouchDown(id, toView(at));
        director.queueTouchMove(id, toView(at + Vec2{5, 5}));
        director.queueTouchUp(id, toView(at + Vec2{5, 5}));
        step();
    }

    Scene* scene;
    Log heard;
};

TEST_F(DispatcherTest, OrderIsNegativeFixedThenTopmostDrawnNodeDownThenPositiveFixed) {
    // Drawn bottom first: g (global z -1, deep inside a2), the scene, a1 (negative local z),
    // a, a2, b, then e and e1 (global z 2; e1 inherits it).
    Node* e = child(scene, "e", -5, 2);
    Node* e1 = child(e, "e1");
    Node* a = child(scene, "a");
    Node* b = child(scene, "b", 1);
    Node* a1 = child(a, "a1", -1);
    Node* a2 = child(a, "a2");
    Node* g = child(a2, "g", 0, -1);
    auto& d = director.dispatcher();
    d.addTouchListener(listener("+3"), 3);
    d.addTouchListener(listener("-1"), -1);
    // Registered in an order that matches neither the tree nor the expected log, so registration
    // order alone cannot pass. Node e has the lowest local z, -5, yet its global z of 2 lifts it
    // above b; g sits deep in the tree, yet its global z of -1 puts it last of the nodes.
    for (Node* n : {g, a1, b, e1, a, e, a2})
        d.addTouchListener(listener(n->name()), n);
    d.addTouchListener(listener("+1"), 1);
    d.addTouchListener(listener("-5"), -5);
    touch();
    // Nobody claims here, so every listener gets its began and none gets moved or ended.
    EXPECT_EQ(heard, (Log{"-5:began", "-1:began", "e1:began", "e:began", "b:began", "a2:began",
                          "a:began", "a1:began", "g:began", "+1:began", "+3:began"}));
}

TEST_F(DispatcherTest, EqualLocalZKeepsInsertionOrderAndLaterDrawsOnTop) {
    Node* first = child(scene, "first", 2);
    Node* second = child(scene, "second", 2);
    Node* low = child(scene, "low", 1);
    // Registering low between the other two shows that draw order decides: second was added to the
    // scene after first at the same z, so it is on top and hears the touch first.
    for (Node* n : {first, low, second})
        director.dispatcher().addTouchListener(listener(n->name()), n);
    touch();
    EXPECT_EQ(heard, (Log{"second:began", "first:began", "low:began"}));
}

struct ClaimCase {
    const char* name;
    // The first flag is what onBegan returns, the second is the listener's swallow setting.
    std::vector<std::pair<bool, bool>> claimsSwallows; // per listener, in delivery order
    Log expected;
};

class Claiming : public DispatcherTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(Claiming, ClaimantsGetTheRestAndSwallowingStopsTheBeginning) {
    const auto& c = GetParam();
    for (size_t i = 0; i < c.claimsSwallows.size(); ++i) {
        auto [claims, swallows] = c.claimsSwallows[i];
        // Entry i gets fixed priority i + 1, so the order of the vector is the order of delivery
        // and the names run L1, L2, L3.
        director.dispatcher().addTouchListener(
            listener("L" + std::to_string(i + 1), claims, swallows), static_cast<int>(i + 1));
    }
    touch();
    EXPECT_EQ(heard, c.expected);
}

// In the third case L1 claims without swallowing, L2 declines, and L3 claims and swallows, so L4
// never hears the touch; the move then goes to L1 and L3 before either gets the end. The cases
// where a listener swallows without claiming show that swallowing has no effect unless the touch
// is claimed.
INSTANTIATE_TEST_SUITE_P(
    Cases, Claiming,
    ::testing::Values(ClaimCase{"NobodyClaims",
                                {{false, false}, {false, true}, {false, false}},
                                {"L1:began", "L2:began", "L3:began"}},
                      ClaimCase{"SwallowingClaimantStopsTheRest",
                                {{true, true}, {true, false}, {true, false}},
                                {"L1:began", "L1:moved", "L1:ended"}},
                      ClaimCase{"ClaimWithoutSwallowLetsItGoOn",
                                {{true, false}, {false, false}, {true, true}, {true, false}},
                                {"L1:began", "L2:began", "L3:began", "L1:moved", "L3:moved",
                                 "L1:ended", "L3:ended"}},
                      ClaimCase{"LastClaims",
                                {{false, true}, {false, false}, {true, true}},
                                {"L1:began", "L2:began", "L3:began", "L3:moved", "L3:ended"}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(DispatcherTest, SecondFingerWhileOneIsDownIsIgnored) {
    director.dispatcher().addTouchListener(listener("L", true, true), 1);
    director.queueTouchDown(1, toView({100, 100}));
    // Finger 2 goes down while finger 1 is held, so its down, move and up must all leave no entry,
    // even though the listener would claim them.
    director.queueTouchDown(2, toView({200, 200}));
    director.queueTouchMove(2, toView({210, 210}));
    director.queueTouchUp(2, toView({210, 210}));
    step();
    EXPECT_EQ(heard, (Log{"L:began"}));
    // Both events are delivered in the same step, in queue order: the up frees the dispatcher, so
    // the down of finger 2 right behind it starts a new touch.
    director.queueTouchUp(1, toView({100, 100}));
    director.queueTouchDown(2, toView({200, 200}));
    step();
    EXPECT_EQ(heard, (Log{"L:began", "L:ended", "L:began"}));
}

TEST_F(DispatcherTest, RemovingEveryListenerInsideBeganStopsAllDelivery) {
    auto& d = director.dispatcher();
    d.addTouchListener(listener("L1", true, false), 1);
    auto remover = std::make_unique<TouchListener>();
    // Returns a claim after removing itself and everyone else. That claim must not be kept, nor
    // the one L1 made just before, or the queued move and up would reach listeners that are gone.
    remover->onBegan = [this](Touch&) {
        heard.push_back("remover:began");
        director.dispatcher().removeAllListeners();
        return true;
    };
    remover->onEnded = [this](Touch&) { heard.push_back("remover:ended"); };
    d.addTouchListener(std::move(remover), 2);
    d.addTouchListener(listener("L3", true, false), 3);
    auto k = std::make_unique<KeyboardListener>();
    k->onKeyReleased = [this](KeyCode) { heard.push_back("key"); };
    d.addKeyboardListener(std::move(k), 1);
    touch();
    // The key waits in the queue and is delivered by the step inside the next touch, which proves
    // that keyboard listeners were removed along with the touch listeners.
    director.queueKeyReleased(KeyCode::Back);
    touch();
    EXPECT_EQ(heard, (Log{"L1:began", "remover:began"}));
    EXPECT_EQ(d.listenerCount(), 0u);
}

TEST_F(DispatcherTest, RemovingEveryListenerInsideAKeyHandlerStopsTheRestOfTheEvent) {
    auto& d = director.dispatcher();
    for (int p : {1, 2}) {
        auto k = std::make_unique<KeyboardListener>();
        // Each handler removes all listeners, itself included while it is still running. Priority
        // 1 comes first, so key2 would appear only if delivery went on over the removed entries.
        k->onKeyReleased = [this, p](KeyCode) {
            heard.push_back("key" + std::to_string(p));
            director.dispatcher().removeAllListeners();
        };
        d.addKeyboardListener(std::move(k), p);
    }
    director.queueKeyReleased(KeyCode::Back);
    step();
    EXPECT_EQ(heard, (Log{"key1"}));
}

TEST_F(DispatcherTest, ListenerOfANodeThatIsNotRunningHearsNothing) {
    auto loose = std::make_unique<Node>();
    // The node has no parent yet. The registration is accepted all the same and starts to work
    // once the node joins the running scene further down, with no second call.
    director.dispatcher().addTouchListener(listener("loose", true), loose.get());
    Node* removed = child(scene, "removed");
    director.dispatcher().addTouchListener(listener("removed", true), removed);
    // Holding the detached node keeps it alive, so its silence comes from not running and not from
    // having been destroyed.
    std::unique_ptr<Node> kept = scene->detachChild(removed);
    touch();
    EXPECT_TRUE(heard.empty());
    scene->addChild(std::move(loose));
    touch();
    EXPECT_EQ(heard, (Log{"loose:began", "loose:moved", "loose:ended"}));
}

TEST_F(DispatcherTest, NodeRemovedByItsOwnBeganGetsNothingMore) {
    auto* self = scene->addChild(std::make_unique<ProbeNode>("self", nullptr, &destroyed["self"]));
    auto l = listener("self", true);
    l->onBegan = [this, self](Touch&) {
        heard.push_back("self:began");
        // The node leaves the scene in the middle of its own callback and the handler still
        // returns a claim. Nothing may be delivered on the strength of that claim afterwards.
        self->removeFromParent();
        return true;
    };
    director.dispatcher().addTouchListener(std::move(l), self);
    director.queueTouchDown(1, toView({1, 1}));
    step();
    // By the end of the step the node has been destroyed, so the up that follows would have no
    // live node behind it.
    EXPECT_TRUE(destroyed["self"]);
    director.queueTouchUp(1, toView({1, 1}));
    step();
    EXPECT_EQ(heard, (Log{"self:began"}));
}

TEST_F(DispatcherTest, ListenerRemovedByAnotherHearsNothingMore) {
    auto& d = director.dispatcher();
    TouchListener* victim = nullptr;
    auto remover = listener("remover", true);
    // The victim is captured by reference because it does not exist yet; it is filled in below,
    // before the touch is delivered. The handler returns false, so the remover gets no moved or
    // ended although its other handlers would log them.
    remover->onBegan = [this, &victim](Touch&) {
        heard.push_back("remover:began");
        director.dispatcher().removeListener(victim);
        return false;
    };
    d.addTouchListener(std::move(remover), 1);
    victim = d.addTouchListener(listener("victim", true), 2);
    d.addTouchListener(listener("last", true), 3);
    touch();
    EXPECT_EQ(heard, (Log{"remover:began", "last:began", "last:moved", "last:ended"}));
}

TEST_F(DispatcherTest, ClaimantWhoseNodeLeftTheSceneGetsNoEnd) {
    Node* n = child(scene, "n");
    director.dispatcher().addTouchListener(listener("n", true), n);
    director.dispatcher().addTouchListener(listener("fixed", true), 1);
    director.queueTouchDown(1, toView({5, 5}));
    step();
    // The node leaves between two steps, after it has claimed. It hears neither the end nor a
    // cancel, while the other claimant still gets the rest of the touch.
    std::unique_ptr<Node> kept = scene->detachChild(n);
    director.queueTouchMove(1, toView({6, 6}));
    director.queueTouchUp(1, toView({6, 6}));
    step();
    EXPECT_EQ(heard, (Log{"n:began", "fixed:began", "fixed:moved", "fixed:ended"}));
}

TEST_F(DispatcherTest, HostCancelGoesToClaimantsOnly) {
    director.dispatcher().addTouchListener(listener("claims", true), 1);
    director.dispatcher().addTouchListener(listener("passes"), 2);
    director.queueTouchDown(4, toView({5, 5}));
    director.queueTouchCancel(4);
    // The cancel has already finished this touch, so the late up must add no entry.
    director.queueTouchUp(4, toView({5, 5}));
    step();
    EXPECT_EQ(heard, (Log{"claims:began", "passes:began", "claims:cancelled"}));
}

TEST_F(DispatcherTest, KeyboardFollowsTheSameOrder) {
    auto& d = director.dispatcher();
    Node* n = child(scene, "node");
    for (int p : {2, -1, 1, 0}) {
        auto k = std::make_unique<KeyboardListener>();
        k->onKeyReleased = [this, p](KeyCode) { heard.push_back(std::to_string(p)); };
        // Zero is a marker for the listener tied to the node, not a priority. The expected log
        // puts it between -1 and 1, just as for touches.
        if (p == 0)
            d.addKeyboardListener(std::move(k), n);
        else
            d.addKeyboardListener(std::move(k), p);
    }
    KeyCode got = KeyCode::Unknown;
    auto k = std::make_unique<KeyboardListener>();
    k->onKeyReleased = [&got](KeyCode key) { got = key; };
    d.addKeyboardListener(std::move(k), 5);
    director.queueKeyReleased(KeyCode::Backspace);
    step();
    EXPECT_EQ(heard, (Log{"-1", "0", "1", "2"}));
    EXPECT_EQ(got, KeyCode::Backspace);
}

struct ViewCase {
    Size frame;
    Vec2 pixels, design;
};

class ViewToDesign : public DispatcherTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(ViewToDesign, TopLeftPixelsBecomeBottomLeftDesignPoints) {
    const ViewCase& c = GetParam();
    director.setFrameSize(c.frame);
    Touch seen;
    auto l = std::make_unique<TouchListener>();
    // Copies the touch out during the callback, then returns true through the comma operator.
    l->onBegan = [&seen](Touch& t) { return seen = t, true; };
    director.dispatcher().addTouchListener(std::move(l), 1);
    director.queueTouchDown(1, c.pixels);
    step();
    EXPECT_FLOAT_EQ(seen.location.x, c.design.x);
    EXPECT_FLOAT_EQ(seen.location.y, c.design.y);
    EXPECT_EQ(seen.locationInView, c.pixels);
    // At began the touch has not moved, so its start and its current location must be equal.
    EXPECT_EQ(seen.startLocation, seen.location);
}

// The design area is 960 by 640 whatever the frame, and each axis is scaled on its own. With a
// 1920 by 1080 frame, pixel (192, 108) gives x = 192 / 2 = 96; 108 is a tenth of the height, or 64
// points from the top, so y = 640 - 64 = 576.
INSTANTIATE_TEST_SUITE_P(Frames, ViewToDesign,
                         ::testing::Values(ViewCase{{1920, 1280}, {0, 0}, {0, 640}},
                                           ViewCase{{1920, 1280}, {1920, 1280}, {960, 0}},
                                           ViewCase{{1920, 1280}, {480, 320}, {240, 480}},
                                           ViewCase{{960, 640}, {100, 40}, {100, 600}},
                                           ViewCase{{1920, 1080}, {960, 540}, {480, 320}},
                                           ViewCase{{1920, 1080}, {192, 108}, {96, 576}}));

} // namespace
} // namespace coretest
