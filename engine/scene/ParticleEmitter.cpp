/*
 * Simulates and draws particles described by a property-list file. The constructor parses the file
 * into a ParticleConfig and looks up the texture; when reading or parsing fails it reports the
 * problem and leaves config_ null, which makes update() and draw() do nothing. Each update() pays
 * for births out of emitCounter_, drops expired particles and advances the rest. Positions are
 * kept in the emitter's space together with its position at birth, from which draw() works out
 * where free particles belong. stopSystem() ends births but lets living particles finish, while
 * resetSystem() clears them and starts over.
 */
#include "engine/scene/ParticleEmitter.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "engine/render/Density.h"
#include "engine/render/TextureCache.h"

#include <plist/plist.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <numbers>
#include <optional>

namespace sol {

// One effect as read from its file. A value with a Var beside it is a base, and a particle draws
// its own between base - var and base + var: life 2 with lifeVar 0.5 gives 1.5 to 2.5. Angles are
// in degrees and colours run from 0 to 1.
struct ParticleConfig {
    int maxParticles = 0;
    // Negative means births go on until stopSystem().
    float duration = -1;
    // Particles circle a fixed spot at a changing radius; speed, gravity and the accelerations are
    // then unused.
    bool radial = false;
    // Free particles keep their place in the parent's space when the emitter moves; the others
    // travel with it.
    bool free = true;
    bool additive = false;
    float life = 0, lifeVar = 0;
    float angle = 0, angleVar = 0;
    float speed = 0, speedVar = 0;
    Vec2 gravity;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    Vec2 positionVar;
    float startSize = 0, startSizeVar = 0, finishSize = 0, finishSizeVar = 0;
    float rotationStart = 0, rotationStartVar = 0, rotationEnd = 0, rotationEndVar = 0;
    float startColor[4] = {1, 1, 1, 1}, startColorVar[4] = {};
    float finishColor[4] = {1, 1, 1, 1}, finishColorVar[4] = {};
    float maxRadius = 0, maxRadiusVar = 0, minRadius = 0, minRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;
    std::string texture;
};

namespace {

// Files with more than this are damaged, not ambitious.
constexpr int kParticleLimit = 10000;
// The designer's "finish size equals start size".
constexpr float kSameSize = -1;

constexpr float radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180;
}

// A string node's text; nullopt when it holds a NUL byte, which plist_get_string_val would
// abort the process on.
std::optional<std::string> stringValue(plist_t node) {
    uint64_t length = 0;
    // The pointer is lent by the node and lasts only as long as it does, so the text is copied out
    // and nothing is freed here.
    const char* text = plist_get_string_ptr(node, &length);
    if (!text || std::memchr(text, '\0', length)) return std::nullopt;
    return std::string(text, length);
}

// Reads a number whether the file stores it as a real, an integer, a boolean or text. A missing
// key or another type of node gives nullopt.
std::optional<double> number(plist_t dict, const char* key) {
    plist_t node = plist_dict_get_item(dict, key);
    if (!node) return std::nullopt;
    switch (plist_get_node_type(node)) {
    case PLIST_REAL: {
        double v = 0;
        plist_get_real_val(node, &v);
        return v;
    }
    case PLIST_UINT: {
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        // The value arrives unsigned; going through int64_t restores negative ones, so 2^64 - 1
        // reads as -1.
        return static_cast<double>(static_cast<int64_t>(v));
    }
    case PLIST_BOOLEAN: {
        uint8_t v = 0;
        plist_get_bool_val(node, &v);
        return v ? 1.0 : 0.0;
    }
    case PLIST_STRING: {
        const auto s = stringValue(node);
        if (!s) return std::nullopt;
        char* end = nullptr;
        const double v = std::strtod(s->c_str(), &end);
        // Text fails only when it does not start with a number: "12px" reads as 12.
        if (end != s->c_str()) return v;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// Reads the numbers of one file. A value that is no finite float (NaN, infinite, or beyond a
// float, as text or as a number) would spread through every particle it touches, so the first
// such key makes the file broken.
class Numbers {
public:
    explicit Numbers(plist_t dict) : dict_(dict) {}

    // A bad value also returns the fallback, so parse() can read all its keys in a row and check
    // badKey() once at the end.
    float operator()(const char* key, float fallback = 0) {
        const auto v = number(dict_, key);
        if (!v) return fallback;
        // Tested while still a double, because converting one beyond the range of float is
        // undefined.
        if (!std::isfinite(*v) || std::fabs(*v) > std::numeric_limits<float>::max()) {
            if (badKey_.empty()) badKey_ = key;
            return fallback;
        }
        return static_cast<float>(*v);
    }
    [[nodiscard]] const std::string& badKey() const { return badKey_; }

private:
    plist_t dict_;
    // A copy, since parse() builds the colour keys as temporary strings.
    std::string badKey_;
};

// Empty for a missing key, another type of node or text holding a NUL; parse() treats these alike
// as no name.
std::string text(plist_t dict, const char* key) {
    plist_t node = plist_dict_get_item(dict, key);
    if (!node || plist_get_node_type(node) != PLIST_STRING) return {};
    return stringValue(node).value_or("");
}

// Frees the parsed tree on whichever return parse() takes.
struct PlistOwner {
    plist_t p = nullptr;
    ~PlistOwner() {
        if (p) plist_free(p);
    }
};

// The parsed file, or nullptr with the reason in why.
std::shared_ptr<ParticleConfig> parse(const std::string& bytes, std::string& why) {
    if (bytes.empty()) {
        why = "empty file";
        return nullptr;
    }
    // The bound of 64 * 1024 * 1024 bytes also keeps the size within the uint32_t cast below.
    if (bytes.size() > (64u << 20)) {
        why = "file too large";
        return nullptr;
    }
    PlistOwner root;
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root.p);
    if (!root.p) {
        why = "not a property list";
        return nullptr;
    }
    if (plist_get_node_type(root.p) != PLIST_DICT) {
        why = "the top level is not a dictionary";
        return nullptr;
    }
    const plist_t d = root.p;
    auto c = std::make_shared<ParticleConfig>();
    const auto maxParticles = number(d, "maxParticles");
    // Written so that NaN fails too: it would not convert to an int.
    if (!maxParticles || !(*maxParticles >= 1 && *maxParticles <= kParticleLimit)) {
        why = "\"maxParticles\" missing or out of range";
        return nullptr;
    }
    // The fraction is cut, so 50.7 becomes 50. The check above leaves at least 1, which update()
    // relies on when it divides by this.
    c->maxParticles = static_cast<int>(*maxParticles);
    Numbers real(d);
    c->life = real("particleLifespan");
    c->lifeVar = real("particleLifespanVariance");
    c->duration = real("duration", -1);
    // Where these three keys are missing, the fallback 0 gives an accelerated emitter with free
    // particles and normal blending.
    c->radial = real("emitterType") == 1;
    c->free = real("positionType") == 0;
    c->additive = real("blendFuncDestination") == 1;
    c->angle = real("angle");
    c->angleVar = real("angleVariance");
    c->speed = real("speed");
    c->speedVar = real("speedVariance");
    c->gravity = {real("gravityx"), real("gravityy")};
    c->radialAccel = real("radialAcceleration");
    c->radialAccelVar = real("radialAccelVariance");
    c->tangentialAccel = real("tangentialAcceleration");
    c->tangentialAccelVar = real("tangentialAccelVariance");
    c->positionVar = {real("sourcePositionVariancex"), real("sourcePositionVariancey")};
    c->startSize = real("startParticleSize");
    c->startSizeVar = real("startParticleSizeVariance");
    // A missing finish size thus means that particles keep the size they start with.
    c->finishSize = real("finishParticleSize", kSameSize);
    c->finishSizeVar = real("finishParticleSizeVariance");
    c->rotationStart = real("rotationStart");
    c->rotationStartVar = real("rotationStartVariance");
    c->rotationEnd = real("rotationEnd");
    c->rotationEndVar = real("rotationEndVariance");
    static constexpr const char* channels[4] = {"Red", "Green", "Blue", "Alpha"};
    for (int i = 0; i < 4; ++i) {
        const std::string ch = channels[i];
        c->startColor[i] = real(("startColor" + ch).c_str(), 1);
        c->startColorVar[i] = real(("startColorVariance" + ch).c_str());
        c->finishColor[i] = real(("finishColor" + ch).c_str(), 1);
        c->finishColorVar[i] = real(("finishColorVariance" + ch).c_str());
    }
    c->maxRadius = real("maxRadius");
    c->maxRadiusVar = real("maxRadiusVariance");
    c->minRadius = real("minRadius");
    c->minRadiusVar = real("minRadiusVariance");
    c->rotatePerSecond = real("rotatePerSecond");
    c->rotatePerSecondVar = real("rotatePerSecondVariance");
    if (!real.badKey().empty()) {
        why = "\"" + real.badKey() + "\" is not a finite number";
        return nullptr;
    }
    // A variance alone is enough: life 0 with lifeVar 1 still gives about half the births a
    // positive lifespan.
    if (c->life <= 0 && c->lifeVar <= 0) {
        why = "\"particleLifespan\" missing or not positive";
        return nullptr;
    }
    c->texture = text(d, "textureFileName");
    if (c->texture.empty()) {
        why = "no \"textureFileName\"";
        return nullptr;
    }
    return c;
}

} // namespace

std::unique_ptr<ParticleEmitter> ParticleEmitter::create(const std::string& file) {
    return std::make_unique<ParticleEmitter>(file);
}

ParticleEmitter::ParticleEmitter(const std::string& file) : file_(file) {
    setName(file);
    Director& director = Director::current();
    const auto bytes = director.files().readAsset(file);
    if (!bytes) {
        reportAssetProblem("particles \"%s\" %s", file.c_str(),
                           director.files().missing(file).c_str());
        return;
    }
    std::string why;
    auto config = parse(*bytes, why);
    if (!config) {
        reportAssetProblem("particles \"%s\" are broken: %s", file.c_str(), why.c_str());
        return;
    }
    // A texture next to the file wins over one of the same name elsewhere, at any density:
    // a pack may hold only the one it is for (the browser's do).
    const std::string folder = std::filesystem::path(file).parent_path().string();
    std::string texture = config->texture;
    const auto besideFile = [&](const std::string& name) {
        for (int density = 1; density <= kMaxDensity; ++density)
            if (director.files().fullPath(densityName(name, density))) return true;
        return false;
    };
    // For "fx/fire.plist" naming "spark.png", "fx/spark.png" is used if it exists at some density,
    // otherwise "spark.png" as written.
    if (!folder.empty() && besideFile(folder + "/" + texture)) texture = folder + "/" + texture;
    texture_ = director.textures().get(texture);
    config_ = std::move(config);
    // Births stop at maxParticles and clear() keeps the capacity, so the vector need not grow
    // again.
    particles_.reserve(static_cast<size_t>(config_->maxParticles));
    active_ = true;
}

ParticleEmitter::~ParticleEmitter() = default;

void ParticleEmitter::resetSystem() {
    if (!particles_.empty()) drawChanged();
    particles_.clear();
    // An emitter whose file failed to load stays inactive, which keeps emitOne() from being
    // reached without a config.
    active_ = config_ != nullptr;
    elapsed_ = 0;
    emitCounter_ = 0;
    if (const Director* director = Director::get()) director->noteBurst(*this);
}

void ParticleEmitter::stopSystem() {
    active_ = false;
    emitCounter_ = 0;
}

void ParticleEmitter::emitOne() {
    const ParticleConfig& c = *config_;
    std::uniform_real_distribution<float> spread(-1, 1);
    auto vary = [&](float base, float var) { return base + var * spread(rng_); };

    Particle p;
    p.life = std::max(0.0f, vary(c.life, c.lifeVar));
    // Must come before the divisions by life below. update() charges an interval for such a birth
    // all the same.
    if (p.life <= 0) return;
    p.pos = {c.positionVar.x * spread(rng_), c.positionVar.y * spread(rng_)};
    // draw() compares this with the emitter's later position to place free particles.
    p.origin = position();
    for (int i = 0; i < 4; ++i) {
        const float start = std::clamp(vary(c.startColor[i], c.startColorVar[i]), 0.0f, 1.0f);
        const float end = std::clamp(vary(c.finishColor[i], c.finishColorVar[i]), 0.0f, 1.0f);
        p.color[i] = start;
        // The rate that reaches the end value just as life runs out: from 1 to 0 over 2 seconds is
        // -0.5 a second.
        p.colorDelta[i] = (end - start) / p.life;
    }
    p.size = std::max(0.0f, vary(c.startSize, c.startSizeVar));
    // With kSameSize the end is this particle's own varied start, so sizeDelta is 0 and the finish
    // variance plays no part.
    const float endSize =
        c.finishSize == kSameSize ? p.size : std::max(0.0f, vary(c.finishSize, c.finishSizeVar));
    p.sizeDelta = (endSize - p.size) / p.life;
    p.rotation = vary(c.rotationStart, c.rotationStartVar);
    p.rotationDelta = (vary(c.rotationEnd, c.rotationEndVar) - p.rotation) / p.life;

    const float angle = radians(vary(c.angle, c.angleVar));
    if (c.radial) {
        p.radius = vary(c.maxRadius, c.maxRadiusVar);
        // The radius runs from the maximum to the minimum over the life: 100 to 0 in 4 seconds is
        // -25 a second.
        p.radiusDelta = (vary(c.minRadius, c.minRadiusVar) - p.radius) / p.life;
        p.angle = angle;
        // The field holds radians per second despite its name, to match angle, which advance()
        // adds it to.
        p.degreesPerSecond = radians(vary(c.rotatePerSecond, c.rotatePerSecondVar));
        p.dir = p.pos; // radial particles circle their spot of emission
        p.pos = p.dir + Vec2{std::cos(angle), std::sin(angle)} * p.radius;
    } else {
        const float speed = vary(c.speed, c.speedVar);
        // Here dir is the velocity, whereas a radial particle keeps its centre in it.
        p.dir = Vec2{std::cos(angle), std::sin(angle)} * speed;
        p.radialAccel = vary(c.radialAccel, c.radialAccelVar);
        p.tangentialAccel = vary(c.tangentialAccel, c.tangentialAccelVar);
    }
    particles_.push_back(p);
    drawChanged();
}

void ParticleEmitter::advance(Particle& p, float dt) const {
    const ParticleConfig& c = *config_;
    if (c.radial) {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.radiusDelta * dt;
        p.pos = p.dir + Vec2{std::cos(p.angle), std::sin(p.angle)} * p.radius;
    } else {
        Vec2 radial;
        const float len = std::hypot(p.pos.x, p.pos.y);
        // At the exact centre there is no outward direction: radial stays zero, which avoids a
        // division by zero and leaves gravity as the sole acceleration.
        if (len > 0) radial = p.pos * (1 / len);
        // The outward direction turned by a quarter: (1, 0) gives (0, 1).
        const Vec2 tangential{-radial.y, radial.x};
        const Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + c.gravity;
        // The velocity changes first and the move uses the new one: from rest under gravity -100,
        // a dt of 0.1 gives a velocity of -10 and a move of -1. Swapping the two lines would alter
        // the paths.
        p.dir = p.dir + accel * dt;
        p.pos = p.pos + p.dir * dt;
    }
    for (int i = 0; i < 4; ++i)
        p.color[i] = std::clamp(p.color[i] + p.colorDelta[i] * dt, 0.0f, 1.0f);
    p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
    p.rotation += p.rotationDelta * dt;
}

void ParticleEmitter::update(float dt) {
    if (!config_ || !isRunning() || dt <= 0) return;
    const ParticleConfig& c = *config_;
    // Particles that live or are born move, age and fade: all of them are drawn anew.
    if (!particles_.empty()) drawChanged();
    if (active_) {
        // Spaces births so that about maxParticles live at once: life 2 with 100 particles gives
        // one every 0.02 seconds. With life 0 the interval is 0, and the limits on tries and
        // particles alone end the loop.
        const float interval = c.life / static_cast<float>(c.maxParticles);
        emitCounter_ += dt;
        const size_t limit = static_cast<size_t>(c.maxParticles);
        // At most a full emitter's worth of tries a frame: a file whose particles are all born
        // dead (no lifespan left after the variance) must not keep the game here.
        for (size_t tries = 0;
             tries < limit && particles_.size() < limit && emitCounter_ >= interval - 1e-6f;
             ++tries) {
            emitOne();
            // The remainder carries over to the next frame: at an interval of 0.02, a counter of
            // 0.05 gives two births and keeps 0.01.
            emitCounter_ -= interval;
        }
        // A full emitter does not save up particles for later.
        emitCounter_ = std::min(emitCounter_, interval);
        elapsed_ += dt;
        // Checked after the births, so a duration of 0 still emits during one update before
        // stopping.
        if (c.duration >= 0 && elapsed_ >= c.duration) stopSystem();
    }
    // Particles born in this update age and move by the full dt as well. The expired go first, so
    // advance() runs on the survivors alone.
    std::erase_if(particles_, [dt](Particle& p) {
        p.age += dt;
        return p.age >= p.life;
    });
    for (Particle& p : particles_)
        advance(p, dt);
}

void ParticleEmitter::draw(Canvas& canvas, const Affine& world, uint8_t opacity,
                           Color3 color) const {
    if (!config_ || !texture_ || particles_.empty()) return;
    const Image& image = *texture_;
    const Rect whole{0, 0, image.size().width, image.size().height};
    const BlendMode blend = config_->additive ? BlendMode::Additive : BlendMode::Normal;
    // Free particles stay where they were emitted in the parent's space: undo the emitter's
    // movement since then, through its own rotation and scale.
    Affine linear = nodeToParentTransform();
    // Only a difference of two positions goes through this transform, so the translation has to be
    // left out.
    linear.tx = linear.ty = 0;
    const Affine parentToLocal = linear.inverted();
    for (const Particle& p : particles_) {
        if (p.size <= 0 || p.color[3] <= 0) continue;
        Vec2 at = p.pos;
        // An emitter at scale 2 that moved from x 0 to x 10 shifts the particle by -5 here, which
        // its own scale turns back into -10 in the parent's space.
        if (config_->free) at = at + parentToLocal.apply(p.origin - position());
        // size is the drawn width and the height keeps the picture's proportions: a picture 64
        // wide at size 16 is scaled by 0.25. The lower bound of 1 avoids dividing by a width of
        // zero.
        const float scale = p.size / std::max(1.0f, whole.size.width);
        // Negated so that positive degrees turn clockwise, as they do for nodes.
        const float rad = -radians(p.rotation);
        const float cs = std::cos(rad) * scale, sn = std::sin(rad) * scale;
        Affine local{cs, sn, -sn, cs, 0, 0};
        const Vec2 half{whole.size.width / 2, whole.size.height / 2};
        // Puts the picture's centre, rather than its corner, on the particle and makes it the
        // pivot of the rotation.
        local.tx = at.x - (local.a * half.x + local.c * half.y);
        local.ty = at.y - (local.b * half.x + local.d * half.y);
        auto channel = [](float v, uint8_t base) {
            // Scales the node's displayed value by the particle's and rounds to the nearest: 0.5
            // of 255 is 127.5, which gives 128.
            return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * base));
        };
        const Color3 tint{channel(p.color[0], color.r), channel(p.color[1], color.g),
                          channel(p.color[2], color.b)};
        canvas.drawImage(image, whole, world * local, channel(p.color[3], opacity), tint, blend);
    }
}

} // namespace sol
