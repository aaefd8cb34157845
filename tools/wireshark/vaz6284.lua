-- Wireshark dissector for the model 6284 video switcher protocol (UDP port 7000),
-- as VA_ZERIDIVE and the switchers speak it.
--
-- Load it for one run:   tshark -X lua_script:tools/wireshark/vaz6284.lua -r capture.pcap
-- or install it:         cp tools/wireshark/vaz6284.lua ~/.local/lib/wireshark/plugins/
--
-- Every datagram is one frame of N bytes:
--   0 A5 | 1 6C | 2-3 N, low byte first | 4 devType | 5 devId | 6 fixed byte |
--   7-15 zero | 16 command code | 17.. payload | N-3 checksum | N-1 AE
-- The checksum is the 16-bit sum of bytes 0 .. N-4, low byte first.
--
-- Both ends send from and to port 7000, so ports cannot tell a request from
-- an answer. The frame itself can, and this dissector decides in this order:
--   request          byte 6 is 01 (00 for CMD_SET_IP) and N is the length the
--                    program's requests of that code have (20, 21, 22, 27 or 32
--                    bytes, the command table below); a search request also
--                    carries devType 81 and devId FF;
--   state reply      code 49 and at least 56 bytes (the record sits at 33-55);
--   search answer    code FF, not request-shaped;
--   acknowledgement  code 9D-A3, not request-shaped: status at 17, value at 18
--                    (and 19 for a position). A one-byte value makes it one byte
--                    longer than the request, a position likewise;
--   anything else    shown as an unrecognised frame, envelope only.
-- An answer that happens to have exactly its request's shape is shown as a
-- request; the switchers seen so far never send one.
--
-- The command table must agree with src/link/command_catalogue.cpp; the test
-- in tests/wireshark fails when they differ.
--
-- Anyone on the LAN can send anything to port 7000, and a capture may be cut
-- by its snap length: every range is checked against the bytes captured (a
-- cut frame is marked, not an error), the name scan covers only the 128
-- bytes the program reads and at most 128 entries, and names are shown with
-- control characters escaped. The work per packet stays bounded.

local vaz = Proto("vaz6284", "VA_ZERIDIVE 6284 switcher protocol")

local PORT = 7000
local FRAME_START = 0xA5
local FRAME_MARKER = 0x6C
local FRAME_END = 0xAE
local FIXED_OFFSET = 6
local CODE_OFFSET = 16
local PAYLOAD_OFFSET = 17
local STATUS_OFFSET = 17
local VALUE_OFFSET = 18
local VARIANT_OFFSET = 14
local NAME_OFFSET = 18
local STATE_RECORD_OFFSET = 33
local TRAILER_LENGTH = 3       -- checksum and end byte
local MIN_FRAME_LENGTH = 20
local STATE_REPLY_MIN_LENGTH = 56
local SEARCH_BUFFER_SIZE = 128 -- the program reads no more of a search answer
local MAX_NAME_ENTRIES = 128   -- the program's device table holds no more
local CHECKSUM_CHUNK = 256     -- bytes summed per string.byte call
local NAME_DASH = 0x2D

local CMD_SET_IP = 0x05
local CMD_READ_STATE = 0x49
local CMD_SEARCH = 0xFF
local SEARCH_DEV_TYPE = 0x81
local SEARCH_DEV_ID = 0xFF

-- code = { name, request length, acknowledged }
local commands = {
    [0x05] = { name = "CMD_SET_IP", length = 32 },
    [0x22] = { name = "CMD_F3", length = 20 },
    [0x49] = { name = "CMD_READ_STATE", length = 20 },
    [0x80] = { name = "CMD_PGM", length = 21 },
    [0x81] = { name = "CMD_PVW", length = 21 },
    [0x83] = { name = "CMD_CUT", length = 20 },
    [0x84] = { name = "CMD_AUTO", length = 20 },
    [0x85] = { name = "CMD_FTB", length = 20 },
    [0x86] = { name = "CMD_PIP", length = 21 },
    [0x8D] = { name = "CMD_TRANS_MIX", length = 20 },
    [0x8E] = { name = "CMD_TRANS_FADE", length = 20 },
    [0x92] = { name = "CMD_TRANS_WIPE", length = 21 },
    [0x9D] = { name = "CMD_PIP_BOR_EN", length = 21, acked = true },
    [0x9E] = { name = "CMD_PIP_BOR_COLOR", length = 21, acked = true },
    [0x9F] = { name = "CMD_PIP_BOR_WIDTH", length = 21, acked = true },
    [0xA0] = { name = "CMD_PIP_X", length = 22, acked = true },
    [0xA1] = { name = "CMD_PIP_Y", length = 22, acked = true },
    [0xA2] = { name = "CMD_PIP_SIZE", length = 21, acked = true },
    [0xA3] = { name = "CMD_OUTPUT_RESO", length = 21, acked = true },
    [0xB1] = { name = "CMD_RATE", length = 21 },
    [0xB9] = { name = "CMD_AUDIO_CH1", length = 21 },
    [0xBA] = { name = "CMD_AUDIO_CH2", length = 21 },
    [0xCB] = { name = "CMD_AUDIO_MIX", length = 20 },
    [0xCC] = { name = "CMD_AUDIO_AFV", length = 20 },
    [0xCD] = { name = "CMD_STILL", length = 20 },
    [0xCE] = { name = "CMD_AUDIO_VOL1", length = 21 },
    [0xCF] = { name = "CMD_AUDIO_VOL2", length = 21 },
    [0xD0] = { name = "CMD_F2", length = 20 },
    [0xFF] = { name = "CMD_SEARCH", length = 27 },
}

local command_names = {}
for code, command in pairs(commands) do command_names[code] = command.name end

-- Value codings, with the texts the panel shows.
local sources = { [1] = "1", [2] = "2", [3] = "3", [4] = "4", [9] = "BAR" }
local wipe_payloads = { [0x23] = "L", [0x25] = "U", [0x27] = "R", [0x29] = "D" }
local wipe_types = { [0] = "L", [2] = "U", [4] = "R", [6] = "D" }
local audio_sources = {
    [7] = "RCA", [3] = "IN 1", [4] = "IN 2", [5] = "IN 3", [6] = "IN 4", [8] = "MIC1", [0] = "MIC2",
}
local output_formats = {
    [0x07] = "1080p60", [0x0B] = "1080p50", [0x09] = "1080i60", [0x01] = "1080i50",
    [0x03] = "1080p30", [0x0D] = "1080p25", [0x05] = "1080p24",
}
local border_enable = { [0] = "Disable", [1] = "Enable" }
local border_colors = { [0] = "White", [1] = "Red", [2] = "Blue", [3] = "Green" }
local pip_sizes = { [0] = "small", [1] = "medium", [2] = "large" }
local rates = { [0] = "RATE1", [1] = "RATE2", [2] = "RATE3" }
local transition_types = { [1] = "MIX", [2] = "FADE", [4] = "WIPE" }
local audio_modes = { [0] = "AFV", [1] = "MIX" }
local on_off = { [0] = "off", [1] = "on" }
local weekdays = {
    [0] = "Sunday", [1] = "Monday", [2] = "Tuesday", [3] = "Wednesday",
    [4] = "Thursday", [5] = "Friday", [6] = "Saturday",
}
local statuses = { { 0, 0, "carried out" }, { 1, 255, "failed" } }
local checksum_states = { [0] = "Bad", [1] = "Good" }

local f = {
    start = ProtoField.uint8("vaz6284.start", "Start byte", base.HEX),
    marker = ProtoField.uint8("vaz6284.marker", "Marker", base.HEX),
    length = ProtoField.uint16("vaz6284.length", "Length", base.DEC),
    dev_type = ProtoField.uint8("vaz6284.dev_type", "Device type", base.HEX),
    dev_id = ProtoField.uint8("vaz6284.dev_id", "Device id", base.HEX),
    fixed = ProtoField.uint8("vaz6284.fixed", "Fixed byte", base.HEX),
    code = ProtoField.uint8("vaz6284.code", "Command", base.HEX, command_names),
    kind = ProtoField.string("vaz6284.kind", "Frame kind"),
    checksum = ProtoField.uint16("vaz6284.checksum", "Checksum", base.HEX),
    checksum_computed = ProtoField.uint16("vaz6284.checksum.computed", "Computed checksum", base.HEX),
    checksum_status = ProtoField.uint8("vaz6284.checksum.status", "Checksum status", base.DEC,
                                       checksum_states),
    end_byte = ProtoField.uint8("vaz6284.end", "End byte", base.HEX),

    source = ProtoField.uint8("vaz6284.source", "Source", base.DEC, sources),
    pip_key = ProtoField.uint8("vaz6284.pip_key", "PIP key", base.DEC, on_off),
    wipe = ProtoField.uint8("vaz6284.wipe", "Wipe direction", base.HEX, wipe_payloads),
    rate = ProtoField.uint8("vaz6284.rate", "Rate", base.DEC, rates),
    audio_source = ProtoField.uint8("vaz6284.audio_source", "Audio source", base.DEC, audio_sources),
    volume = ProtoField.uint8("vaz6284.volume", "Volume", base.DEC),
    border_enable = ProtoField.uint8("vaz6284.border_enable", "Border", base.DEC, border_enable),
    border_color = ProtoField.uint8("vaz6284.border_color", "Border colour", base.DEC, border_colors),
    border_width = ProtoField.uint8("vaz6284.border_width", "Border width", base.DEC),
    pip_size = ProtoField.uint8("vaz6284.pip_size", "PIP size", base.DEC, pip_sizes),
    pip_x = ProtoField.uint16("vaz6284.pip_x", "PIP horizontal position", base.DEC),
    pip_y = ProtoField.uint16("vaz6284.pip_y", "PIP vertical position", base.DEC),
    output_format = ProtoField.uint8("vaz6284.output_format", "Output format", base.HEX, output_formats),
    new_address = ProtoField.ipv4("vaz6284.new_address", "New device address"),
    address_padding = ProtoField.bytes("vaz6284.new_address.padding", "Padding"),

    year = ProtoField.uint8("vaz6284.search.year", "Year (modulo 100)", base.DEC),
    month = ProtoField.uint8("vaz6284.search.month", "Month", base.DEC),
    day = ProtoField.uint8("vaz6284.search.day", "Day of the month", base.DEC),
    weekday = ProtoField.uint8("vaz6284.search.weekday", "Day of the week", base.DEC, weekdays),
    hour = ProtoField.uint8("vaz6284.search.hour", "Hour", base.DEC),
    minute = ProtoField.uint8("vaz6284.search.minute", "Minute", base.DEC),
    second = ProtoField.uint8("vaz6284.search.second", "Second", base.DEC),
    stamp = ProtoField.string("vaz6284.search.stamp", "Local time stamp"),

    status = ProtoField.uint8("vaz6284.status", "Status", base.RANGE_STRING, statuses),
    variant = ProtoField.uint8("vaz6284.dev_variant", "Device variant", base.HEX),
    device_name = ProtoField.string("vaz6284.device_name", "Device name"),
    panel_device = ProtoField.bool("vaz6284.panel_device", "The control panel serves it"),
}

-- The state record, bytes 33-55 of the state reply, in the device's order.
local state_fields = {
    { "pgmCh", sources }, { "pvwCh", sources }, { "AudioType", audio_modes },
    { "AudioCh1", audio_sources }, { "AudioVol1" }, { "AudioCh2", audio_sources }, { "AudioVol2" },
    { "TransType", transition_types }, { "WipeType", wipe_types }, { "FTB", on_off },
    { "PIP_State", on_off }, { "PIP_Bor_En", border_enable }, { "PIP_Bor_Color", border_colors },
    { "PIP_Bor_Width" }, { "PIP_Size", pip_sizes },
    { "PIP_Rect_X_H", nil, base.HEX }, { "PIP_Rect_X_L", nil, base.HEX },
    { "PIP_Rect_Y_H", nil, base.HEX }, { "PIP_Rect_Y_L", nil, base.HEX },
    { "StillState", on_off }, { "Rate", rates }, { "outputReso", output_formats, base.HEX },
    { "RtdSource" },
}
local state_protofields = {}
for i, field in ipairs(state_fields) do
    local name, values, display = field[1], field[2], field[3] or base.DEC
    state_protofields[i] = ProtoField.uint8("vaz6284.state." .. name, name, display, values)
end
-- The position is high byte first in the reply (unlike the PIP requests).
local state_xpos = ProtoField.uint16("vaz6284.state.XPOS", "XPOS", base.DEC)
local state_ypos = ProtoField.uint16("vaz6284.state.YPOS", "YPOS", base.DEC)

local all_fields = { state_xpos, state_ypos }
for _, field in pairs(f) do all_fields[#all_fields + 1] = field end
for _, field in ipairs(state_protofields) do all_fields[#all_fields + 1] = field end
vaz.fields = all_fields

local e = {
    checksum = ProtoExpert.new("vaz6284.checksum.bad", "Wrong checksum",
                               expert.group.CHECKSUM, expert.severity.WARN),
    end_byte = ProtoExpert.new("vaz6284.end.bad", "Wrong end byte",
                               expert.group.MALFORMED, expert.severity.WARN),
    length = ProtoExpert.new("vaz6284.length.bad", "Length field differs from the datagram",
                             expert.group.MALFORMED, expert.severity.WARN),
    short = ProtoExpert.new("vaz6284.short", "Frame too short",
                            expert.group.MALFORMED, expert.severity.ERROR),
    bcd = ProtoExpert.new("vaz6284.search.bcd.bad", "Not a BCD number",
                          expert.group.PROTOCOL, expert.severity.WARN),
    failed = ProtoExpert.new("vaz6284.status.failed", "The switcher reports a failure",
                             expert.group.RESPONSE_CODE, expert.severity.WARN),
    no_name = ProtoExpert.new("vaz6284.device_name.missing", "No name end mark",
                              expert.group.PROTOCOL, expert.severity.NOTE),
    ignored = ProtoExpert.new("vaz6284.ignored", "The program ignores this frame",
                              expert.group.PROTOCOL, expert.severity.NOTE),
    truncated = ProtoExpert.new("vaz6284.truncated", "Frame cut short by the capture",
                                expert.group.MALFORMED, expert.severity.WARN),
}
vaz.experts = {
    e.checksum, e.end_byte, e.length, e.short, e.bcd, e.failed, e.no_name, e.ignored, e.truncated,
}

local function value_text(values, value)
    return (values and values[value]) or tostring(value)
end

-- True when bytes offset .. offset+length-1 were captured.
local function captured(tvb, offset, length)
    return offset + length <= tvb:len()
end

-- A name's bytes (ISO 8859-1) as UTF-8 for the Info column, with C0, DEL and
-- C1 controls as \xNN, the soft hyphen (the one invisible format character
-- in ISO 8859-1) as \u00ad and a backslash doubled, as vaz-ctl shows them.
local SOFT_HYPHEN = 0xAD
local function shown_name(bytes)
    local out = {}
    for i = 1, #bytes do
        local b = bytes:byte(i)
        if b < 0x20 or (b >= 0x7F and b <= 0x9F) then
            out[#out + 1] = string.format("\\x%02x", b)
        elseif b == SOFT_HYPHEN then
            out[#out + 1] = "\\u00ad"
        elseif b == 0x5C then
            out[#out + 1] = "\\\\"
        elseif b >= 0xA0 then
            out[#out + 1] = string.char(0xC0 + math.floor(b / 64), 0x80 + b % 64)
        else
            out[#out + 1] = string.char(b)
        end
    end
    return table.concat(out)
end

local function is_request(tvb, code, n)
    local command = commands[code]
    if command == nil or n ~= command.length then return false end
    local fixed = (code == CMD_SET_IP) and 0x00 or 0x01
    if tvb(FIXED_OFFSET, 1):uint() ~= fixed then return false end
    if code == CMD_SEARCH then
        return tvb(4, 1):uint() == SEARCH_DEV_TYPE and tvb(5, 1):uint() == SEARCH_DEV_ID
    end
    return true
end

local function classify(tvb, code, n)
    if is_request(tvb, code, n) then return "request" end
    if code == CMD_READ_STATE and n >= STATE_REPLY_MIN_LENGTH then return "state reply" end
    if code == CMD_SEARCH then return "search answer" end
    if commands[code] and commands[code].acked then return "acknowledgement" end
    return "unrecognised"
end

-- The one-byte settings: the request's payload and the acknowledgement's value.
local setting_fields = {
    [0x80] = f.source, [0x81] = f.source, [0x86] = f.pip_key, [0x92] = f.wipe,
    [0x9D] = f.border_enable, [0x9E] = f.border_color, [0x9F] = f.border_width,
    [0xA2] = f.pip_size, [0xA3] = f.output_format, [0xB1] = f.rate,
    [0xB9] = f.audio_source, [0xBA] = f.audio_source, [0xCE] = f.volume, [0xCF] = f.volume,
}
local setting_values = {
    [0x80] = sources, [0x81] = sources, [0x86] = on_off, [0x92] = wipe_payloads,
    [0x9D] = border_enable, [0x9E] = border_colors, [0xA2] = pip_sizes,
    [0xA3] = output_formats, [0xB1] = rates, [0xB9] = audio_sources, [0xBA] = audio_sources,
}
local position_fields = { [0xA0] = f.pip_x, [0xA1] = f.pip_y }

-- Adds the setting at offset, returns its text for the Info column.
local function add_setting(tree, tvb, code, offset)
    local position = position_fields[code]
    if position then
        local range = tvb(offset, 2)
        tree:add_le(position, range)
        return tostring(range:le_uint())
    end
    local field = setting_fields[code]
    if field == nil then return nil end
    local range = tvb(offset, 1)
    tree:add(field, range)
    return value_text(setting_values[code], range:uint())
end

local function decode_bcd(tree, tvb, field, offset)
    local range = tvb(offset, 1)
    local byte = range:uint()
    local high, low = math.floor(byte / 16), byte % 16
    local item = tree:add(field, range, high * 10 + low)
    if high > 9 or low > 9 then item:add_proto_expert_info(e.bcd) end
    return high * 10 + low
end

local function dissect_search_request(tree, tvb)
    local clock = {}
    local order = { f.year, f.month, f.day, f.weekday, f.hour, f.minute, f.second }
    for i, field in ipairs(order) do
        clock[i] = decode_bcd(tree, tvb, field, PAYLOAD_OFFSET + i - 1)
    end
    local stamp = string.format("20%02d-%02d-%02d %02d:%02d:%02d", clock[1], clock[2], clock[3],
                                clock[5], clock[6], clock[7])
    tree:add(f.stamp, tvb(PAYLOAD_OFFSET, 7), stamp):set_generated()
    return stamp
end

local function dissect_request(tree, tvb, code)
    if code == CMD_SEARCH then return dissect_search_request(tree, tvb) end
    if code == CMD_SET_IP then
        tree:add(f.new_address, tvb(PAYLOAD_OFFSET, 4))
        tree:add(f.address_padding, tvb(PAYLOAD_OFFSET + 4, 8))
        return tostring(tvb(PAYLOAD_OFFSET, 4):ipv4())
    end
    return add_setting(tree, tvb, code, PAYLOAD_OFFSET)
end

-- Mirrors the program's own rule: one entry per position p from 18 to n-4
-- where bytes p and p+2 are "-"; the name runs from 18 up to p. Only the
-- first 128 bytes are scanned (the program reads no more) and at most 128
-- entries taken (its table holds no more).
local function dissect_search_answer(tree, tvb, n)
    tree:add(f.variant, tvb(VARIANT_OFFSET, 1))
    local dev_type, variant = tvb(4, 1):uint(), tvb(VARIANT_OFFSET, 1):uint()
    local panel = dev_type ~= 0x81 and (dev_type ~= 0xA5 or variant == 0x21 or variant == 0x22)
    tree:add(f.panel_device, tvb(4, 1), panel):set_generated()
    local window = math.min(n, tvb:len(), SEARCH_BUFFER_SIZE)
    local bytes = tvb:raw(0, window)
    local names = {}
    for p = NAME_OFFSET, window - 4 do
        if #names >= MAX_NAME_ENTRIES then break end
        if bytes:byte(p + 1) == NAME_DASH and bytes:byte(p + 3) == NAME_DASH then
            tree:add_packet_field(f.device_name, tvb(NAME_OFFSET, p - NAME_OFFSET), ENC_ISO_8859_1)
            names[#names + 1] = shown_name(bytes:sub(NAME_OFFSET + 1, p))
        end
    end
    if #names == 0 and window == n then tree:add_proto_expert_info(e.no_name) end
    if n > SEARCH_BUFFER_SIZE then
        tree:add_proto_expert_info(e.ignored, "Longer than 128 bytes: the program records no entry")
    end
    return table.concat(names, ", ")
end

local function dissect_acknowledgement(tree, tvb, code, n)
    if not captured(tvb, STATUS_OFFSET, 1) then return nil end
    local status_range = tvb(STATUS_OFFSET, 1)
    local status_item = tree:add(f.status, status_range)
    if status_range:uint() ~= 0 then status_item:add_proto_expert_info(e.failed) end
    local needed = VALUE_OFFSET + (position_fields[code] and 2 or 1)
    if n < needed or tvb:len() < needed then return "status " .. status_range:uint() end
    local value = add_setting(tree, tvb, code, VALUE_OFFSET)
    return string.format("status %d, %s", status_range:uint(), value)
end

local function dissect_state_reply(tree, tvb)
    local record = tree:add(tvb(STATE_RECORD_OFFSET, #state_fields), "Switcher state")
    for i, field in ipairs(state_fields) do
        record:add(state_protofields[i], tvb(STATE_RECORD_OFFSET + i - 1, 1))
    end
    record:add(state_xpos, tvb(STATE_RECORD_OFFSET + 15, 2))
    record:add(state_ypos, tvb(STATE_RECORD_OFFSET + 17, 2))
    local pgm, pvw = tvb(STATE_RECORD_OFFSET, 1):uint(), tvb(STATE_RECORD_OFFSET + 1, 1):uint()
    return string.format("PGM %s, PVW %s", value_text(sources, pgm), value_text(sources, pvw))
end

-- The 16-bit sum of the first count bytes, read in chunks.
local function byte_sum(tvb, count)
    local bytes = tvb:raw(0, count)
    local sum = 0
    for first = 1, count, CHECKSUM_CHUNK do
        local chunk = { bytes:byte(first, math.min(first + CHECKSUM_CHUNK - 1, count)) }
        for _, b in ipairs(chunk) do sum = sum + b end
    end
    return sum % 65536
end

local function add_trailer(tree, tvb, n)
    local summed = n - TRAILER_LENGTH
    local sum = byte_sum(tvb, summed)
    local carried_range = tvb(summed, 2)
    local carried = carried_range:le_uint()
    local item = tree:add_le(f.checksum, carried_range)
    tree:add(f.checksum_computed, carried_range, sum):set_generated()
    tree:add(f.checksum_status, carried_range, carried == sum and 1 or 0):set_generated()
    if carried ~= sum then
        item:add_proto_expert_info(e.checksum,
            string.format("Wrong checksum 0x%04x, the bytes sum to 0x%04x", carried, sum))
    end
    local end_range = tvb(n - 1, 1)
    local end_item = tree:add(f.end_byte, end_range)
    if end_range:uint() ~= FRAME_END then
        end_item:add_proto_expert_info(e.end_byte,
            string.format("Wrong end byte 0x%02x, expected 0xae", end_range:uint()))
    end
end

-- Only the part of a frame that was captured is dissected; n is the length
-- the frame had on the wire.
function vaz.dissector(tvb, pinfo, root)
    local n = tvb:reported_length_remaining()
    if n < 2 or not captured(tvb, 0, 2) or tvb(0, 1):uint() ~= FRAME_START or
        tvb(1, 1):uint() ~= FRAME_MARKER then
        return 0
    end
    pinfo.cols.protocol = "VAZ6284"
    local tree = root:add(vaz, tvb())
    tree:add(f.start, tvb(0, 1))
    tree:add(f.marker, tvb(1, 1))
    if n < MIN_FRAME_LENGTH then
        tree:add_proto_expert_info(e.short, string.format("Frame too short: %d bytes", n))
        pinfo.cols.info = string.format("Short frame, %d bytes", n)
        return n
    end
    local cut = tvb:len() < n
    if cut then
        tree:add_proto_expert_info(e.truncated,
            string.format("Captured %d of %d bytes: the rest is not dissected", tvb:len(), n))
    end
    if not captured(tvb, CODE_OFFSET, 1) then
        pinfo.cols.info = string.format("Frame cut short by the capture, %d of %d bytes", tvb:len(), n)
        return n
    end

    local length_item = tree:add_le(f.length, tvb(2, 2))
    if tvb(2, 2):le_uint() ~= n then
        length_item:add_proto_expert_info(e.length,
            string.format("Length field %d, datagram %d bytes", tvb(2, 2):le_uint(), n))
    end
    tree:add(f.dev_type, tvb(4, 1))
    tree:add(f.dev_id, tvb(5, 1))
    tree:add(f.fixed, tvb(FIXED_OFFSET, 1))
    tree:add(f.code, tvb(CODE_OFFSET, 1))

    local code = tvb(CODE_OFFSET, 1):uint()
    local kind = classify(tvb, code, n)
    tree:add(f.kind, tvb(CODE_OFFSET, 1), kind):set_generated()

    local detail
    if kind == "request" then
        if captured(tvb, 0, n - TRAILER_LENGTH) then detail = dissect_request(tree, tvb, code) end
    elseif kind == "state reply" then
        if captured(tvb, 0, STATE_REPLY_MIN_LENGTH) then detail = dissect_state_reply(tree, tvb) end
    elseif kind == "search answer" then
        detail = dissect_search_answer(tree, tvb, n)
    elseif kind == "acknowledgement" then
        detail = dissect_acknowledgement(tree, tvb, code, n)
    elseif code == CMD_READ_STATE then
        tree:add_proto_expert_info(e.ignored, "State reply shorter than 56 bytes: the panel does not take it")
    end
    if not cut then add_trailer(tree, tvb, n) end

    local name = command_names[code] or string.format("code 0x%02x", code)
    local info = name .. " " .. kind
    if cut then info = info .. " (cut short by the capture)" end
    if detail and detail ~= "" then info = info .. ": " .. detail end
    pinfo.cols.info = info
    tree:append_text(", " .. info)
    return n
end

DissectorTable.get("udp.port"):add(PORT, vaz)
