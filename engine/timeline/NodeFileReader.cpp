// The node files' text format read and checked (docs/node-files.md), into what the builder
// makes trees of. Every reader returns false with a message naming where in the file the
// problem is.
#include "engine/timeline/NodeFileFormat.h"

#include "engine/timeline/TimelineData.h"

#include <jansson.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

namespace sol::nodefile::format {
namespace {

constexpr const char* kFormat = "lagovine-nodes";
constexpr int kVersion = 1;
constexpr int kMaxFrameRate = 1000;

// Only the document that parseFile loads goes into a JsonPtr. The json_t pointers got from
// json_object_get and json_array_get are borrowed from it: wrapping one here would release it
// twice, and none may be kept after parseFile returns, which is why the readers copy strings out.
struct JsonDeleter {
    void operator()(json_t* j) const { json_decref(j); }
};
using JsonPtr = std::unique_ptr<json_t, JsonDeleter>;

// Returns false so that a reader can report and give up in one statement, return fail(...). An
// empty where is for problems of the file as a whole, which have no place to name.
bool fail(ParseError& err, const std::string& where, const std::string& what) {
    err.text = where.empty() ? what : where + ": " + what;
    return false;
}

// Takes JSON integers and reals alike, so 3 and 3.0 read the same. Like the other readers it may
// be handed the null that json_object_get gives for an absent member: the jansson type tests are
// false for null, so that reads as a wrong type.
bool readNumber(const json_t* j, float& out) {
    if (!json_is_number(j)) return false;
    out = static_cast<float>(json_number_value(j));
    return true;
}

// Stricter than readNumber: 5.0 is a real to jansson and is refused. The range is tested on the
// wide json_int_t, before the cast could cut it. The lowest int, -2147483648, is left out, so a
// value read here can be negated without overflow.
bool readInteger(const json_t* j, int& out) {
    if (!json_is_integer(j)) return false;
    const json_int_t v = json_integer_value(j);
    if (v < -2147483647 || v > 2147483647) return false;
    out = static_cast<int>(v);
    return true;
}

// An array of exactly n numbers.
bool readNumbers(const json_t* j, size_t n, float* out) {
    // The length must match before anything is read, as out has room for just n floats. A wrong
    // element further on leaves the earlier ones already written.
    if (!json_is_array(j) || json_array_size(j) != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!readNumber(json_array_get(j, i), out[i])) return false;
    }
    return true;
}

// Reads into a local array first, so out is untouched when the second number is wrong.
bool readPair(const json_t* j, Vec2& out) {
    float v[2];
    if (!readNumbers(j, 2, v)) return false;
    out = {v[0], v[1]};
    return true;
}

// A single number scales both axes: 2 gives {2, 2}, the same as [2, 2]. Anything that isn't a
// number goes on to readPair, which refuses what is no pair either.
bool readScale(const json_t* j, Vec2& out) {
    float s = 0;
    if (readNumber(j, s)) {
        out = {s, s};
        return true;
    }
    return readPair(j, out);
}

// The bounds are inclusive and fractions pass, so 127.5 is a valid opacity here. Rounding is left
// to the caller: parseMember rounds, a timeline key keeps the fraction.
bool readByte(const json_t* j, float& out) {
    return readNumber(j, out) && out >= 0 && out <= 255;
}

// Channels must be JSON integers, unlike opacity. They go out as floats because a TimelineKey
// stores its values so; 0 to 255 is exact in a float, so parseMember's cast back to bytes loses
// nothing.
bool readColor(const json_t* j, float out[3]) {
    if (!json_is_array(j) || json_array_size(j) != 3) return false;
    for (size_t i = 0; i < 3; ++i) {
        int c = 0;
        if (!readInteger(json_array_get(j, i), c) || c < 0 || c > 255) return false;
        out[i] = static_cast<float>(c);
    }
    return true;
}

bool readString(const json_t* j, std::string& out) {
    if (!json_is_string(j)) return false;
    out.assign(json_string_value(j), json_string_length(j));
    return true;
}

// The match is exact and case-sensitive. An unknown name gives nullopt instead of a default type,
// so that parseNode can refuse it by name.
std::optional<NodeType> typeNamed(std::string_view s) {
    if (s == "node") return NodeType::Node;
    if (s == "sprite") return NodeType::Sprite;
    if (s == "particle") return NodeType::Particle;
    if (s == "loadingbar") return NodeType::LoadingBar;
    if (s == "file") return NodeType::File;
    return std::nullopt;
}

// The table of which member goes with which type: the common list first, then the extras of the
// type. Because of it a misplaced member is an error instead of being ignored: "percent" on a
// sprite is refused, on a loadingbar it is read. "type" has to be in the common list since
// parseNode's loop meets it too.
bool memberAllowed(NodeType type, std::string_view key) {
    static constexpr std::string_view common[] = {
        "type",    "name",  "position", "anchor", "size",    "scale", "rotation",
        "opacity", "color", "visible",  "z",      "globalZ", "tag",   "children"};
    if (std::find(std::begin(common), std::end(common), key) != std::end(common)) return true;
    switch (type) {
    case NodeType::Node:
        return false;
    case NodeType::Sprite:
        return key == "picture" || key == "blend";
    case NodeType::LoadingBar:
        return key == "picture" || key == "percent";
    case NodeType::Particle:
        return key == "file" || key == "autoStart";
    case NodeType::File:
        return key == "file";
    }
    // A node type added without a case above ends here, and so takes the common members only.
    return false;
}

// Declared ahead because the two call each other: parseNode hands its members to parseMember,
// which calls parseNode for the entries of "children".
bool parseNode(const json_t* j, const std::string& where, NodeDesc& desc, ParseError& err);

// Stores one member that parseNode has already found to belong to the node's type. An optional
// member of desc is set only when the file names it, which is what lets an embedding node override
// just those members of the embedded root.
bool parseMember(const char* key, const json_t* v, const std::string& where, NodeDesc& desc,
                 ParseError& err) {
    const std::string k = key;
    // Completes a message such as: root.children[2]: "size" must be [w, h], not negative.
    const auto bad = [&](const char* expected) {
        return fail(err, where, quoted(k) + " must be " + expected);
    };
    float f = 0, c[3];
    Vec2 p;
    int i = 0;
    std::string s;
    // Already read by parseNode, which needs it before any other member.
    if (k == "type") return true;
    if (k == "name") {
        if (!readString(v, s)) return bad("a string");
        desc.name = s;
    } else if (k == "position") {
        if (!readPair(v, p)) return bad("[x, y]");
        desc.position = p;
    } else if (k == "anchor") {
        if (!readPair(v, p)) return bad("[ax, ay]");
        desc.anchor = p;
    } else if (k == "size") {
        // Zero is allowed in either direction; only negative sizes are refused.
        if (!readPair(v, p) || p.x < 0 || p.y < 0) return bad("[w, h], not negative");
        desc.size = Size{p.x, p.y};
    } else if (k == "scale") {
        if (!readScale(v, p)) return bad("a number or [sx, sy]");
        desc.scale = p;
    } else if (k == "rotation") {
        if (!readNumber(v, f)) return bad("a number");
        desc.rotation = f;
    } else if (k == "opacity") {
        if (!readByte(v, f)) return bad("a number from 0 to 255");
        // readByte has bounded f to 0 to 255, so the rounded value fits a byte: 127.5 becomes 128
        // and 254.6 becomes 255.
        desc.opacity = static_cast<uint8_t>(std::lround(f));
    } else if (k == "color") {
        if (!readColor(v, c)) return bad("[r, g, b] of integers from 0 to 255");
        desc.color = Color3{static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]),
                            static_cast<uint8_t>(c[2])};
    } else if (k == "visible") {
        if (!json_is_boolean(v)) return bad("true or false");
        desc.visible = json_is_true(v);
    } else if (k == "z") {
        if (!readInteger(v, i)) return bad("an integer");
        desc.z = i;
    } else if (k == "globalZ") {
        if (!readNumber(v, f)) return bad("a number");
        desc.globalZ = f;
    } else if (k == "tag") {
        if (!readInteger(v, i)) return bad("an integer");
        desc.tag = i;
    } else if (k == "picture") {
        // An empty path is refused here so that an empty desc.picture can mean just one thing to
        // parseNode after its loop: the member was absent. "file" keeps the same rule.
        if (!readString(v, desc.picture) || desc.picture.empty()) return bad("an asset path");
    } else if (k == "percent") {
        if (!readNumber(v, f) || f < 0 || f > 100) return bad("a number from 0 to 100");
        desc.percent = f;
    } else if (k == "file") {
        if (!readString(v, desc.file) || desc.file.empty()) return bad("an asset path");
    } else if (k == "autoStart") {
        if (!json_is_boolean(v)) return bad("true or false");
        desc.autoStart = json_is_true(v);
    } else if (k == "blend") {
        if (!readString(v, s) || (s != "normal" && s != "additive")) {
            return bad("\"normal\" or \"additive\"");
        }
        desc.blend = s == "additive" ? BlendMode::Additive : BlendMode::Normal;
    } else if (k == "children") {
        if (!json_is_array(v)) return bad("an array of nodes");
        // Sized once, before the loop, so that the children are parsed in place. A nested
        // parseNode resizes only the vector of its own node, and the reference to desc.children[n]
        // stays valid through the recursion.
        desc.children.resize(json_array_size(v));
        for (size_t n = 0; n < desc.children.size(); ++n) {
            // The place grows with the depth: the fourth child of the root's first child is
            // root.children[0].children[3].
            const std::string at = where + ".children[" + std::to_string(n) + "]";
            if (!parseNode(json_array_get(v, n), at, desc.children[n], err)) return false;
        }
    } else {
        // parseNode lets through only keys that memberAllowed knows, so this catches a key that
        // was added there without a branch here.
        return fail(err, where, "unknown member " + quoted(k));
    }
    return true;
}

// Works in three steps: the type, then the members in whatever order the object gives them, then
// the check for required ones. The type is fetched by name up front because memberAllowed can't
// judge a member without it, and nothing obliges a file to write it first. The first problem found
// ends the parse and leaves desc partly filled.
bool parseNode(const json_t* j, const std::string& where, NodeDesc& desc, ParseError& err) {
    if (!json_is_object(j)) return fail(err, where, "a node must be an object");
    const json_t* type = json_object_get(j, "type");
    if (!type) return fail(err, where, "missing \"type\"");
    std::string typeName;
    if (!readString(type, typeName)) return fail(err, where, "\"type\" must be a string");
    const auto t = typeNamed(typeName);
    if (!t) return fail(err, where, "unknown type " + quoted(typeName));
    desc.type = *t;

    const char* key = nullptr;
    const json_t* value = nullptr;
    // The cast is for jansson's iteration macro, which wants a non-const object. The loop body
    // must not change the object.
    json_object_foreach(const_cast<json_t*>(j), key, value) {
        if (!memberAllowed(desc.type, key)) {
            return fail(err, where,
                        "member " + quoted(key) + " does not belong to a " + quoted(typeName));
        }
        if (!parseMember(key, value, where, desc, err)) return false;
    }

    // Checked after the loop, when an empty string can only mean that the member was not given.
    // Plain nodes need neither.
    const bool needsPicture = desc.type == NodeType::Sprite || desc.type == NodeType::LoadingBar;
    const bool needsFile = desc.type == NodeType::Particle || desc.type == NodeType::File;
    if (needsPicture && desc.picture.empty()) return fail(err, where, "missing \"picture\"");
    if (needsFile && desc.file.empty()) return fail(err, where, "missing \"file\"");
    return true;
}

// The properties a track can move are fewer than the members a node can have: "anchor", "size" or
// "z", for instance, are valid on a node but unknown here.
std::optional<TrackProperty> propertyNamed(std::string_view s) {
    if (s == "position") return TrackProperty::Position;
    if (s == "scale") return TrackProperty::Scale;
    if (s == "rotation") return TrackProperty::Rotation;
    if (s == "opacity") return TrackProperty::Opacity;
    if (s == "visible") return TrackProperty::Visible;
    if (s == "color") return TrackProperty::Color;
    if (s == "picture") return TrackProperty::Picture;
    return std::nullopt;
}

// Fills as many of key.value's three floats as the property needs: two for position and scale,
// three for color, one for rotation, opacity and visible. The others keep their zeros. A picture
// goes into key.picture instead. False means a wrong value; parseTrack words the message.
bool parseKeyValue(const json_t* v, TrackProperty property, TimelineKey& key) {
    Vec2 p;
    switch (property) {
    case TrackProperty::Position:
        if (!readPair(v, p)) return false;
        key.value[0] = p.x, key.value[1] = p.y;
        return true;
    case TrackProperty::Scale:
        if (!readScale(v, p)) return false;
        key.value[0] = p.x, key.value[1] = p.y;
        return true;
    case TrackProperty::Rotation:
        return readNumber(v, key.value[0]);
    case TrackProperty::Opacity:
        return readByte(v, key.value[0]);
    case TrackProperty::Visible:
        if (!json_is_boolean(v)) return false;
        key.value[0] = json_is_true(v) ? 1 : 0;
        // There is nothing halfway between shown and hidden, or between two pictures, so these
        // keys start from Step instead of the struct's Linear.
        key.ease = Ease::Step;
        return true;
    case TrackProperty::Color:
        return readColor(v, key.value);
    case TrackProperty::Picture:
        key.ease = Ease::Step;
        return readString(v, key.picture) && !key.picture.empty();
    }
    return false;
}

// Reads the property before the keys, since it decides what form their values must have. That the
// path names a real node is not checked here; pathMayExist answers that from the parsed tree.
bool parseTrack(const json_t* j, const std::string& where, TimelineTrack& track, ParseError& err) {
    if (!json_is_object(j)) return fail(err, where, "a track must be an object");
    const char* key = nullptr;
    const json_t* value = nullptr;
    // Only refuses unknown members. The three known ones are fetched by name below, so their order
    // in the file doesn't matter.
    json_object_foreach(const_cast<json_t*>(j), key, value) {
        const std::string_view k = key;
        if (k != "node" && k != "property" && k != "keys") {
            return fail(err, where, "unknown member " + quoted(k));
        }
    }
    std::string path, propertyName;
    const json_t* node = json_object_get(j, "node");
    if (!node) return fail(err, where, "missing \"node\"");
    if (!readString(node, path)) return fail(err, where, "\"node\" must be a path string");
    size_t start = 0;
    // An empty path skips the loop and leaves track.path empty, which stands for the root itself.
    // Otherwise path stays unchanged and the break ends the loop after the last name. For "a/b",
    // the slash at 1 gives "a" and moves start to 2; no further slash is found, and the rest, "b",
    // is the last name. A leading, doubled or trailing slash yields an empty name and is refused:
    // in "a/" start reaches 2, the length of the string, where substr still returns an empty
    // string.
    while (!path.empty()) {
        const size_t slash = path.find('/', start);
        const std::string name = path.substr(start, slash - start);
        if (name.empty()) return fail(err, where, "empty name in node path " + quoted(path));
        track.path.push_back(name);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }

    const json_t* prop = json_object_get(j, "property");
    if (!prop) return fail(err, where, "missing \"property\"");
    if (!readString(prop, propertyName)) return fail(err, where, "\"property\" must be a string");
    const auto property = propertyNamed(propertyName);
    if (!property) return fail(err, where, "unknown property " + quoted(propertyName));
    track.property = *property;

    const json_t* keys = json_object_get(j, "keys");
    if (!keys) return fail(err, where, "missing \"keys\"");
    // TimelineTrack promises at least one key, so an empty array is an error and not a track that
    // does nothing.
    if (!json_is_array(keys) || json_array_size(keys) == 0) {
        return fail(err, where, "\"keys\" must be a non-empty array");
    }
    for (size_t n = 0; n < json_array_size(keys); ++n) {
        const std::string at = where + ".keys[" + std::to_string(n) + "]";
        const json_t* k = json_array_get(keys, n);
        // A key that is no array counts as size 0, so one test refuses both a wrong type and a
        // wrong length.
        const size_t size = json_is_array(k) ? json_array_size(k) : 0;
        if (size != 2 && size != 3) return fail(err, at, "a key must be [frame, value(, ease)]");
        TimelineKey tk;
        if (!readInteger(json_array_get(k, 0), tk.frame) || tk.frame < 0) {
            return fail(err, at, "the frame must be an integer, not negative");
        }
        // Strictly ascending: a repeated frame is refused as well. Frames 0, 10, 10 fail at
        // keys[2], so two neighbouring keys are at least one frame apart.
        if (!track.keys.empty() && tk.frame <= track.keys.back().frame) {
            return fail(err, at, "frames must be ascending");
        }
        if (!parseKeyValue(json_array_get(k, 1), track.property, tk)) {
            return fail(err, at, "wrong value for " + quoted(propertyName));
        }
        // With no third element the key keeps the ease it has by now: Step for visible and
        // picture, Linear for the others.
        if (size == 3) {
            std::string ease;
            // The result can be ignored: if the element is no string, ease stays empty, matches
            // none of the names and gets the same message as an unknown one.
            readString(json_array_get(k, 2), ease);
            if (ease == "linear") {
                tk.ease = Ease::Linear;
            } else if (ease == "cubicInOut") {
                tk.ease = Ease::CubicInOut;
            } else if (ease == "step") {
                tk.ease = Ease::Step;
            } else {
                return fail(err, at, "the ease must be \"linear\", \"cubicInOut\" or \"step\"");
            }
        }
        track.keys.push_back(std::move(tk));
    }
    return true;
}

// Both members are optional, and an empty object gives a timeline with no tracks and no
// animations. The caller has set data.frameRate, which is not touched here.
bool parseTimeline(const json_t* j, TimelineData& data, ParseError& err) {
    if (!json_is_object(j)) return fail(err, "timeline", "must be an object");
    const char* key = nullptr;
    const json_t* value = nullptr;
    json_object_foreach(const_cast<json_t*>(j), key, value) {
        const std::string_view k = key;
        if (k == "tracks") {
            if (!json_is_array(value)) return fail(err, "timeline", "\"tracks\" must be an array");
            // Sized before the loop, so that parseTrack fills the tracks in place and in the order
            // of the file.
            data.tracks.resize(json_array_size(value));
            for (size_t n = 0; n < data.tracks.size(); ++n) {
                const std::string at = "timeline.tracks[" + std::to_string(n) + "]";
                if (!parseTrack(json_array_get(value, n), at, data.tracks[n], err)) return false;
            }
        } else if (k == "animations") {
            if (!json_is_object(value)) {
                return fail(err, "timeline", "\"animations\" must be an object");
            }
            const char* name = nullptr;
            const json_t* range = nullptr;
            json_object_foreach(const_cast<json_t*>(value), name, range) {
                int first = 0, last = 0;
                // The order of the tests matters: the array and its length come first, then both
                // reads, and only then the comparison of first and last. A one-frame animation
                // such as [5, 5] is valid; [5, 4] and [-1, 4] are not.
                const bool ok = json_is_array(range) && json_array_size(range) == 2 &&
                                readInteger(json_array_get(range, 0), first) &&
                                readInteger(json_array_get(range, 1), last) && first >= 0 &&
                                first <= last;
                if (!ok) {
                    return fail(err, "timeline.animations." + std::string(name),
                                "must be [first, last], frames with first <= last");
                }
                // No earlier entry can be overwritten, because the load in parseFile refuses
                // duplicate names within an object.
                data.animations[name] = {first, last};
            }
        } else {
            return fail(err, "timeline", "unknown member " + quoted(k));
        }
    }
    return true;
}

} // namespace

// Goes from the outside in: JSON syntax, top-level names, format and version, frame rate, the node
// tree, the timeline. out.root is filled in place and may be half done after a failure, while
// out.timeline is set only once everything has passed. The caller must therefore not use out when
// this returns false.
bool parseFile(const std::string& text, ParsedFile& out, ParseError& err) {
    json_error_t jerr;
    // Without the flag a repeated member would silently replace the earlier one, and a node with
    // two "position" members would load with the last.
    JsonPtr doc(json_loadb(text.data(), text.size(), JSON_REJECT_DUPLICATES, &jerr));
    if (!doc) {
        return fail(err, "", "bad JSON at line " + std::to_string(jerr.line) + ": " + jerr.text);
    }
    const json_t* top = doc.get();
    if (!json_is_object(top)) return fail(err, "", "the top level must be an object");
    const char* key = nullptr;
    const json_t* value = nullptr;
    json_object_foreach(const_cast<json_t*>(top), key, value) {
        const std::string_view k = key;
        if (k != "format" && k != "version" && k != "frameRate" && k != "root" && k != "timeline") {
            return fail(err, "", "unknown top-level member " + quoted(k));
        }
    }
    std::string format;
    // A missing member comes back as null, which readString refuses, so absent, wrongly typed and
    // different all give this one message. The version below works the same way.
    if (!readString(json_object_get(top, "format"), format) || format != kFormat) {
        return fail(err, "", "\"format\" is not \"" + std::string(kFormat) + "\"");
    }
    int version = 0;
    if (!readInteger(json_object_get(top, "version"), version) || version != kVersion) {
        return fail(err, "", "unsupported \"version\" (expected " + std::to_string(kVersion) + ")");
    }
    // Used when the file gives no "frameRate"; the member is optional.
    double frameRate = 60;
    if (const json_t* rate = json_object_get(top, "frameRate")) {
        float r = 0;
        // Far above any real rate, a frame's tolerance spans whole animations, and a number
        // too large for a float would leave every frame undefined.
        if (!readNumber(rate, r) || !(r > 0 && r <= kMaxFrameRate)) {
            return fail(err, "",
                        "\"frameRate\" must be > 0 and at most " + std::to_string(kMaxFrameRate));
        }
        frameRate = r;
    }
    const json_t* root = json_object_get(top, "root");
    if (!root) return fail(err, "", "missing \"root\"");
    if (!parseNode(root, "root", out.root, err)) return false;

    // Made even when the file has no "timeline", since ParsedFile promises a pointer that is not
    // null. It is filled while still writable and becomes read-only when moved into out.timeline.
    auto timeline = std::make_shared<TimelineData>();
    timeline->frameRate = frameRate;
    if (const json_t* tl = json_object_get(top, "timeline")) {
        if (!parseTimeline(tl, *timeline, err)) return false;
    }
    out.timeline = std::move(timeline);
    return true;
}

// Follows the names down from the root, the first child of a given name winning. An empty path is
// the root and gives true. If child "a" is a file node, "a/b" is true whatever "b" is, as the walk
// stops at "a"; if "a" is a plain node, "b" must be among its children.
bool pathMayExist(const NodeDesc& root, const std::vector<std::string>& path) {
    const NodeDesc* node = &root;
    for (const std::string& name : path) {
        if (node->type == NodeType::File) return true;
        const NodeDesc* next = nullptr;
        bool unnamedEmbedding = false;
        for (const NodeDesc& child : node->children) {
            if (child.name && *child.name == name) {
                next = &child;
                break;
            }
            // An embedding node that gives no name may get one from the root of the embedded file,
            // which can't be known here. It might be the node looked for, so it turns a failed
            // search into a maybe. A child that does carry the name is still preferred.
            if (!child.name && child.type == NodeType::File) unnamedEmbedding = true;
        }
        if (!next) return unnamedEmbedding;
        node = next;
    }
    return true;
}

// The reverse of the splitting in parseTrack: {"a", "b", "c"} gives "a/b/c", and the empty path of
// the root gives an empty string.
std::string joined(const std::vector<std::string>& path) {
    std::string s;
    for (const std::string& name : path)
        s += (s.empty() ? "" : "/") + name;
    return s;
}

std::string quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

} // namespace sol::nodefile::format
