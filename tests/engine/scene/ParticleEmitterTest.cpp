/*
 * Drives particle emitters by hand and checks what they emit, log and draw. A helper writes an
 * emitter file as property-list text, a small world stores it with its picture and puts the
 * emitter into a running scene, and the tests then step time in thirtieths of a second. Particle
 * counts show the timing, recorded log lines show how bad files are refused, and pixels of a
 * rendered frame show colour, size, place and texture. The emitter must belong to the running
 * scene before it is stepped, or nothing is born.
 */
#include "engine/scene/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "tests/engine/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace sol::test {
namespace {

// A particle-designer file: defaults for a still, red, additive emitter, with overrides.
std::string particleFile(const std::map<std::string, double>& overrides = {},
                         const std::string& texture = "dot.png") {
    // A sorted map, so the text comes out in the same key order each time, with "angle" first.
    // Tests that cut or search the text rely on this layout.
    std::map<std::string, double> keys = {
        {"maxParticles", 20},
        {"particleLifespan", 2},
        {"duration", -1},
        {"emitterType", 0},
        {"speed", 0},
        {"angle", 90},
        {"startParticleSize", 8},
        {"finishParticleSize", 8},
        {"startColorRed", 1},
        {"startColorGreen", 0},
        {"startColorBlue", 0},
        {"startColorAlpha", 1},
        {"finishColorRed", 1},
        {"finishColorGreen", 0},
        {"finishColorBlue", 0},
        {"finishColorAlpha", 1},
        {"blendFuncSource", 770},
        {"blendFuncDestination", 1},
        {"positionType", 0},
    };
    // An override may also add a key that has no default, as particleLifespanVariance does in one
    // of the tests.
    for (const auto& [k, v] : overrides)
        keys[k] = v;
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\"><dict>\n";
    for (const auto& [k, v] : keys) {
        if (std::isnan(v)) continue; // a way to leave a key out
        // std::to_string writes six decimals: 20 becomes "20.000000", and 1e-6 is the smallest
        // power of ten that does not turn into zero.
        xml += "<key>" + k + "</key><real>" + std::to_string(v) + "</real>\n";
    }
    // An empty name leaves the key out altogether, which is how the file without a texture is
    // made.
    if (!texture.empty()) xml += "<key>textureFileName</key><string>" + texture + "</string>\n";
    return xml + "</dict></plist>\n";
}

// A world whose director already runs an empty scene, with a white 8 x 8 dot beside the emitter
// files. White lets the colour given in the file show unchanged.
struct ParticleWorld : World {
    // Not owned: the director gets the scene itself.
    Scene* scene = nullptr;
    ParticleWorld() {
        auto s = Scene::create();
        // Taken before the move below, which leaves s empty.
        scene = s.get();
        director->runWithScene(std::move(s));
        picture("fx/dot.png", 8, 8, argb(255, 255, 255));
    }
    // Writes the file first, because create() reads it at once: an emitter of a missing file is
    // already unloaded and logged when create() returns. A broken file still gives an emitter, so
    // tests can step it and see that it stays empty.
    ParticleEmitter* add(const std::string& file, const std::string& bytes) {
        assets.write(file, bytes);
        ParticleEmitter* e = scene->addChild(ParticleEmitter::create(file));
        e->setPosition(480, 320);
        return e;
    }
};

// 30 steps make one second, so the default lifespan of 2 seconds is 60 steps.
constexpr float kStep = 1.0f / 30;

// With 20 particles and a lifespan of 2 seconds, 10 are born each second, so about 10 are live
// after the first 30 steps. The next 150 steps last 5 seconds, long enough for births and deaths
// to balance near the maximum.
TEST(ParticleEmitter, EmitsAtItsFileRateAndNeverMoreThanItsMaximum) {
    ParticleWorld w;
    ParticleEmitter* e = w.add("fx/burst.plist", particleFile());
    ASSERT_TRUE(e->loaded());
    EXPECT_TRUE(e->isActive());
    const double rate = 20 / 2.0; // maxParticles / particleLifespan, per second
    double t = 0;
    for (int frame = 0; frame < 30; ++frame, t += kStep)
        e->update(kStep);
    // One either way, as a birth may fall just before or just after the last step.
    EXPECT_NEAR(static_cast<double>(e->particleCount()), rate * t, 1.0);
    for (int frame = 0; frame < 150; ++frame) {
        e->update(kStep);
        ASSERT_LE(e->particleCount(), 20u);
    }
    // 19 leaves room for one particle that has ended and is not yet replaced.
    EXPECT_GE(e->particleCount(), 19u); // past one lifespan: as many as the file allows
}

TEST(ParticleEmitter, StopLetsLiveParticlesFinishAndResetStartsAgain) {
    ParticleWorld w;
    ParticleEmitter* e = w.add("fx/burst.plist", particleFile());
    for (int frame = 0; frame < 30; ++frame)
        e->update(kStep);
    // About 10 after one second, the oldest of them with about a second left to live.
    const size_t live = e->particleCount();
    ASSERT_GT(live, 0u);
    e->stopSystem();
    // Inactive means no new births; it goes false at once, while particles are still live.
    EXPECT_FALSE(e->isActive());
    e->update(kStep);
    EXPECT_LE(e->particleCount(), live);
    EXPECT_GT(e->particleCount(), 0u); // the live ones are still there
    // The youngest needs at most 60 steps to end. With the single step above this makes 62, which
    // leaves room for rounding.
    for (int frame = 0; frame < 61; ++frame)
        e->update(kStep); // one lifespan later
    EXPECT_EQ(e->particleCount(), 0u);
    e->resetSystem();
    EXPECT_TRUE(e->isActive());
    // A third of a second at 10 a second: about three new particles.
    for (int frame = 0; frame < 10; ++frame)
        e->update(kStep);
    EXPECT_GT(e->particleCount(), 0u);
}

// Hosts that record what the player sees hear of every restart, and only of restarts: a stop
// or the start an emitter makes when it is created is no burst.
TEST(ParticleEmitter, EveryRestartIsToldToTheDirectorsBurstObserver) {
    ParticleWorld w;
    std::vector<const ParticleEmitter*> heard;
    w.director->setBurstObserver([&heard](const ParticleEmitter& e) { heard.push_back(&e); });
    ParticleEmitter* a = w.add("fx/a.plist", particleFile());
    ParticleEmitter* b = w.add("fx/b.plist", particleFile());
    EXPECT_TRUE(heard.empty());
    a->stopSystem();
    EXPECT_TRUE(heard.empty());
    // b was never stopped, so restarting an active emitter counts too. The order b, a, a shows
    // that calls are told as they come and that a repeated one is not merged.
    b->resetSystem();
    a->resetSystem();
    a->resetSystem();
    EXPECT_EQ(heard, (std::vector<const ParticleEmitter*>{b, a, a}));
}

TEST(ParticleEmitter, FiniteDurationStopsEmittingByItself) {
    ParticleWorld w;
    // Half a second is 15 steps, which at 10 a second gives about 5 particles.
    ParticleEmitter* e = w.add("fx/short.plist", particleFile({{"duration", 0.5}}));
    for (int frame = 0; frame < 15; ++frame)
        e->update(kStep);
    const size_t emitted = e->particleCount();
    EXPECT_NEAR(static_cast<double>(emitted), 10 * 0.5, 1.0);
    // Now one second in, still short of the 2-second lifespan: a higher count could only come from
    // births after the duration ended.
    for (int frame = 0; frame < 15; ++frame)
        e->update(kStep);
    EXPECT_FALSE(e->isActive());
    EXPECT_LE(e->particleCount(), emitted);
}

TEST(ParticleEmitter, ParticlesBornDeadLeaveTheFrameEmpty) {
    // A lifespan below zero that the variance cannot lift: every particle is born dead, and the
    // emitter once kept trying for ever within one frame.
    ParticleWorld w;
    // The variance is written as 0.000001, so lifespans stay within a millionth of -5.
    ParticleEmitter* e =
        w.add("fx/dead.plist",
              particleFile({{"particleLifespan", -5}, {"particleLifespanVariance", 1e-6}}));
    ASSERT_TRUE(e->loaded());
    for (int frame = 0; frame < 5; ++frame)
        e->update(kStep);
    // Its duration is endless, so having no live particles does not make it inactive.
    EXPECT_TRUE(e->isActive());
    EXPECT_EQ(e->particleCount(), 0u);
}

TEST(ParticleEmitter, NothingHappensUntilItIsPartOfTheRunningScene) {
    ParticleWorld w;
    w.assets.write("fx/burst.plist", particleFile());
    // Created but never added to a scene; the same 30 steps give about 10 particles in the first
    // test.
    auto e = ParticleEmitter::create("fx/burst.plist");
    for (int frame = 0; frame < 30; ++frame)
        e->update(kStep);
    EXPECT_EQ(e->particleCount(), 0u);
}

// Each file must leave the emitter unloaded, with one log line that names the file, however often
// it is stepped or restarted.
TEST(ParticleEmitter, BrokenFilesEmitNothingAndLogOneLine) {
    const std::string notADict = "<?xml version=\"1.0\"?><plist version=\"1.0\"><array>"
                                 "<real>1</real></array></plist>";
    // Strings holding a NUL byte once made the plist library abort the process.
    std::string nulNumber = particleFile();
    // Must match what particleFile writes for 20, decimals included.
    const std::string maxKey = "<key>maxParticles</key><real>20.000000</real>";
    // replace() throws when given npos, so a changed layout fails here with a clear message.
    // nanMax below starts from the same text and is covered as well.
    ASSERT_NE(nulNumber.find(maxKey), std::string::npos);
    // The NUL is added as a string of length one, since a plain literal would end at it.
    nulNumber.replace(nulNumber.find(maxKey), maxKey.size(),
                      "<key>maxParticles</key><string>20" + std::string(1, '\0') + "</string>");
    std::string nanMax = particleFile();
    nanMax.replace(nanMax.find(maxKey), maxKey.size(),
                   "<key>maxParticles</key><string>nan</string>");
    // The truncated text stops inside its first value, after the header and the opening tags. NAN
    // leaves maxParticles out, and the explicit length 9 keeps the two NULs after "dot.png".
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"fx/empty.plist", ""},
        {"fx/garbage.plist", "\x01\x02 not a property list <<<"},
        {"fx/truncated.plist", particleFile().substr(0, 200)},
        {"fx/array.plist", notADict},
        {"fx/nomax.plist", particleFile({{"maxParticles", NAN}})},
        {"fx/notexture.plist", particleFile({}, "")},
        {"fx/nultexture.plist", particleFile({}, std::string("dot.png\0\0", 9))},
        {"fx/nulnumber.plist", nulNumber},
        {"fx/nanmax.plist", nanMax},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleWorld w;
        // Made after the world, so that only lines from the emitter are counted.
        LogRecorder log;
        ParticleEmitter* e = w.add(c.name, c.bytes);
        EXPECT_FALSE(e->loaded());
        for (int frame = 0; frame < 30; ++frame)
            e->update(kStep);
        // A restart must neither bring an unloaded emitter to life nor log a second line.
        e->resetSystem();
        for (int frame = 0; frame < 30; ++frame)
            e->update(kStep);
        EXPECT_EQ(e->particleCount(), 0u);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(c.name), std::string::npos) << log.lines()[0];
    }
    ParticleWorld w;
    LogRecorder log;
    auto missing = ParticleEmitter::create("fx/none.plist");
    EXPECT_FALSE(missing->loaded());
    EXPECT_EQ(log.count("fx/none.plist"), 1u);
}

// A value that is no finite float, as text or as a number, would make particles vanish or
// spread NaN through the frame: the file is rejected with one line naming the file and key.
TEST(ParticleEmitter, NonFiniteValuesRejectTheFileNamingTheKey) {
    const char* keys[] = {"particleLifespan", "speed", "startParticleSize",
                          "duration",         "angle", "rotatePerSecond"};
    // 1e999 is too large even for a double. 1e300 fits a double but not a float, whose largest
    // value is about 3.4e38, so it is refused too.
    const std::string values[] = {"<string>nan</string>",       "<string>inf</string>",
                                  "<string>-Infinity</string>", "<string>1e999</string>",
                                  "<real>1e300</real>",         "<real>nan</real>"};
    // Numbers the 36 files, six keys by six values, so each expected line has its own name.
    int n = 0;
    for (const char* key : keys) {
        for (const std::string& value : values) {
            const std::string name = "fx/bad" + std::to_string(n++) + ".plist";
            SCOPED_TRACE(std::string(key) + " = " + value);
            std::string file = particleFile({{key, NAN}}); // left out, then given here
            // Put in as raw text, because particleFile takes NAN to mean a missing key and could
            // not write these values.
            file.insert(file.find("</dict>"), "<key>" + std::string(key) + "</key>" + value);
            ParticleWorld w;
            LogRecorder log;
            ParticleEmitter* e = w.add(name, file);
            EXPECT_FALSE(e->loaded());
            e->resetSystem();
            for (int frame = 0; frame < 10; ++frame)
                e->update(kStep);
            EXPECT_EQ(e->particleCount(), 0u);
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_EQ(log.lines()[0], "asset: particles \"" + name + "\" are broken: \"" + key +
                                          "\" is not a finite number");
        }
    }
    // Large but finite values are the designer's business.
    ParticleWorld w;
    LogRecorder log;
    // 1e30 is below the float limit, so the file loads without a line.
    EXPECT_TRUE(w.add("fx/fast.plist", particleFile({{"speed", 1e30}}))->loaded());
    EXPECT_TRUE(log.lines().empty());
}

// Reads a pixel by scene position. Scene y grows upwards and frame rows downwards, so y is
// flipped: in a frame 640 high, y = 320 is row 319.
uint32_t at(const Renderer& r, float x, float y) {
    return r.pixel(static_cast<int>(x), r.height() - 1 - static_cast<int>(y));
}

TEST(ParticleEmitter, FreeParticlesStayWhereTheyWereEmittedRelativeOnesFollow) {
    // Type 0 leaves particles where they were born; 1 and 2 both carry them along with the
    // emitter.
    const struct {
        int positionType;
        bool litAtOldPlace;
    } cases[] = {{0, true}, {1, false}, {2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.positionType);
        ParticleWorld w;
        ParticleEmitter* e =
            w.add("fx/burst.plist", particleFile({{"positionType", c.positionType}}));
        e->setPosition(200, 320);
        for (int frame = 0; frame < 10; ++frame)
            e->update(kStep);
        // Stopped before the move and not stepped after it, so the three or so particles drawn
        // were all born at x = 200.
        e->stopSystem();
        e->setPosition(600, 320);
        Renderer r;
        r.drawFrame(*w.director);
        const uint32_t oldPlace = at(r, 200, 320), newPlace = at(r, 600, 320);
        const uint32_t lit = c.litAtOldPlace ? oldPlace : newPlace;
        const uint32_t dark = c.litAtOldPlace ? newPlace : oldPlace;
        // Red, additive, several on one spot: saturated red, nothing else.
        EXPECT_EQ(red(lit), 255);
        EXPECT_EQ(green(lit), 0);
        EXPECT_EQ(blue(lit), 0);
        // Opaque black is the empty background: nothing may be drawn at the other place.
        EXPECT_EQ(dark, 0xff000000u);
    }
}

TEST(ParticleEmitter, NormalBlendAndSizeFollowTheFile) {
    ParticleWorld w;
    // One still, half-transparent green particle of 16 points (the 8-pixel dot scaled twice).
    ParticleEmitter* e = w.add("fx/green.plist", particleFile({{"maxParticles", 2},
                                                               {"particleLifespan", 1},
                                                               {"blendFuncDestination", 771},
                                                               {"startParticleSize", 16},
                                                               {"finishParticleSize", -1},
                                                               {"startColorRed", 0},
                                                               {"startColorGreen", 1},
                                                               {"startColorAlpha", 0.5},
                                                               {"finishColorRed", 0},
                                                               {"finishColorGreen", 1},
                                                               {"finishColorAlpha", 0.5}}));
    e->setPosition(300, 300);
    for (int frame = 0; frame < 16; ++frame)
        e->update(kStep); // one every half second
    // A second particle on the same spot would brighten the green past the half expected below.
    ASSERT_EQ(e->particleCount(), 1u);
    Renderer r;
    r.drawFrame(*w.director);
    // The square reaches 8 points from its centre, so points 6 away are inside. At its own size of
    // 8 the dot would reach only 4, and they would be dark.
    for (const Vec2 p : {Vec2{300, 300}, Vec2{294, 306}, Vec2{306, 294}}) {
        const uint32_t px = at(r, p.x, p.y);
        EXPECT_EQ(red(px), 0);
        EXPECT_NEAR(green(px), 128, 2);
        EXPECT_EQ(alpha(px), 255);
    }
    // 11 points from the centre, beyond the reach of 8.
    EXPECT_EQ(at(r, 311, 300), 0xff000000u); // outside the 16-point square
}

TEST(ParticleEmitter, TextureIsFoundBesideTheFileFirstThenAsNamed) {
    ParticleWorld w;
    w.picture("shared/dot.png", 8, 8, argb(255, 255, 255));
    LogRecorder log;
    ParticleEmitter* beside = w.add("fx/beside.plist", particleFile());
    // There is no "fx/shared/dot.png", so the name is tried as it stands. The empty log at the end
    // shows that the failed first try is not reported.
    ParticleEmitter* named = w.add("fx/named.plist", particleFile({}, "shared/dot.png"));
    beside->setPosition(100, 100);
    named->setPosition(200, 100);
    // A sixth of a second, enough for one particle from each emitter.
    for (int frame = 0; frame < 5; ++frame) {
        beside->update(kStep);
        named->update(kStep);
    }
    Renderer r;
    r.drawFrame(*w.director);
    EXPECT_EQ(red(at(r, 100, 100)), 255);
    EXPECT_EQ(red(at(r, 200, 100)), 255);
    EXPECT_TRUE(log.lines().empty());
}

TEST(ParticleEmitter, TextureBesideTheFileIsFoundWhenThePackHasItAtTheChosenDensityOnly) {
    // As in the browser's pack for density 2: "hd/spark@2x.png" and no "hd/spark.png".
    ParticleWorld w;
    // Set before the emitter is created, so that its texture is looked up at this density.
    w.director->textures().setDensity(2);
    w.picture("hd/spark@2x.png", 16, 16, argb(255, 255, 255));
    LogRecorder log;
    ParticleEmitter* e = w.add("hd/sparks.plist", particleFile({}, "spark.png"));
    e->setPosition(100, 100);
    for (int frame = 0; frame < 5; ++frame)
        e->update(kStep);
    Renderer r;
    r.drawFrame(*w.director);
    EXPECT_EQ(red(at(r, 100, 100)), 255);
    // The message is built only when the check fails, so front() is not called on an empty log.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

} // namespace
} // namespace sol::test
