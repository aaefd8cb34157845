/*
 * Describes each command's effect on the state record as a table row with a small function, and
 * answers every question about effects from that table. FindEffect finds the row by code, Apply
 * runs its function on a copy of the record, and NameOf turns its words and offsets into text.
 * AppliedAsSent differs from Apply only for a row marked settles_later. Nothing here sends
 * anything or touches the caller's record, so results can be computed ahead of an exchange.
 */
#include "command_effects.h"

#include <algorithm>
#include <utility>

#include "command_catalogue.h"

namespace devlink {
namespace {

using S = SwitcherAllData;
using enum EffectKind;

constexpr CodedValue kOnOff[] = {{"OFF", 0}, {"ON", 1}};

// Keeps the low eight bits, so 256 would become 0; single-byte limits such as 100 for a volume
// stay below that.
constexpr std::uint8_t Byte(std::uint16_t value) {
    return static_cast<std::uint8_t>(value);
}

// Splits a position into the record's two bytes: 1440 is 0x05A0, so high becomes 0x05 and low
// 0xA0.
void SetPosition(std::uint8_t& high, std::uint8_t& low, std::uint16_t position) {
    high = static_cast<std::uint8_t>(position >> 8);
    low = static_cast<std::uint8_t>(position & 0xFF);
}

// The picture is 1920 x 1080 and the smallest PIP window 480 x 270.
constexpr std::uint16_t kMaxPipX = 1920 - 480;
constexpr std::uint16_t kMaxPipY = 1080 - 270;
constexpr std::uint16_t kMaxVolume = 100;
// The carried values are 0 to 2; with the rate's shown_offset of 1 the operator sees 1 to 3.
constexpr std::uint16_t kMaxRate = 2;

// The empty function lets Apply call through the pointer without a null test.
constexpr CommandEffect None(std::uint8_t code, const char* name) {
    return {code, name, kNone, 0, {}, {}, 0, 0, 0, 0, [](S&, std::uint16_t) {}, false};
}

// A value named by a word of a list.
constexpr CommandEffect Worded(std::uint8_t code, const char* name, RecordField field,
                               std::span<const CodedValue> words,
                               void (*apply)(S&, std::uint16_t)) {
    // The command's own code is its setting, so two PGM requests share one while a PGM and a PVW
    // do not. low and high stay 0 because the word list defines the values.
    return {code, name, kSetsValue, code, {field}, words, 0, 0, 0, 0, apply, false};
}

// A number from low to high.
constexpr CommandEffect Numbered(std::uint8_t code, const char* name, RecordField field,
                                 std::uint16_t high, void (*apply)(S&, std::uint16_t)) {
    // With no words to match, NameOf prints the number itself: 40 on the first channel reads
    // VOLUME 1 40.
    return {code, name, kSetsValue, code, {field}, {}, 0, 0, high, 0, apply, false};
}

// A key that sets one field to its own constant: MIX, FADE, AFV.
constexpr CommandEffect Fixed(std::uint8_t code, const char* name, std::uint8_t setting,
                              RecordField field, void (*apply)(S&, std::uint16_t)) {
    // The setting is passed in so that several keys can share one: MIX and FADE use
    // CMD_TRANS_WIPE, as WIPE does, and AUDIO MIX and AFV both use CMD_AUDIO_MIX. A later key of
    // the group can then stand in for an earlier one.
    return {code, name, kSetsValue, setting, {field}, {}, 0, 0, 0, 0, apply, false};
}

}  // namespace

// A row's fields must name the same members its function writes, because FieldsOf reports them
// without running the function. Used places come first in the pair. Row order is free, since
// lookup goes by code.
const std::array<CommandEffect, kEffectCount> kCommandEffects = {{
    None(CMD_SET_IP, "SET IP"),
    None(CMD_F3, "F3"),
    None(CMD_READ_STATE, "READ"),
    Worded(CMD_PGM, "PGM", &S::pgmCh, kVideoSources,
           [](S& s, std::uint16_t v) { s.pgmCh = Byte(v); }),
    Worded(CMD_PVW, "PVW", &S::pvwCh, kVideoSources,
           [](S& s, std::uint16_t v) { s.pvwCh = Byte(v); }),
    {CMD_CUT,
     "CUT",
     kSwaps,
     0,
     {&S::pgmCh, &S::pvwCh},
     {},
     0,
     0,
     0,
     0,
     [](S& s, std::uint16_t) { std::swap(s.pgmCh, s.pvwCh); },
     false},
    {CMD_AUTO,
     "AUTO",
     kSwaps,
     0,
     {&S::pgmCh, &S::pvwCh},
     {},
     0,
     0,
     0,
     0,
     [](S& s, std::uint16_t) { std::swap(s.pgmCh, s.pvwCh); },
     true},
    {CMD_FTB,
     "FTB",
     kToggles,
     0,
     {&S::FTB},
     {},
     0,
     0,
     0,
     0,
     [](S& s, std::uint16_t) { s.FTB = FtbAfterToggle(s.FTB); },
     false},
    Worded(CMD_PIP, "PIP", &S::PIP_State, kOnOff,
           [](S& s, std::uint16_t v) { s.PIP_State = Byte(v); }),
    Fixed(CMD_TRANS_MIX, "MIX", CMD_TRANS_WIPE, &S::TransType,
          [](S& s, std::uint16_t) { s.TransType = kTransTypeMix; }),
    Fixed(CMD_TRANS_FADE, "FADE", CMD_TRANS_WIPE, &S::TransType,
          [](S& s, std::uint16_t) { s.TransType = kTransTypeFade; }),
    {CMD_TRANS_WIPE,
     "WIPE",
     kSetsValue,
     CMD_TRANS_WIPE,
     {&S::TransType, &S::WipeType},
     kWipeDirections,
     kWipePayloadBase,
     0,
     0,
     0,
     [](S& s, std::uint16_t v) {
         s.TransType = kTransTypeWipe;
         // Takes the base off the payload to get the direction's code: 0x25 - 0x23 stores 2.
         // NameOf does the same through value_base, so the two must stay in step.
         s.WipeType = Byte(v - kWipePayloadBase);
     },
     false},
    Worded(CMD_PIP_BOR_EN, "PIP BORDER", &S::PIP_Bor_En, kOnOff,
           [](S& s, std::uint16_t v) { s.PIP_Bor_En = Byte(v); }),
    Worded(CMD_PIP_BOR_COLOR, "PIP BORDER COLOUR", &S::PIP_Bor_Color, kPipBorderColors,
           [](S& s, std::uint16_t v) { s.PIP_Bor_Color = Byte(v); }),
    Worded(CMD_PIP_BOR_WIDTH, "PIP BORDER WIDTH", &S::PIP_Bor_Width, kPipBorderWidths,
           [](S& s, std::uint16_t v) { s.PIP_Bor_Width = Byte(v); }),
    {CMD_PIP_X,
     "PIP X",
     kSetsValue,
     CMD_PIP_X,
     {&S::PIP_Rect_X_H, &S::PIP_Rect_X_L},
     {},
     0,
     0,
     kMaxPipX,
     0,
     [](S& s, std::uint16_t v) { SetPosition(s.PIP_Rect_X_H, s.PIP_Rect_X_L, v); },
     false},
    {CMD_PIP_Y,
     "PIP Y",
     kSetsValue,
     CMD_PIP_Y,
     {&S::PIP_Rect_Y_H, &S::PIP_Rect_Y_L},
     {},
     0,
     0,
     kMaxPipY,
     0,
     [](S& s, std::uint16_t v) { SetPosition(s.PIP_Rect_Y_H, s.PIP_Rect_Y_L, v); },
     false},
    Worded(CMD_PIP_SIZE, "PIP SIZE", &S::PIP_Size, kPipSizes,
           [](S& s, std::uint16_t v) { s.PIP_Size = Byte(v); }),
    Worded(CMD_OUTPUT_RESO, "FORMAT", &S::outputReso, kOutputFormats,
           [](S& s, std::uint16_t v) { s.outputReso = Byte(v); }),
    {CMD_RATE,
     "RATE",
     kSetsValue,
     CMD_RATE,
     {&S::Rate},
     {},
     0,
     0,
     kMaxRate,
     1,
     [](S& s, std::uint16_t v) { s.Rate = Byte(v); },
     false},
    Worded(CMD_AUDIO_CH1, "CH1", &S::AudioCh1, kAudioSources,
           [](S& s, std::uint16_t v) { s.AudioCh1 = Byte(v); }),
    Worded(CMD_AUDIO_CH2, "CH2", &S::AudioCh2, kAudioSources,
           [](S& s, std::uint16_t v) { s.AudioCh2 = Byte(v); }),
    Fixed(CMD_AUDIO_MIX, "AUDIO MIX", CMD_AUDIO_MIX, &S::AudioType,
          [](S& s, std::uint16_t) { s.AudioType = kAudioTypeMix; }),
    Fixed(CMD_AUDIO_AFV, "AFV", CMD_AUDIO_MIX, &S::AudioType,
          [](S& s, std::uint16_t) { s.AudioType = kAudioTypeAfv; }),
    {CMD_STILL,
     "STILL",
     kToggles,
     0,
     {&S::StillState},
     {},
     0,
     0,
     0,
     0,
     [](S& s, std::uint16_t) { s.StillState = s.StillState == 0 ? 1 : 0; },
     false},
    Numbered(CMD_AUDIO_VOL1, "VOLUME 1", &S::AudioVol1, kMaxVolume,
             [](S& s, std::uint16_t v) { s.AudioVol1 = Byte(v); }),
    Numbered(CMD_AUDIO_VOL2, "VOLUME 2", &S::AudioVol2, kMaxVolume,
             [](S& s, std::uint16_t v) { s.AudioVol2 = Byte(v); }),
    None(CMD_F2, "F2"),
    None(CMD_SEARCH, "SEARCH"),
}};
// The catalogue and this table live in separate files; a command added to one needs a row in the
// other, and differing counts stop the build.
static_assert(kEffectCount == kCommandCount, "every catalogue code has its effect");

const CommandEffect* FindEffect(std::uint8_t code) {
    const auto found = std::find_if(kCommandEffects.begin(), kCommandEffects.end(),
                                    [code](const CommandEffect& e) { return e.code == code; });
    return found == kCommandEffects.end() ? nullptr : &*found;
}

std::span<const RecordField> FieldsOf(const CommandEffect& effect) {
    const auto used = std::count_if(effect.fields.begin(), effect.fields.end(),
                                    [](RecordField field) { return field != nullptr; });
    // Taking the first entries is right only while null places come last. The span points into the
    // effect passed in, so that effect must outlive it; the table's own rows do.
    return std::span(effect.fields).first(static_cast<std::size_t>(used));
}

// The record comes in by value, and that copy is changed and returned. An unknown code gives it
// back as it was.
SwitcherAllData Apply(SwitcherAllData record, std::uint8_t code, std::uint16_t value) {
    if (const CommandEffect* effect = FindEffect(code)) effect->apply(record, value);
    return record;
}

SwitcherAllData Apply(const SwitcherAllData& record, const OperatorRequest& request) {
    // A missing argument becomes 0, which the swaps, toggles and fixed keys ignore.
    return Apply(record, request.code, request.argument.value_or(0));
}

SwitcherAllData AppliedAsSent(const SwitcherAllData& record, const OperatorRequest& request) {
    const CommandEffect* effect = FindEffect(request.code);
    // With program 1 and preview 2, an AUTO still gives 1 and 2 here, while Apply gives 2 and 1. A
    // CUT gives 2 and 1 from both.
    if (effect != nullptr && effect->settles_later) return record;
    return Apply(record, request);
}

std::string NameOf(const OperatorRequest& request) {
    const CommandEffect* effect = FindEffect(request.code);
    if (effect == nullptr) return "code " + std::to_string(request.code);
    std::string name = effect->name;
    if (!request.argument) return name;
    // Removes the base before the lookup, so a wipe is named by its direction's code; rows without
    // a base subtract 0.
    const auto value = static_cast<std::uint8_t>(*request.argument - effect->value_base);
    if (const auto word = TextOf(effect->value_words, value))
        return name + " " + std::string(*word);
    // Reached when the list is empty or has no word for the value. The sum is done in int, so a
    // rate of 2 reads RATE 3.
    return name + " " + std::to_string(value + effect->shown_offset);
}

}  // namespace devlink
