/*
 * Turns the text of a map into a MidiMap, or into one MapError with a line and a reason.
 * ReadMidiMap checks size and NUL bytes, then lets the JSON parser drive MapReader, whose events
 * keep a stack of open containers and judge a value by the innermost one. A binding gathers in a
 * draft through TakeKey, TakeValue and TakeList, and FinishBinding makes it a Binding when its
 * object closes. One line counter joins the two sides: the iterators move it and the reader copies
 * it. Missing version, name or bindings can only be told after the parse.
 */
#include "midi_map_file.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <vector>

#include "link/terminal_text.h"
#include "midi_map_binding.h"
#include "scene/file_lines.h"

namespace midi {
namespace {

using Json = nlohmann::ordered_json;
using Kind = FileValue::Kind;

using scene::HoldsControl;
using scene::LineAt;
using scene::LineCountingIterator;
using scene::ParserReason;
using scene::ShownKey;

// volume [CHANNEL, LEVEL]: a longer list is refused at its third value.
constexpr std::size_t kMaxListValues = 2;

std::string NoBindings() {
    return "no bindings: a map holds 1 to " + std::to_string(kMaxBindings);
}

std::string NameTakes() {
    return "name is a text of 1 to " + std::to_string(kMaxMapNameBytes) + " bytes";
}

// What each container of the file holds.
enum class Place {
    kMap,       // the file's one object: version, name, bindings
    kBindings,  // the list of bindings
    kBinding,   // a binding: its message, channel, request and lamp
    kValues,    // a request's list of values: volume [CHANNEL, LEVEL]
};

// One level of nesting, pushed by Open and popped by end_object or end_array. The keys seen so far
// belong to the level, so two bindings may both say "channel"; lists leave the set empty.
struct Container {
    Place place;
    int line;  // where it begins
    std::set<std::string> keys;
};

// The parser's events, checked as they come: the first fault stops it.
class MapReader final : public nlohmann::json_sax<Json> {
  public:
    // Keeps a reference, not a copy: the counter moves on while the parser reads, so it must
    // outlive the reader.
    explicit MapReader(const int& line) : line_(line) {}

    std::optional<MapError> error;
    MidiMap map;

    bool null() override { return Value({Kind::kOther, {}}); }
    bool boolean(bool value) override { return Value({Kind::kBoolean, {}, 0, value}); }
    // The parser sends negative integers here and the others to number_unsigned; both become
    // kInteger, so later checks see one signed kind.
    bool number_integer(number_integer_t value) override {
        return Value({Kind::kInteger, {}, value});
    }
    bool number_unsigned(number_unsigned_t value) override {
        // A number above 9223372036854775807 would turn negative in the cast, so it is passed on
        // as kOther and treated like any value of the wrong kind.
        if (value > static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max())) {
            return Value({Kind::kOther, {}});
        }
        return Value({Kind::kInteger, {}, static_cast<std::int64_t>(value)});
    }
    bool number_float(number_float_t, const string_t&) override {
        return Value({Kind::kOther, {}});
    }
    bool string(string_t& value) override { return Value({Kind::kText, value}); }
    // JSON text holds no binary values.
    bool binary(binary_t&) override { return Value({Kind::kOther, {}}); }

    // With nothing open this is the map itself; after that an object is welcome only as an item of
    // the bindings list.
    bool start_object(std::size_t) override {
        if (open_.empty()) return Open(Place::kMap);
        if (open_.back().place != Place::kBindings) return WrongValue();
        // Bindings are stored as they close, so the size counts finished ones: with 512 stored,
        // the 513th is refused at its opening brace.
        if (map.bindings.size() == kMaxBindings) {
            return Refuse(line_, "more than " + std::to_string(kMaxBindings) + " bindings");
        }
        // Without a fresh draft, keys of the previous binding would leak into this one.
        draft_ = BindingDraft{};
        draft_.line = line_;
        return Open(Place::kBinding);
    }
    bool end_object() override {
        // A copy, since pop_back destroys the entry and its place is still needed. The map's own
        // object closes last, so end_line_ ends up as the line of the file's final brace.
        const Container closed = open_.back();
        open_.pop_back();
        end_line_ = line_;
        if (closed.place == Place::kBinding) return EndBinding();
        return true;
    }
    bool start_array(std::size_t) override {
        if (open_.empty()) return Refuse(line_, "a map is one object: { ... }");
        const Place place = open_.back().place;
        if (place == Place::kMap && key_ == "bindings") return Open(Place::kBindings);
        if (place == Place::kBinding && TakesList(key_)) {
            items_.clear();
            return Open(Place::kValues);
        }
        return WrongValue();
    }
    bool end_array() override {
        const Container closed = open_.back();
        open_.pop_back();
        if (closed.place == Place::kBindings) {
            // Blamed on the line where the list began, which is why the container keeps it.
            if (map.bindings.empty()) return Refuse(closed.line, NoBindings());
            return true;
        }
        // Only a request's list gets this far. No object can open inside it, so key_ and key_line_
        // still name the key the list belongs to.
        return Took(TakeList(draft_, key_, items_));
    }
    bool key(string_t& key) override {
        key_ = key;
        // A value may stand on a later line than its key, so the line is saved now for refusals
        // that come with the value.
        key_line_ = line_;
        Container& object = open_.back();
        // The parser reports repeated keys one by one rather than merging them, so the set has to
        // catch them. This runs before the key is judged: a second "note" is called repeated, not
        // a second message.
        if (!object.keys.insert(key).second) {
            return Refuse(line_, "\"" + ShownKey(key) + "\" given twice");
        }
        if (object.place == Place::kBinding) return Took(TakeKey(draft_, key, line_));
        if (key == "version" || key == "name" || key == "bindings") return true;
        return Refuse(line_, "unknown key \"" + ShownKey(key) + "\"");
    }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        error = MapError{0, "not JSON: " + ParserReason(ex.what())};
        position_ = position;
        return false;
    }

    std::size_t error_position() const { return position_; }
    int end_line() const { return end_line_; }
    bool version_seen() const { return version_seen_; }

  private:
    // Returning false makes the parser stop at once, so no later event can overwrite the error.
    bool Refuse(int line, std::string reason) {
        error = MapError{line, std::move(reason)};
        return false;
    }

    // A binding's key or value refused, at the key's line.
    bool Took(const std::optional<std::string>& reason) {
        if (!reason) return true;
        return Refuse(key_line_, *reason);
    }

    bool Open(Place place) {
        open_.push_back({place, line_, {}});
        return true;
    }

    // A value of a kind the current key never takes (an object or a list included).
    bool WrongValue() {
        switch (open_.back().place) {
            case Place::kMap:
                if (key_ == "version") return Refuse(key_line_, "version is a number");
                if (key_ == "name") return Refuse(key_line_, NameTakes());
                return Refuse(key_line_,
                              "bindings is a list of bindings: [{\"note\": ..., \"channel\": "
                              "..., ...}]");
            case Place::kBindings:
                // Uses the current line, because between bindings key_ still holds the last key of
                // the one before.
                return Refuse(line_,
                              "a binding is an object: {\"note\": 8, \"channel\": 1, \"cut\": "
                              "true}");
            case Place::kBinding:
            case Place::kValues:
                break;
        }
        return Refuse(key_line_, WhatKeyTakes(key_));
    }

    // Where plain values of each kind end up. With no container open, the whole file is a bare
    // value such as 42.
    bool Value(const FileValue& value) {
        if (open_.empty()) return Refuse(line_, "a map is one object: { ... }");
        switch (open_.back().place) {
            case Place::kMap:
                return MapValue(value);
            case Place::kBinding:
                return Took(TakeValue(draft_, key_, value));
            case Place::kValues:
                // For [1, 2, 3] the list already holds two items when 3 arrives, so the refusal
                // comes before it is stored.
                if (items_.size() == kMaxListValues) return WrongValue();
                items_.push_back(value);
                return true;
            case Place::kBindings:
                break;
        }
        return WrongValue();
    }

    // key() lets only version, name and bindings through, so a plain value given to "bindings"
    // falls to the name test below and is refused there with its own reason.
    bool MapValue(const FileValue& value) {
        if (key_ == "version") {
            if (value.kind != Kind::kInteger) return WrongValue();
            if (value.integer != kMidiMapVersion) {
                return Refuse(key_line_, "version " + std::to_string(value.integer) +
                                             " is not one this program reads (" +
                                             std::to_string(kMidiMapVersion) + ")");
            }
            version_seen_ = true;
            return true;
        }
        // The length is in bytes, not characters: a letter of two UTF-8 bytes counts twice. As an
        // empty name is refused here, an empty map.name after the parse means the key never came.
        if (key_ != "name" || value.kind != Kind::kText || value.text.empty() ||
            value.text.size() > kMaxMapNameBytes) {
            return WrongValue();
        }
        if (HoldsControl(value.text)) {
            return Refuse(key_line_, "name holds a control character: a name is one line of text");
        }
        map.name = value.text;
        return true;
    }

    bool EndBinding() {
        auto finished = FinishBinding(draft_);
        if (const auto* fault = std::get_if<BindingFault>(&finished)) {
            return Refuse(fault->line, fault->reason);
        }
        Binding& binding = std::get<Binding>(finished);
        const auto [first, fresh] = first_lines_.emplace(binding.address, draft_.message_line);
        if (!fresh) {
            return Refuse(draft_.message_line, ShownAddress(binding.address) +
                                                   " is bound twice (first on line " +
                                                   std::to_string(first->second) + ")");
        }
        // Moved only now, since the refusal above still reads the binding's address.
        map.bindings.push_back(std::move(binding));
        return true;
    }

    const int& line_;
    std::vector<Container> open_;
    std::string key_;
    int key_line_ = 0;
    BindingDraft draft_;
    std::vector<FileValue> items_;
    // Each message bound, and the line that bound it.
    std::map<ControlAddress, int> first_lines_;
    bool version_seen_ = false;
    int end_line_ = 1;
    std::size_t position_ = 0;
};

}  // namespace

std::variant<MidiMap, MapError> ReadMidiMap(std::string_view text) {
    if (text.size() > kMaxMapFileBytes) {
        return MapError{0, "longer than " + std::to_string(kMaxMapFileBytes) + " bytes: no map is"};
    }
    // The parser takes a NUL byte for the end of its input: what follows
    // would go unread.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        return MapError{LineAt(text, nul), "a NUL byte: a map is text"};
    }
    int line = 1;
    MapReader reader(line);
    // Both iterators are given the same counter that the reader refers to, so a line read during
    // an event is where the parser has got to.
    const LineCountingIterator begin(text.data(), text.data(), &line);
    const LineCountingIterator end(text.data(), text.data() + text.size(), &line);
    Json::sax_parse(begin, end, &reader);
    if (reader.error) {
        MapError error = *reader.error;
        if (error.line == 0) error.line = LineAt(text, reader.error_position());
        return error;
    }
    if (!reader.version_seen()) {
        return MapError{reader.end_line(), "no version: a map says \"version\": 1"};
    }
    if (reader.map.name.empty()) {
        return MapError{reader.end_line(), "no name: a map says \"name\": \"...\""};
    }
    // Reached only when the "bindings" key is absent, as an empty list was already refused when it
    // closed.
    if (reader.map.bindings.empty()) return MapError{reader.end_line(), NoBindings()};
    // A member of a local is not moved by a plain return, so without std::move the bindings would
    // be copied.
    return std::move(reader.map);
}

std::string Describe(const MapError& error) {
    if (error.line == 0) return "the file: " + error.reason;
    return "line " + std::to_string(error.line) + ": " + error.reason;
}

}  // namespace midi
