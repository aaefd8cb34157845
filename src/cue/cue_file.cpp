/*
 * Reads the text of a cue list into a CueList, or into the first fault found and its line.
 * ReadCueList runs the JSON library's event parser over iterators that share one line counter, and
 * CueListReader reads that counter as each event arrives. A stack of open containers tells what a
 * key or value means where it stands. A step gathers in a draft and joins its cue only when its
 * object closes, because its keys may come in either order. A handler that returns false has set
 * the error and ends the parse. What the file never mentions, such as a version, can only be
 * missed once the parse is over.
 */
#include "cue_file.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <vector>

#include "cue_file_steps.h"
#include "link/terminal_text.h"
#include "scene/file_lines.h"

namespace cue {
namespace {

using Json = nlohmann::ordered_json;
using scene::HoldsControl;
using scene::LineAt;
using scene::LineCountingIterator;
using scene::ParserReason;
using scene::ShownKey;

// volume [CHANNEL, LEVEL]: a longer list is refused at its third value.
constexpr std::size_t kMaxListValues = 2;

// Shared by the two ways of having none: an empty "cues" list, caught at its closing bracket, and
// no "cues" key at all, caught after the parse.
std::string NoCues() {
    return "no cues: a cue list holds 1 to " + std::to_string(kMaxCues);
}

// What each container of the file holds.
enum class Place {
    kList,    // the file's one object: version, name, cues
    kCues,    // the list of cues
    kCue,     // a cue: name, follow, steps
    kSteps,   // a cue's list of steps
    kStep,    // a step: its one key, and a scene's options
    kValues,  // a step's list of values: volume [CHANNEL, LEVEL]
};

struct Container {
    Place place;
    int line;  // where it begins
    // The keys met so far in this object, to catch a repeated one; a closing cue also looks here
    // for "steps". Lists leave it empty.
    std::set<std::string> keys;
};

// A step as it is read: its key's value comes before or after a scene's options.
struct StepDraft {
    // The step's own key, empty until one is read; keep-air and with-format never go here, so a
    // second key is told from an option.
    std::string key;
    int key_line = 0;
    std::vector<StepValue> items;
    // Filled once the key's value has been read. A faulty value stops the parse, so a step still
    // empty at the closing brace had no key of its own.
    std::optional<CueStep> step;
    // Kept apart from the two flags because an option given as false still counts as given:
    // {"pgm": "2", "keep-air": false} is refused.
    std::string option;  // the first of keep-air and with-format given
    int option_line = 0;
    bool keep_air = false;
    bool with_format = false;
};

// The parser's events, checked as they come: the first fault stops it.
class CueListReader final : public nlohmann::json_sax<Json> {
  public:
    // Binds to the caller's counter and does not copy it, so the int must outlive the reader and
    // be the one the iterators advance.
    explicit CueListReader(const int& line) : line_(line) {}

    // Set whenever a handler returns false, and empty after a parse that ran to its end;
    // ReadCueList tells success from failure by it alone.
    std::optional<CueError> error;
    CueList list;

    // No name, flag, version or operator key accepts the kind kOther. The text goes along so that
    // a setting step can hand the value to the scene file's reader as it was written.
    bool null() override { return Value({StepValue::Kind::kOther, "null"}); }
    bool boolean(bool value) override { return Value({StepValue::Kind::kBoolean, {}, 0, value}); }
    bool number_integer(number_integer_t value) override {
        return Value({StepValue::Kind::kInteger, {}, value});
    }
    bool number_unsigned(number_unsigned_t value) override {
        // StepValue holds a signed 64-bit integer. 9223372036854775808 is one too many and would
        // turn negative in the cast below, so it stays as its digits under kOther.
        if (value > static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max())) {
            return Value({StepValue::Kind::kOther, std::to_string(value)});
        }
        return Value({StepValue::Kind::kInteger, {}, static_cast<std::int64_t>(value)});
    }
    // The number's text is kept instead of the double, so 1.50 stays 1.50. It also makes 2.0 no
    // integer: a wait of 2000.0 is refused.
    bool number_float(number_float_t, const string_t& text) override {
        return Value({StepValue::Kind::kOther, text});
    }
    bool string(string_t& value) override { return Value({StepValue::Kind::kText, value}); }
    // JSON text holds no binary values.
    bool binary(binary_t&) override { return Value({StepValue::Kind::kOther, "null"}); }

    // Sorts an object by the container it stands in. The parser cannot tell the element count of
    // JSON text beforehand, so the limits are checked as each cue or step opens.
    bool start_object(std::size_t) override {
        if (open_.empty()) return Open(Place::kList);
        switch (open_.back().place) {
            case Place::kCues:
                // Checked before the cue is added: the 200th finds 199 and is taken, the 201st
                // finds 200 and is refused at the line where it begins.
                if (list.cues.size() == kMaxCues) {
                    return Refuse(line_, "more than " + std::to_string(kMaxCues) + " cues");
                }
                // The cue joins the list when it opens, not when it closes, so list.cues.back()
                // and the number in CueNamed mean this cue throughout its body.
                list.cues.emplace_back();
                return Open(Place::kCue);
            case Place::kSteps:
                if (list.cues.back().steps.size() == kMaxStepsPerCue) {
                    return Refuse(line_, CueNamed() + ": more than " +
                                             std::to_string(kMaxStepsPerCue) + " steps");
                }
                // A fresh draft for each step, so no key, option or list value of the step before
                // carries over.
                step_ = StepDraft{};
                return Open(Place::kStep);
            default:
                return WrongValue();
        }
    }
    bool end_object() override {
        // A copy, since the pop on the next line destroys the element and a reference to it would
        // dangle.
        const Container closed = open_.back();
        open_.pop_back();
        // Each closing object overwrites this. The file's own object closes last, so after a whole
        // parse it holds the line of the final brace, where missing keys are reported.
        end_line_ = line_;
        switch (closed.place) {
            case Place::kStep:
                return EndStep(closed);
            case Place::kCue:
                // Name refuses an empty text, so an empty name here means the key was never given.
                if (list.cues.back().name.empty())
                    return Refuse(closed.line, CueNamed() + " has no name");
                // The key's presence is enough: "steps" with another value, or with an empty list,
                // has already stopped the parse.
                if (!closed.keys.contains("steps"))
                    return Refuse(closed.line, CueNamed() + " has no steps");
                return true;
            default:
                return true;
        }
    }
    bool start_array(std::size_t) override {
        if (open_.empty()) return Refuse(line_, "a cue list is one object: { ... }");
        const Place place = open_.back().place;
        // A list may open only under the key that takes it. In a step that is an operator key with
        // two arguments, such as volume; {"pgm": [2]} is a wrong value.
        if (place == Place::kList && key_ == "cues") return Open(Place::kCues);
        if (place == Place::kCue && key_ == "steps") return Open(Place::kSteps);
        if (place == Place::kStep && TakesList(key_)) return Open(Place::kValues);
        return WrongValue();
    }
    bool end_array() override {
        const Container closed = open_.back();
        open_.pop_back();
        switch (closed.place) {
            case Place::kCues:
                if (list.cues.empty()) return Refuse(closed.line, NoCues());
                return true;
            case Place::kSteps:
                if (list.cues.back().steps.empty())
                    return Refuse(closed.line, CueNamed() + " has no steps");
                return true;
            default:  // a step's values
                // A list step is read at its closing bracket, when its length is known. [1] gets
                // this far and is refused by ReadListStep for its size.
                return Took(ReadListStep(step_.key, step_.items));
        }
    }
    bool key(string_t& key) override {
        // A nested object's keys overwrite these two. That does no harm, as JSON puts a new key
        // before the next value of the outer object, and items of a list are judged by their
        // place.
        key_ = key;
        key_line_ = line_;
        Container& object = open_.back();
        // JSON parsers commonly let a repeated key through, the last one winning; here the second
        // one refuses the file, even when both values agree.
        if (!object.keys.insert(key).second) {
            return Refuse(line_, "\"" + ShownKey(key) + "\" given twice");
        }
        switch (object.place) {
            case Place::kList:
                if (key == "version" || key == "name" || key == "cues") return true;
                return Refuse(line_, "unknown key \"" + ShownKey(key) + "\"");
            case Place::kCue:
                if (key == "name" || key == "follow" || key == "steps") return true;
                return Refuse(line_, CueNamed() + ": unknown key \"" + ShownKey(key) + "\"");
            default:
                return StepKey(key);
        }
    }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        error = CueError{0, "not JSON: " + ParserReason(ex.what())};
        position_ = position;
        return false;
    }

    std::size_t error_position() const { return position_; }
    int end_line() const { return end_line_; }
    bool version_seen() const { return version_seen_; }

  private:
    // Returns false so that a handler can return the call itself: the parser stops there, and no
    // later event can replace the first fault.
    bool Refuse(int line, std::string reason) {
        error = CueError{line, std::move(reason)};
        return false;
    }

    bool Open(Place place) {
        open_.push_back({place, line_, {}});
        return true;
    }

    // "cue 3": by its place, never by the file's own words.
    std::string CueNamed() const { return "cue " + std::to_string(list.cues.size()); }

    static std::string NameTakes() {
        return "name is a text of 1 to " + std::to_string(kMaxCueNameBytes) + " bytes";
    }

    // A value of a kind the current key never takes (an object or a list included).
    bool WrongValue() {
        // Needs an open container. In an object the fault goes to the line of the key, as the
        // value may stand further down; an item of a list has no key and takes the current line.
        switch (open_.back().place) {
            case Place::kList:
                if (key_ == "version") return Refuse(key_line_, "version is a number");
                if (key_ == "name") return Refuse(key_line_, NameTakes());
                // key lets only version, name and cues through at this level, so what remains is
                // cues.
                return Refuse(key_line_,
                              "cues is a list of cues: [{\"name\": ..., \"steps\": [...]}]");
            case Place::kCue:
                if (key_ == "name") return Refuse(key_line_, NameTakes());
                if (key_ == "follow") return Refuse(key_line_, "follow is true or false");
                return Refuse(key_line_, "steps is a list of steps: [{\"pgm\": \"2\"}, ...]");
            case Place::kCues:
                return Refuse(line_, "a cue is an object: {\"name\": ..., \"steps\": [...]}");
            case Place::kSteps:
                return Refuse(line_, "a step is an object of one key: {\"pgm\": \"2\"}");
            case Place::kStep:
                if (key_ == "keep-air" || key_ == "with-format") {
                    return Refuse(key_line_, key_ + " is true or false");
                }
                return Refuse(key_line_, WhatStepTakes(key_));
            case Place::kValues:
                break;
        }
        // Reached from a step's list of values: a third volume value, or a list inside the list,
        // is reported at the line of the step's key with what that key takes.
        return Refuse(step_.key_line, WhatStepTakes(step_.key));
    }

    bool Value(const StepValue& value) {
        // The whole file is one bare value, such as 5 or "cues".
        if (open_.empty()) return Refuse(line_, "a cue list is one object: { ... }");
        switch (open_.back().place) {
            case Place::kList:
                return ListValue(value);
            case Place::kCue:
                return CueValue(value);
            case Place::kStep:
                return StepValueGiven(value);
            case Place::kValues:
                // Checked before the push, so a long list is refused at its third value and never
                // collected.
                if (step_.items.size() == kMaxListValues) return WrongValue();
                step_.items.push_back(value);
                return true;
            default:
                return WrongValue();
        }
    }

    bool ListValue(const StepValue& value) {
        if (key_ == "version") {
            // A version in quotes is text and 1.0 is a float, so both are refused as no number;
            // only a plain 1 reaches the comparison.
            if (value.kind != StepValue::Kind::kInteger) return WrongValue();
            if (value.integer != kCueFileVersion) {
                return Refuse(key_line_, "version " + std::to_string(value.integer) +
                                             " is not one this program reads (" +
                                             std::to_string(kCueFileVersion) + ")");
            }
            version_seen_ = true;
            return true;
        }
        if (key_ == "name") return Name(value, list.name);
        return WrongValue();
    }

    bool CueValue(const StepValue& value) {
        Cue& cue = list.cues.back();
        if (key_ == "name") return Name(value, cue.name);
        if (key_ == "follow" && value.kind == StepValue::Kind::kBoolean) {
            cue.follow = value.boolean;
            return true;
        }
        return WrongValue();
    }

    bool Name(const StepValue& value, std::string& name) {
        // The limit counts bytes, not letters: a name of 33 letters that take two bytes each in
        // UTF-8 is 66 bytes and too long for 64.
        if (value.kind != StepValue::Kind::kText || value.text.empty() ||
            value.text.size() > kMaxCueNameBytes) {
            return WrongValue();
        }
        // Escapes are decoded by now, so a \n written in the file is seen here as the line break
        // itself.
        if (HoldsControl(value.text)) {
            return Refuse(key_line_, "name holds a control character: a name is one line of text");
        }
        name = value.text;
        return true;
    }

    bool StepKey(const std::string& key) {
        if (key == "keep-air" || key == "with-format") {
            // Only the first option is remembered, as a fault names one; the flags are set later,
            // when the values come.
            if (step_.option.empty()) {
                step_.option = key;
                step_.option_line = line_;
            }
            return true;
        }
        if (key == "set-ip") return Refuse(line_, "set-ip is not a cue step");
        if (!IsStepKey(key)) return Refuse(line_, "unknown step \"" + ShownKey(key) + "\"");
        // Options have returned above, so this is a second key of its own: {"pvw": "2", "cut":
        // true} has to be written as two steps.
        if (!step_.key.empty()) {
            return Refuse(line_,
                          "a step has one key: " + step_.key + " and " + key + " are two steps");
        }
        step_.key = key;
        step_.key_line = line_;
        return true;
    }

    bool StepValueGiven(const StepValue& value) {
        if (key_ == "keep-air" || key_ == "with-format") {
            if (value.kind != StepValue::Kind::kBoolean) return WrongValue();
            (key_ == "keep-air" ? step_.keep_air : step_.with_format) = value.boolean;
            return true;
        }
        // A single value for a key that takes a list, such as {"volume": 50}; the list itself
        // comes through start_array and end_array.
        if (TakesList(key_)) return WrongValue();
        return Took(ReadStep(key_, value));
    }

    // Both ways of reading a step end here. A string is the reason for a refusal, and gets the
    // line of the step's key, which the step readers do not know.
    bool Took(std::variant<CueStep, std::string> read) {
        if (auto* reason = std::get_if<std::string>(&read)) {
            return Refuse(step_.key_line, std::move(*reason));
        }
        step_.step = std::move(std::get<CueStep>(read));
        return true;
    }

    bool EndStep(const Container& closed) {
        if (!step_.step) {
            // An object with only keep-air or with-format is told that the option needs a scene;
            // an empty {} is told what a step looks like.
            if (!step_.option.empty()) return OptionWithoutScene();
            return Refuse(closed.line, CueNamed() + ": a step has one key: {\"pgm\": \"2\"}");
        }
        CueStep& step = *step_.step;
        // Options can be judged only now, since they may stand before the scene key in the file.
        if (!step_.option.empty()) {
            if (step.kind != CueStep::Kind::kScene) return OptionWithoutScene();
            step.keep_air = step_.keep_air;
            step.with_format = step_.with_format;
            // SceneStep wrote the text before the options were known: "scene sermon" becomes
            // "scene sermon (keep air)".
            step.shown = ShownScene(step);
        }
        list.cues.back().steps.push_back(std::move(step));
        return true;
    }

    bool OptionWithoutScene() {
        return Refuse(step_.option_line, step_.option + " goes only with a scene");
    }

    const int& line_;
    std::vector<Container> open_;
    std::string key_;
    int key_line_ = 0;
    StepDraft step_;
    bool version_seen_ = false;
    int end_line_ = 1;
    std::size_t position_ = 0;
};

}  // namespace

std::variant<CueList, CueError> ReadCueList(std::string_view text) {
    // Comes before any scan or parse, so an overlong text costs nothing more; exactly 262144 bytes
    // still pass.
    if (text.size() > kMaxCueFileBytes) {
        return CueError{
            0, "longer than " + std::to_string(kMaxCueFileBytes) + " bytes: no cue list is"};
    }
    // The parser takes a NUL byte for the end of its input: what follows
    // would go unread.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        return CueError{LineAt(text, nul), "a NUL byte: a cue list is text"};
    }
    // Declared before the reader and the iterators, which all hold on to it: the iterators advance
    // it and the reader reports it.
    int line = 1;
    CueListReader reader(line);
    const LineCountingIterator begin(text.data(), text.data(), &line);
    const LineCountingIterator end(text.data(), text.data() + text.size(), &line);
    // The returned bool can be dropped because reader.error says the same. The parser is strict by
    // default, so text after the closing brace is a fault too.
    Json::sax_parse(begin, end, &reader);
    if (reader.error) {
        CueError error = *reader.error;
        // Only parse_error leaves a 0; the handlers take their lines from the counter, which
        // starts at 1.
        if (error.line == 0) error.line = LineAt(text, reader.error_position());
        return error;
    }
    // The checks for what never came are made here, in the order version, name, cues, so a file
    // lacking all three hears of the version first.
    if (!reader.version_seen()) {
        return CueError{reader.end_line(), "no version: a cue list says \"version\": 1"};
    }
    if (reader.list.name.empty()) {
        return CueError{reader.end_line(), "no name: a cue list says \"name\": \"...\""};
    }
    if (reader.list.cues.empty()) {
        return CueError{reader.end_line(), NoCues()};
    }
    // A member of a local is not moved by a plain return, so without std::move the whole list
    // would be copied.
    return std::move(reader.list);
}

std::string Describe(const CueError& error) {
    // An overlong text has no line to point at and reads "the file: longer than 262144 bytes: no
    // cue list is".
    if (error.line == 0) return "the file: " + error.reason;
    return "line " + std::to_string(error.line) + ": " + error.reason;
}

}  // namespace cue
